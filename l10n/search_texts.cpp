// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/search_texts.h"

#include "l10n/message_file.h"

SearchTextSet EnglishSearchTexts() {
    SearchTextSet texts;
    for (const SearchTextRow& row : SearchTexts)
        texts[static_cast<int>(row.id)] = row.english;
    return texts;
}

SearchTextSet LoadSearchTexts(const std::string& languageDir,
                              const std::function<void(std::string_view text)>& report) {
    SearchTextSet texts = EnglishSearchTexts();
    // A missing file, or one too large to be a language file, leaves the English texts.
    (void)ReadKeyFile(
        languageDir + std::string(SearchTextFileName), SearchTextKeys,
        [&](int index, std::string_view value) { texts[index] = value; },
        [&](int line) {
            if (report) report(std::string(BadLineText) + std::to_string(line));
        });
    return texts;
}
