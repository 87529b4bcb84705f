// SPDX-License-Identifier: GPL-3.0-or-later
// The message-file loader on any file: the catalogue keeps the rules of
// catalogue_check.h, and the "/V" report names the same lines, in order, as
// the translators' check.

#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "fuzz/catalogue_check.h"
#include "fuzz/code_pages.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/scratch_dir.h"
#include "l10n/key_file.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"

using numora::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const numora::fuzz::ScratchDir dir;
    const std::string bytes =
        numora::fuzz::Inflated(numora::fuzz::Bytes(data, size), MaxKeyFileBytes);
    std::string path = dir.Write(std::string(MessageFileName), bytes);

    for (ULONG page : numora::fuzz::FuzzCodePages) {
        (void)numora::fuzz::UseCodePage(page);
        std::vector<std::string> reported;
        const LanguageSettings language = LoadMessageFile(
            dir.Path(), "/v", [&](std::string_view text) { reported.emplace_back(text); });
        Require(numora::fuzz::CheckCatalogue(language));

        std::vector<std::string> checked, warned;
        MessageFileCheck check = CheckMessageFile(path, [&](std::string_view text) {
            (text.starts_with(ControlWarningText) ? warned : checked).emplace_back(text);
        });
        if (static_cast<std::size_t>(check.warnings) != warned.size())
            Require("CheckMessageFile counts other warnings than it gives");
        for (const std::string& w : warned)
            for (char c : w)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    Require("a warning holds the control character it names");
        if (check.outcome == MessageFileCheck::Unreadable)
            Require("CheckMessageFile cannot read a file the loader read");
        if ((check.outcome == MessageFileCheck::TooLarge) != (bytes.size() > MaxKeyFileBytes))
            Require("the cap is not where it should be");
        if (check.outcome == MessageFileCheck::TooLarge && !reported.empty())
            Require("a file past the cap was read");
        if (static_cast<std::size_t>(check.badLines) != checked.size())
            Require("CheckMessageFile counts other lines than it reports");
        if (checked != reported) Require("the /V report and the check name different lines");
        int previous = 0;
        for (const std::string& line : checked) {
            if (!line.starts_with(BadLineText)) Require("a report is not the bad-line text");
            int number = std::atoi(line.c_str() + BadLineText.size());
            if (number <= previous || static_cast<std::size_t>(number) > bytes.size())
                Require("bad-line numbers out of order or beyond the file: " + line);
            previous = number;
        }
        // A file grown to the cap is read under the first page only: it is there
        // for the cap, and the second reading would halve the inputs tried.
        if (bytes.size() > 4096) break;
    }
    return 0;
}
