// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one engine call, or the plain pass, a given number of times on one text
// of the corpus, so that bench/engine_instructions.sh can count the
// instructions of a call under callgrind: unlike times, the counts repeat
// exactly from run to run, however busy the machine.
// Usage: numora-engine-count evaluate|pass TEXT COUNT
//        TEXT: long-arithmetic, longest, or corpus (all 21 entries per count)

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/corpus.h"
#include "bench/plain_pass.h"
#include "engine/evaluator.h"

namespace {

// Kept out of line, so that neither call is folded into the loop.
[[gnu::noinline]] double EvaluateOnce(std::string_view text) {
    return static_cast<double>(Evaluate(text).value);
}

[[gnu::noinline]] double PassOnce(std::string_view text) {
    return ClassifyPass(text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s evaluate|pass long-arithmetic|longest|corpus COUNT\n",
                     argv[0]);
        return 2;
    }
    const std::string_view mode = argv[1], which = argv[2];
    const long count = std::strtol(argv[3], nullptr, 10);
    double (*const call)(std::string_view) = mode == "pass" ? PassOnce : EvaluateOnce;
    double sum = 0;
    for (long i = 0; i < count; ++i) {
        if (which == "long-arithmetic")
            sum += call(LongArithmetic);
        else if (which == "longest")
            sum += call(Corpus[LongestEntry].numora);
        else
            for (const CorpusEntry& e : Corpus)
                sum += call(e.numora);
    }
    std::printf("%g\n", sum);
    return 0;
}
