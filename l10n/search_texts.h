// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the desktop search provider shows: each result row's name (the
// description under a result in the desktop's search) and the names of its
// actions. English is built in; a language folder's "search.msg" (the format
// of l10n/key_file.h, found by the same lookup as "numora.msg") replaces any
// of them.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "l10n/key_file.h"
#include "numfmt/result_rows.h"

inline constexpr std::string_view SearchTextFileName = "search.msg";

// The first ones are the rows', in DisplayMode order.
enum class SearchText : int { Dec, Hex, Bin, Oct, Exp, Time, OpenInNumora, Copy };

struct SearchTextRow {
    SearchText id;
    std::string_view key; // as the file writes it; matched in any case
    std::string_view english;
};

inline constexpr SearchTextRow SearchTexts[] = {
    {SearchText::Dec, "Dec", "Dec"},
    {SearchText::Hex, "Hex", "Hex"},
    {SearchText::Bin, "Bin", "Bin"},
    {SearchText::Oct, "Oct", "Oct"},
    {SearchText::Exp, "Exp", "Exp"},
    {SearchText::Time, "Time", "Time"},
    {SearchText::OpenInNumora, "OpenInNumora", "Open in Numora"},
    {SearchText::Copy, "Copy", "Copy"},
};

inline constexpr int SearchTextCount = static_cast<int>(std::size(SearchTexts));

constexpr bool SearchTextsInOrder() {
    for (int i = 0; i < SearchTextCount; ++i)
        if (static_cast<int>(SearchTexts[i].id) != i || SearchTexts[i].key.empty() ||
            SearchTexts[i].english.empty())
            return false;
    return true;
}
static_assert(SearchTextsInOrder());

// The first texts are the result rows', one for each row of the row table,
// keyed and by default named as the row is.
constexpr bool SearchTextsNameEveryRow() {
    if (SearchTextCount < DisplayModeCount) return false;
    for (int i = 0; i < DisplayModeCount; ++i)
        if (SearchTexts[i].key != ResultRows[i].name ||
            SearchTexts[i].english != ResultRows[i].name)
            return false;
    return true;
}
static_assert(SearchTextsNameEveryRow());

inline constexpr std::array<std::string_view, SearchTextCount> SearchTextKeys = KeysOf(SearchTexts);

// Code-page texts indexed by SearchText.
using SearchTextSet = std::array<std::string, SearchTextCount>;

// The name of a result row (a DisplayMode).
inline const std::string& RowName(const SearchTextSet& texts, int mode) {
    return texts[mode - 1];
}

// The built-in English texts.
SearchTextSet EnglishSearchTexts();

// English, then whatever languageDir + "search.msg" sets (languageDir ends in
// "/"); never fails. Each bad line's "Error in Language file, line N" goes to
// report when it is set.
SearchTextSet LoadSearchTexts(const std::string& languageDir,
                              const std::function<void(std::string_view text)>& report = {});
