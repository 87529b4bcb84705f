// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/answer_writer.h"

#include <cstdio>

#include "cli/hex_float.h"
#include "cli/row_labels.h"
#include "cli/terminal_text.h"
#include "engine/evaluator.h"
#include "numfmt/result_format.h"

namespace {

void PutNumber(OutputBuffer& out, long n) {
    char digits[24];
    int len = std::snprintf(digits, sizeof digits, "%ld", n);
    out.Put(std::string_view(digits, static_cast<std::size_t>(len)));
}

} // namespace

AnswerWriter::AnswerWriter(OutputBuffer& out, AnswerStyle style, const LanguageSettings& language,
                           std::array<std::string, 8> errorTexts)
    : out_(out), style_(style), language_(language), errorTexts_(std::move(errorTexts)),
      asciiResults_(IsPlainAscii(language.overflowText)) {}

// Result texts are digits, letters, signs and points, or the overflow text.
void AnswerWriter::PutResultText(const ShortString& text) {
    static_assert(ShortString::Capacity + 1 >= OutputBuffer::ShortCopy);
    if (asciiResults_) {
        out_.PutFromShortString(text.c_str(), text.size());
    } else {
        PutVisible(out_, text);
    }
}

bool AnswerWriter::Answer(std::string_view terminalText, bool cut) {
    if (cut) terminalText = WithoutCutUtf8Tail(terminalText);
    std::string_view expression = TerminalToCodePage(terminalText, converted_);
    bool ok = false;
    if (cut || expression.size() > MaxExpressionLength) {
        // The echo shows the text up to the first character past the limit,
        // which the caret points at.
        WriteError(expression.substr(0, MaxExpressionLength + 1), -1,
                   static_cast<long>(MaxExpressionLength), "", TooLongText);
    } else {
        const EvaluateResult result = Evaluate(expression, language_.national);
        ok = !result.errorFlag;
        if (style_ == AnswerStyle::Rows) {
            WriteRows(expression, result);
        } else {
            WriteTsv(result);
        }
    }
    out_.EndAnswer();
    return ok;
}

void AnswerWriter::WriteRows(std::string_view expression, const EvaluateResult& result) {
    if (result.errorFlag) {
        ShortString name = result.OperationName();
        WriteError(expression, result.errorIndex, result.errorPosition, name,
                   errorTexts_[result.errorIndex & 7]);
        return;
    }
    // A blank line keeps the answers of several expressions apart.
    if (!first_) out_.Put('\n');
    first_ = false;
    FormatResults(result.value, texts_, language_.overflowText);
    for (const RowLabel& row : RowLabels) {
        out_.Put(row.label());
        PutResultText(texts_[row.mode]);
        out_.Put('\n');
    }
}

void AnswerWriter::WriteTsv(const EvaluateResult& result) {
    if (result.errorFlag) {
        ShortString name = result.OperationName();
        WriteError({}, result.errorIndex, result.errorPosition, name,
                   errorTexts_[result.errorIndex & 7]);
        return;
    }
    const Extended value = result.value;
    FormatResults(value, texts_, language_.overflowText);
    out_.Put("ok");
    for (const ResultRow& row : ResultRows) {
        out_.Put('\t');
        PutResultText(texts_[row.mode]);
    }
    char hex[HexFloatSize];
    std::size_t len = FormatHexFloat(value, hex);
    out_.Put('\t');
    out_.Put(std::string_view(hex, len));
    out_.Put('\n');
}

// message is already in the terminal's encoding and visible; operation and
// expression are code-page text.
void AnswerWriter::WriteError(std::string_view expression, int index, long position,
                              std::string_view operation, std::string_view message) {
    if (style_ == AnswerStyle::Tsv) {
        out_.Put("error\t");
        PutNumber(out_, index);
        out_.Put('\t');
        PutNumber(out_, position);
        out_.Put('\t');
        PutVisible(out_, operation);
        out_.Put('\t');
        out_.Put(message);
        out_.Put('\n');
        return;
    }
    if (!first_) out_.Put('\n');
    first_ = false;
    PutVisible(out_, expression, true);
    out_.Put('\n');
    // The caret line copies the expression's tabs so that the caret stays under
    // its character however the terminal sets tab stops, and gives a control
    // character the two columns of its caret notation.
    for (long i = 0; i < position; ++i) {
        auto at = static_cast<std::size_t>(i);
        char c = at < expression.size() ? expression[at] : ' ';
        if (c == '\t')
            out_.Put('\t');
        else
            out_.Put(std::string_view("  ", VisibleWidth(c)));
    }
    out_.Put("^\n");
    out_.Put(message);
    PutVisible(out_, operation);
    out_.Put('\n');
}
