// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scanner.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/case_map.h"
#include "engine/functions.h"

namespace Engine {

namespace {

// A word or function name as a number: its up to 8 characters, the first in
// the lowest byte. With the length it names the word exactly.
constexpr std::uint64_t PackName(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t i = name.size(); i-- > 0;)
        key = key << 8 | static_cast<unsigned char>(name[i]);
    return key;
}

constexpr std::size_t LongestName = 8;

// A word operator or function name and its code, without pointers, so that
// the table needs no relocation at load time.
struct NameEntry {
    std::uint64_t Key;
    std::uint8_t Length;
    std::uint8_t code;
};

constexpr std::size_t WordOperatorCount = std::size(WordOperators);
constexpr std::size_t NameCount = WordOperatorCount + FunctionCount;

constexpr std::string_view NameText(std::size_t i) {
    return i < WordOperatorCount ? WordOperators[i].text
                                 : FunctionTable[i - WordOperatorCount].name;
}
constexpr int NameCode(std::size_t i) {
    return i < WordOperatorCount ? WordOperators[i].code
                                 : TokFirstFunction + static_cast<int>(i - WordOperatorCount);
}

constexpr bool NamesUnique() {
    for (std::size_t i = 0; i < NameCount; ++i) {
        if (NameText(i).empty() || NameText(i).size() > LongestName) return false;
        for (std::size_t j = i + 1; j < NameCount; ++j)
            if (NameText(i) == NameText(j)) return false;
    }
    return true;
}
static_assert(NamesUnique(), "a word operator that were also a function name would hide it");

// Chains of the names by a small hash of their first and last letters and
// their length, so that a word is compared with few names (three at most,
// checked below) and mostly with none or one.
constexpr std::uint8_t NameBucket(unsigned char first, unsigned char last, std::size_t length) {
    return static_cast<std::uint8_t>(first * 31u + last * 7u + length);
}

struct NameChains {
    std::array<NameEntry, NameCount> Entries{};
    std::array<std::int8_t, 256> First{};
    std::array<std::int8_t, NameCount> Next{};
};

constexpr NameChains BuildNameChains() {
    NameChains chains;
    chains.First.fill(-1);
    chains.Next.fill(-1);
    for (int i = static_cast<int>(NameCount) - 1; i >= 0; --i) {
        const std::string_view name = NameText(static_cast<std::size_t>(i));
        chains.Entries[i] = {PackName(name), static_cast<std::uint8_t>(name.size()),
                             static_cast<std::uint8_t>(NameCode(static_cast<std::size_t>(i)))};
        const std::uint8_t bucket =
            NameBucket(static_cast<unsigned char>(name.front()),
                       static_cast<unsigned char>(name.back()), name.size());
        chains.Next[i] = chains.First[bucket];
        chains.First[bucket] = static_cast<std::int8_t>(i);
    }
    return chains;
}
constexpr NameChains Names = BuildNameChains();

constexpr int LongestChain() {
    int longest = 0;
    for (std::int8_t head : Names.First) {
        int length = 0;
        for (int i = head; i >= 0; i = Names.Next[i])
            ++length;
        longest = length > longest ? length : longest;
    }
    return longest;
}
static_assert(LongestChain() <= 3, "a new name made a chain long: change the hash");

} // namespace

void StartScan(EvalState& s, std::string_view text) {
    const std::size_t n = text.size() < MaxExpressionLength ? text.size() : MaxExpressionLength;
    std::memcpy(s.text, text.data(), n);
    s.text[n] = EndMark;
    std::memset(s.text + n + 1, 0, 8);
    s.textLength = static_cast<int>(n + 1);
    s.scanPos = 1;
}

int ScanDetail::ScanWord(EvalState& s, const char* start, const char* end) {
    // A word: upper-cased, a word operator, a function name, or a text for the
    // number reader (such as FFH). A name is found from its packed upper-case
    // letters; only another word is written out for the reader.
    const auto length = static_cast<std::size_t>(end - start);
    const UpperCaseMap& upper = s.national.upperCase;
    auto upperAt = [&](std::size_t i) { return upper[static_cast<unsigned char>(start[i])]; };
    if (length <= LongestName) {
        std::uint64_t key = 0;
        for (std::size_t i = length; i-- > 0;)
            key = key << 8 | upperAt(i);
        const auto bucket = NameBucket(upperAt(0), upperAt(length - 1), length);
        for (int i = Names.First[bucket]; i >= 0; i = Names.Next[i])
            if (Names.Entries[i].Key == key && Names.Entries[i].Length == length)
                return Names.Entries[i].code;
    }
    for (std::size_t i = 0; i < length; ++i)
        s.word[i] = static_cast<char>(upperAt(i));
    s.tokenValueReady = false;
    s.tokenText = std::string_view(s.word, length);
    return TokNumber;
}

} // namespace Engine
