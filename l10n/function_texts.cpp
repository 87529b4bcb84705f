// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/function_texts.h"

#include "l10n/key_file.h"

FunctionTextSet LoadFunctionTexts(const std::string& languageDir, const MessageReport& report) {
    FunctionTextSet texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = FunctionTexts[i].english;
    if (languageDir.empty()) return texts;
    // A missing file, or one too large to be a language file, leaves the English texts.
    (void)ReadKeyFile(
        languageDir + std::string(FunctionTextFileName), FunctionTextKeys,
        [&](int index, std::string_view value) { texts[static_cast<std::size_t>(index)] = value; },
        [&](int line) {
            if (report) report(std::string(BadLineText) + std::to_string(line));
        });
    return texts;
}
