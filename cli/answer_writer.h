// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Evaluates one expression line and writes its answer, as labelled rows or
// as one tab-separated line.

#include <array>
#include <string>
#include <string_view>

#include "cli/output_buffer.h"
#include "engine/evaluator.h"
#include "l10n/message_file.h"
#include "numfmt/result_format.h"

enum class AnswerStyle { Rows, Tsv };

// A longer line is refused rather than cut, since a cut expression would
// answer a question nobody asked.
// The most bytes of terminal text that can still hold MaxExpressionLength
// characters (each at most four bytes of UTF-8): a line reader keeps no more.
inline constexpr std::size_t MaxExpressionBytes = 4 * MaxExpressionLength;
inline constexpr std::string_view TooLongText = "Expression longer than 254 characters";
static_assert(MaxExpressionLength == 254, "TooLongText names the limit");

class AnswerWriter {
  public:
    // language: the loaded message file, kept by the caller for the writer's
    // life; errorTexts: its texts of the engine's error indexes 0..7, in the
    // terminal's encoding.
    AnswerWriter(OutputBuffer& out, AnswerStyle style, const LanguageSettings& language,
                 std::array<std::string, 8> errorTexts);

    // One expression as the terminal gave it (UTF-8, or code-page bytes when it
    // is not valid UTF-8). False when it could not be evaluated. cut: the text
    // is only the beginning of a longer line, which is refused as too long.
    bool Answer(std::string_view terminalText, bool cut = false);

  private:
    void WriteRows(std::string_view expression, const EvaluateResult& result);
    void WriteTsv(const EvaluateResult& result);
    void PutResultText(const ShortString& text);
    void WriteError(std::string_view expression, int index, long position,
                    std::string_view operation, std::string_view message);

    OutputBuffer& out_;
    AnswerStyle style_;
    const LanguageSettings& language_;
    std::array<std::string, 8> errorTexts_;
    // Kept from answer to answer: a fresh array would be 1.8 kB to clear per line.
    ResultTextArray texts_;
    std::string converted_; // code-page bytes of the current line, when converted
    bool first_ = true;
    bool asciiResults_; // the overflow text needs no conversion or escaping either
};
