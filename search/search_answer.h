// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one query of the desktop's search gives: for an expression Numora can
// evaluate, one result per row with a value, each with its title (the row's
// text), its description (the row's name) and what is copied when it is
// chosen (the row's clipboard form); for anything else nothing. Texts here are
// UTF-8, as the bus carries them; the engine sees the process code page.
//
// A result's id names its row and holds the expression, so that a later call
// (the metas of a result, running it) rebuilds it without the provider keeping
// anything between calls.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "l10n/message_file.h"
#include "l10n/search_texts.h"

// The language the answers are given in, chosen once at start.
struct SearchLanguage {
    LanguageSettings settings;
    SearchTextSet texts = EnglishSearchTexts();
};

struct SearchResult {
    int mode = Dec;
    std::string id;
    std::string title;       // the row's text
    std::string description; // the row's name
    std::string clipboard;   // the row's clipboard form
};

// Collects the search terms of one query into the expression they form, the
// terms joined by single blanks; gives up as soon as it can be no expression
// (longer than the engine reads), so that a flood of terms costs nothing.
class TermCollector {
  public:
    // False once the terms are too long to be an expression.
    bool Add(std::string_view term);
    // The expression, or nothing when the terms were too long.
    std::optional<std::string_view> Expression() const;

  private:
    std::string text_;
    bool tooLong_ = false;
};

// The results of one expression (UTF-8), in row order; empty when it is no
// expression (not UTF-8, too long, blank, or no value).
std::vector<SearchResult> AnswerExpression(const SearchLanguage& language,
                                           std::string_view expression);

// A result's id and back. ParseResultId gives nothing for an id that no
// answer of this provider could have made.
std::string ResultId(int mode, std::string_view expression);
struct ResultIdParts {
    int mode;
    std::string_view expression;
};
std::optional<ResultIdParts> ParseResultId(std::string_view id);

// The one result an id stands for, rebuilt; nothing when the id is unknown or
// its expression no longer gives that row.
std::optional<SearchResult> ResultOfId(const SearchLanguage& language, std::string_view id);
