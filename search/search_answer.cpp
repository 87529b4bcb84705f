// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/search_answer.h"

#include <algorithm>

#include "engine/evaluator.h"
#include "numfmt/result_format.h"
#include "platform/os/codepage.h"

namespace {

// The id's row names: the rows' own, which never change with the language.
constexpr std::string_view RowKey(int mode) {
    // Relies on the rows standing in mode order from 1: mode 1 reads ResultRows[0], and a mode of
    // 0 would index outside the table.
    return ResultRows[mode - 1].name;
}

constexpr std::size_t MostExpressionBytes = MaxExpressionLength * 4;

bool IsBlank(std::string_view text) {
    // all_of holds for an empty range, so an empty expression counts as blank too.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

} // namespace

bool TermCollector::Add(std::string_view term) {
    // Once refused, the query stays refused: a later short term must not start a new expression in
    // the emptied text.
    if (tooLong_) return false;
    // A code-page character is at most four bytes of UTF-8: past that bound
    // no conversion brings the text back under the engine's limit.
    if (text_.size() + 1 + term.size() > MostExpressionBytes) {
        tooLong_ = true;
        text_.clear();
        return false;
    }
    // Only a non-empty text gets the blank, so the terms "" and "1" give "1", while "1", "" and
    // "2" give "1", two blanks and "2".
    if (!text_.empty()) text_ += ' ';
    text_ += term;
    return true;
}

std::optional<std::string_view> TermCollector::Expression() const {
    if (tooLong_) return std::nullopt;
    // The view points into text_, so it holds only until the next Add or the end of the collector.
    // Without terms it is empty, not nullopt.
    return std::string_view(text_);
}

std::vector<SearchResult> AnswerExpression(const SearchLanguage& language,
                                           std::string_view expression) {
    std::vector<SearchResult> results;
    if (expression.size() > MostExpressionBytes || IsBlank(expression) || !IsValidUtf8(expression))
        return results;
    const std::string codePage = Utf8ToCodePage(expression);
    // The byte bound above is coarse: MaxExpressionLength + 1 ASCII characters pass it and are
    // refused only here, where the converted text is measured.
    if (codePage.size() > MaxExpressionLength) return results;
    const EvaluateResult value = Evaluate(codePage, language.settings.national);
    if (value.errorFlag) return results;

    ResultTextArray texts;
    FormatResults(value.value, texts, language.settings.overflowText.view());
    for (const ResultRow& row : ResultRows) {
        const int mode = row.mode;
        const ShortString& text = texts[mode];
        // A row without a value (beyond the range of a row it shows the
        // overflow text) is nothing to copy.
        if (text.empty() || text == language.settings.overflowText) continue;
        SearchResult& r = results.emplace_back();
        r.mode = mode;
        // The id takes the UTF-8 expression as it came, not the code-page text, because ResultOfId
        // passes it through AnswerExpression again.
        r.id = ResultId(mode, expression);
        r.title = CodePageToUtf8(text.view());
        r.description = CodePageToUtf8(RowName(language.texts, mode));
        r.clipboard = CodePageToUtf8(ClipboardForm(language.settings, mode, text).view());
    }
    return results;
}

std::string ResultId(int mode, std::string_view expression) {
    std::string id(RowKey(mode));
    id += ':';
    id += expression;
    return id;
}

std::optional<ResultIdParts> ParseResultId(std::string_view id) {
    // The first colon ends the key, since expressions may hold colons themselves: "K:1:30" splits
    // into "K" and "1:30". The expression returned is a view into id, which must outlive it.
    const std::size_t colon = id.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view key = id.substr(0, colon);
    for (const ResultRow& row : ResultRows)
        if (key == row.name) return ResultIdParts{row.mode, id.substr(colon + 1)};
    return std::nullopt;
}

std::optional<SearchResult> ResultOfId(const SearchLanguage& language, std::string_view id) {
    const std::optional<ResultIdParts> parts = ParseResultId(id);
    if (!parts) return std::nullopt;
    // Evaluates the whole expression again and picks the row by mode, not by position, because
    // rows without a value are left out of the vector.
    for (SearchResult& r : AnswerExpression(language, parts->expression))
        if (r.mode == parts->mode) return std::move(r);
    return std::nullopt;
}
