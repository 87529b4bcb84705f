// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/window_texts.h"

#include "l10n/key_file.h"
#include "l10n/message_file.h"

// Starts from the English texts and overwrites single entries, so whatever a language file leaves
// out stays English.
WindowTextSet EnglishWindowTexts() {
    WindowTextSet texts;
    // Slots go by id here but by key index in LoadWindowTexts, so row order and ids must agree.
    for (const WindowTextRow& row : WindowTexts)
        texts[static_cast<int>(row.id)] = row.english;
    return texts;
}

WindowTextSet LoadWindowTexts(const std::string& languageDir,
                              const std::function<void(std::string_view text)>& report) {
    WindowTextSet texts = EnglishWindowTexts();
    // A missing file, or one too large to be a language file, leaves the English texts.
    (void)ReadKeyFile(
        languageDir + std::string(WindowTextFileName), WindowTextKeys,
        [&](int index, std::string_view value) { texts[index] = value; },
        [&](int line) {
            // Calling an empty std::function would throw, and report is empty by default.
            if (report) report(std::string(BadLineText) + std::to_string(line));
        });
    return texts;
}
