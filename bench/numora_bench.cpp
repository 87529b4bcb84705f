// SPDX-License-Identifier: GPL-3.0-or-later
// Times the engine and the result formatting against a general-purpose parser
// and the C library, on one corpus, and prints the ratios that matter for a
// calculator that re-evaluates on every keystroke.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/comparison_parser.h"
#include "bench/corpus.h"
#include "bench/plain_pass.h"
#include "engine/evaluator.h"
#include "numfmt/result_format.h"

namespace {

std::vector<Extended> CorpusValues;

// The text the comparison parser is given for an entry.
std::string MuparserText(const CorpusEntry& e) {
    return e.muparser.empty() ? comparison::ComparisonText(e.numora) : std::string(e.muparser);
}

// A parser that reads Numora's spelling.
mu::Parser ComparisonParser() {
    mu::Parser parser;
    comparison::TeachNumoraSpelling(parser);
    return parser;
}
std::vector<Extended> InRangeValues;

// One iteration is a pass over the whole corpus, so the recorded time is that of all its
// expressions together; the item count turns it into a rate per expression. The other corpus
// benchmarks count the same way, which lets main divide their times directly.
void Evaluate_Corpus(benchmark::State& state) {
    for (auto _ : state) {
        for (const CorpusEntry& e : Corpus)
            benchmark::DoNotOptimize(Evaluate(e.numora));
    }
    state.SetItemsProcessed(state.iterations() * CorpusSize);
}

void EvaluateFormat_Corpus(benchmark::State& state) {
    ResultTextArray texts;
    for (auto _ : state) {
        for (const CorpusEntry& e : Corpus) {
            const EvaluateResult r = Evaluate(e.numora);
            if (!r.errorFlag) FormatResults(r.value, texts);
            benchmark::DoNotOptimize(texts);
        }
    }
    state.SetItemsProcessed(state.iterations() * CorpusSize);
}

// A live calculator sees a new text on every keystroke, so the parser must
// parse it afresh each time: SetExpr and Eval for every expression.
void MuParser_Corpus(benchmark::State& state) {
    mu::Parser parser = ComparisonParser();
    std::vector<std::string> texts;
    for (const CorpusEntry& e : Corpus)
        texts.push_back(MuparserText(e));
    for (auto _ : state) {
        for (const std::string& t : texts) {
            parser.SetExpr(t);
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(state.iterations() * CorpusSize);
}

// One class of the corpus, each side on its own.
void Evaluate_Class(benchmark::State& state, const CorpusClass* c) {
    for (auto _ : state)
        for (const CorpusEntry& e : c->entries)
            benchmark::DoNotOptimize(Evaluate(e.numora));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c->entries.size()));
}

void MuParser_Class(benchmark::State& state, const CorpusClass* c) {
    mu::Parser parser = ComparisonParser();
    std::vector<std::string> texts;
    for (const CorpusEntry& e : c->entries)
        texts.push_back(MuparserText(e));
    for (auto _ : state) {
        for (const std::string& t : texts) {
            parser.SetExpr(t);
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(c->entries.size()));
}

// The long double library calls the longest corpus entry makes, on the same
// arguments, without the engine: what no evaluation can go below.
void LibraryCalls_Longest(benchmark::State& state) {
    // Being volatile, the arguments are read anew in each iteration and the compiler cannot work
    // the calls out beforehand. They are the entry's intermediate values: 30.3125 is 3.5^2 +
    // 4.25^2 = 12.25 + 18.0625, and 1.6094... is ln(125)/3, the exponent that completes ROOT(3,
    // 125).
    volatile long double in[10] = {
        30.3125L, 0.523598775598298873L, 1.04719755119659775L, 2.5L, 1000.0L, -0.5L, 125.0L, 1.0L,
        0.75L,    1.60943791243410037L};
    for (auto _ : state) {
        long double sum = std::sqrt(in[0]) + std::sin(in[1]) + std::cos(in[2]) + std::log(in[3]) +
                          std::log(in[4]) + std::exp(in[5]) + std::log(in[6]) + std::exp(in[9]) +
                          std::atan(in[7]) + std::tanh(in[8]);
        benchmark::DoNotOptimize(sum);
    }
}

void Classify_Corpus(benchmark::State& state) {
    for (auto _ : state) {
        for (const CorpusEntry& e : Corpus)
            benchmark::DoNotOptimize(ClassifyPass(e.numora));
    }
    state.SetItemsProcessed(state.iterations() * CorpusSize);
}

// The text is a view, so its characters must outlive the run; the callers pass constants. The
// count is in bytes here, which gives a throughput per character.
void Evaluate_Text(benchmark::State& state, std::string_view text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluate(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void Classify_Text(benchmark::State& state, std::string_view text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ClassifyPass(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void FormatResults_Values(benchmark::State& state, const std::vector<Extended>* values) {
    ResultTextArray texts;
    for (auto _ : state) {
        for (Extended v : *values) {
            FormatResults(v, texts);
            benchmark::DoNotOptimize(texts);
        }
    }
    state.SetItemsProcessed(state.iterations() * values->size());
}

void Snprintf_Values(benchmark::State& state, const std::vector<Extended>* values) {
    char text[64];
    for (auto _ : state) {
        for (Extended v : *values) {
            // One digit before the point and 17 after it make 18 significant digits. The L in the
            // format requires v to be a long double.
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.17Le", v));
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * values->size());
}

// One entry: both sides give the same value (to the precision of a double).
bool SameValue(mu::Parser& parser, const CorpusEntry& e, Extended* value) {
    const EvaluateResult r = Evaluate(e.numora);
    if (r.errorFlag) {
        std::fprintf(stderr, "numora fails on \"%.*s\"\n", static_cast<int>(e.numora.size()),
                     e.numora.data());
        return false;
    }
    if (value) *value = r.value;
    double m = 0;
    try {
        parser.SetExpr(MuparserText(e));
        m = parser.Eval();
    } catch (mu::Parser::exception_type& x) {
        std::fprintf(stderr, "muparser fails on \"%s\": %s\n", MuparserText(e).c_str(),
                     x.GetMsg().c_str());
        return false;
    }
    if (std::fabs(static_cast<double>(r.value) - m) > 1e-9 * std::max(1.0, std::fabs(m))) {
        std::fprintf(stderr, "different values for \"%.*s\": %.17Lg and %.17g\n",
                     static_cast<int>(e.numora.size()), e.numora.data(), r.value, m);
        return false;
    }
    return true;
}

// Both sides of every comparison must compute the same thing; a mismatch makes
// the figures meaningless, so it stops the run.
bool CheckCorpus() {
    mu::Parser parser = ComparisonParser();
    bool good = true;
    if (Evaluate(LongArithmetic).errorFlag) {
        std::fprintf(stderr, "numora fails on the long arithmetic expression\n");
        good = false;
    }
    for (const CorpusClass& c : CorpusClasses)
        for (const CorpusEntry& e : c.entries)
            good &= SameValue(parser, e, nullptr);
    for (const CorpusEntry& e : Corpus) {
        Extended v = 0;
        if (!SameValue(parser, e, &v)) {
            good = false;
            continue;
        }
        CorpusValues.push_back(v);
    }
    return good;
}

// Values as a calculator shows them: magnitudes from 1e-6 to 2e9, both signs,
// so that all six texts are written rather than the overflow text.
void MakeInRangeValues() {
    // The fixed seed gives the same values on each run, so that timings of different runs can be
    // compared.
    std::mt19937_64 random(20240521);
    // The exponent is drawn evenly, not the value, so small magnitudes turn up as often as large
    // ones.
    std::uniform_real_distribution<double> exponent(-6.0, 9.3);
    for (int i = 0; i < 64; ++i) {
        Extended v = std::pow(10.0L, static_cast<Extended>(exponent(random)));
        InRangeValues.push_back(i % 2 ? -v : v);
    }
}

// Remembers the time of every run, by repetition, so that the ratios can be
// printed at the end: with repetitions interleaved at random, repetition i of
// one benchmark ran near repetition i of every other, so they form pairs.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only for a terminal, so that a saved run reads cleanly.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    std::map<std::string, std::vector<double>> seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            double s = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            std::vector<double>& all = seconds[r.run_name.function_name + r.run_name.args];
            const auto i = static_cast<std::size_t>(std::max<std::int64_t>(r.repetition_index, 0));
            if (all.size() <= i) all.resize(i + 1);
            all[i] = s;
        }
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median time of a benchmark, 0 when it did not run.
double Seconds(const RatioReporter& r, const std::string& name) {
    auto it = r.seconds.find(name);
    return it == r.seconds.end() ? 0 : Median(it->second);
}

// The times of a benchmark by repetition (empty when it did not run).
std::vector<double> Times(const RatioReporter& r, const std::string& name) {
    auto it = r.seconds.find(name);
    return it == r.seconds.end() ? std::vector<double>{} : it->second;
}

// f applied to the repetitions that all of times have, one ratio a repetition.
template <typename F>
std::vector<double> PairedRatios(const std::vector<std::vector<double>>& times, F f) {
    std::size_t n = times.empty() ? 0 : times[0].size();
    for (const auto& t : times)
        n = std::min(n, t.size());
    std::vector<double> ratios;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> at;
        for (const auto& t : times)
            at.push_back(t[i]);
        if (std::all_of(at.begin(), at.end(), [](double x) { return x > 0; }))
            ratios.push_back(f(at));
    }
    return ratios;
}

// Prints the min, median and max of ratios; with a target, whether the median
// meets it, and when it does not, the measured reason (why.empty(): nothing
// more to say than the figures).
bool PrintTarget(const char* what, std::vector<double> ratios, double target, bool atLeast,
                 const std::string& why = {}) {
    if (ratios.empty()) return true; // filtered out
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf("%-58s %6.2f %6.2f %6.2f", what, ratios.front(), median, ratios.back());
    if (target == 0) { // for information only
        std::printf("\n");
        return true;
    }
    bool met = atLeast ? median >= target : median <= target;
    std::printf("   (target %s %g: %s)\n", atLeast ? ">=" : "<=", target, met ? "met" : "MISSED");
    if (!met && !why.empty()) std::printf("    because %s\n", why.c_str());
    return met;
}

bool PrintRatio(const RatioReporter& r, const char* what, const std::string& slow,
                const std::string& fast, double target, bool atLeast, const std::string& why = {}) {
    return PrintTarget(what,
                       PairedRatios({Times(r, slow), Times(r, fast)},
                                    [](const std::vector<double>& t) { return t[0] / t[1]; }),
                       target, atLeast, why);
}

void PrintLoad(const char* when) {
    double load[3] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf("load average %s: %.2f %.2f %.2f on %ld cores\n", when, load[0], load[1], load[2],
                sysconf(_SC_NPROCESSORS_ONLN));
}

std::string Ratio(double r) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", r);
    return text;
}

std::string Nanoseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (!CheckCorpus()) return 1;
    MakeInRangeValues();

    benchmark::RegisterBenchmark("Evaluate/corpus", Evaluate_Corpus);
    benchmark::RegisterBenchmark("EvaluateFormat/corpus", EvaluateFormat_Corpus);
    benchmark::RegisterBenchmark("MuParser/corpus", MuParser_Corpus);
    benchmark::RegisterBenchmark("Classify/corpus", Classify_Corpus);
    for (const CorpusClass& c : CorpusClasses) {
        benchmark::RegisterBenchmark(("Evaluate/class:" + std::string(c.name)).c_str(),
                                     Evaluate_Class, &c);
        benchmark::RegisterBenchmark(("MuParser/class:" + std::string(c.name)).c_str(),
                                     MuParser_Class, &c);
    }
    benchmark::RegisterBenchmark("Evaluate/longest", Evaluate_Text, Corpus[LongestEntry].numora);
    benchmark::RegisterBenchmark("Classify/longest", Classify_Text, Corpus[LongestEntry].numora);
    benchmark::RegisterBenchmark("LibraryCalls/longest", LibraryCalls_Longest);
    benchmark::RegisterBenchmark("Evaluate/long-arithmetic", Evaluate_Text, LongArithmetic);
    benchmark::RegisterBenchmark("Classify/long-arithmetic", Classify_Text, LongArithmetic);
    benchmark::RegisterBenchmark("FormatResults/corpus", FormatResults_Values, &CorpusValues);
    benchmark::RegisterBenchmark("Snprintf/corpus", Snprintf_Values, &CorpusValues);
    benchmark::RegisterBenchmark("FormatResults/in-range", FormatResults_Values, &InRangeValues);
    benchmark::RegisterBenchmark("Snprintf/in-range", Snprintf_Values, &InRangeValues);

    // Five interleaved repetitions unless told otherwise: min, median and max
    // of each ratio then come from runs made side by side.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_repetitions");
        })) {
        args.insert(args.begin() + 1, interleave.data());
        args.insert(args.begin() + 1, repetitions.data());
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    PrintLoad("before");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    PrintLoad("after");
    std::printf("\nRatios of paired repetitions, min median max (each side on the same "
                "expressions or their values)\n");
    bool met = true;
    // The mixed corpus is mostly functions: it is held to their target.
    met &= PrintRatio(reporter, "muparser parse+eval / Evaluate, corpus", "MuParser/corpus",
                      "Evaluate/corpus", 5, true);
    for (const CorpusClass& c : CorpusClasses) {
        const std::string what = "muparser parse+eval / Evaluate, " + std::string(c.name);
        const auto n = static_cast<double>(c.entries.size());
        const double ours = Seconds(reporter, "Evaluate/class:" + std::string(c.name)) / n;
        const double theirs = Seconds(reporter, "MuParser/class:" + std::string(c.name)) / n;
        met &= PrintRatio(reporter, what.c_str(), "MuParser/class:" + std::string(c.name),
                          "Evaluate/class:" + std::string(c.name), c.minRatio, true,
                          "an expression takes " + Nanoseconds(ours) + " here and " +
                              Nanoseconds(theirs) + " in muparser");
    }

    const double pass = Seconds(reporter, "Classify/long-arithmetic");
    const double arithmetic = Seconds(reporter, "Evaluate/long-arithmetic");
    if (pass > 0 && arithmetic > 0)
        met &= PrintRatio(
            reporter, "Evaluate / plain pass, 250 characters of arithmetic",
            "Evaluate/long-arithmetic", "Classify/long-arithmetic", 5, false,
            Nanoseconds(arithmetic) + " for about " + std::to_string(ClassifyPass(LongArithmetic)) +
                " tokens and blanks, " +
                Nanoseconds(arithmetic / static_cast<double>(ClassifyPass(LongArithmetic))) +
                " each, the pass " + Nanoseconds(pass) +
                ": each literal's conversion and each operation waits for the"
                " x87 unit");

    const double longestPass = Seconds(reporter, "Classify/longest");
    const double calls = Seconds(reporter, "LibraryCalls/longest");
    const double longest = Seconds(reporter, "Evaluate/longest");
    if (longestPass > 0 && calls > 0 && longest > 0)
        met &= PrintTarget(
            "Evaluate / (plain pass + its library calls), longest",
            PairedRatios({Times(reporter, "Evaluate/longest"), Times(reporter, "Classify/longest"),
                          Times(reporter, "LibraryCalls/longest")},
                         [](const std::vector<double>& t) { return t[0] / (t[1] + t[2]); }),
            1.5, false,
            "the calls alone take " + Nanoseconds(calls) + " of " + Nanoseconds(longest) +
                "; the rest, " + Nanoseconds(longest - calls) + ", is " +
                Ratio((longest - calls) / longestPass) +
                " plain passes (the arithmetic of as many characters takes " +
                Ratio(arithmetic / pass) +
                "): each name is upper-cased and looked up, each call's"
                " operands and result go through the value stack");

    const double format = Seconds(reporter, "FormatResults/corpus");
    const double printf = Seconds(reporter, "Snprintf/corpus");
    if (format > 0 && printf > 0)
        met &= PrintRatio(reporter, "FormatResults (six texts) / snprintf %.17Le, corpus",
                          "FormatResults/corpus", "Snprintf/corpus", 0.5, false,
                          "the 18 digits and five texts of each value take " +
                              Nanoseconds(format / static_cast<double>(CorpusValues.size())) +
                              ", one snprintf " +
                              Nanoseconds(printf / static_cast<double>(CorpusValues.size())));
    PrintRatio(reporter, "FormatResults (six texts) / snprintf %.17Le, in range",
               "FormatResults/in-range", "Snprintf/in-range", 0, false);
    PrintRatio(reporter, "Evaluate / plain pass, corpus", "Evaluate/corpus", "Classify/corpus", 0,
               false);
    PrintRatio(reporter, "(Evaluate + FormatResults) / Evaluate, corpus", "EvaluateFormat/corpus",
               "Evaluate/corpus", 0, false);
    return met ? 0 : 1;
}
