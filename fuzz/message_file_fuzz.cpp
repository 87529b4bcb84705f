// The message-file loader on any file. A loaded catalogue has its 18 texts,
// none empty, none longer than 255 characters, none holding a line end, a
// Ctrl-Z or a comment, none with blanks or control codes at either end (the
// About text ends in the version line); the derived settings have their
// shapes; the "/V" report names the same lines as the translators' check; and
// the built-in multiplier suffixes and the error keys still work.

#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "fuzz/code_pages.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/scratch_dir.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"

namespace {

using numora::fuzz::Require;

std::string CheckCatalogue() {
    for (int i = 0; i < MessageCount; ++i) {
        std::string_view text = MessageCatalogue[i];
        std::string name(MessageKeys[i].key);
        if (text.empty()) return name + " is empty";
        if (text.size() > ShortString::Capacity) return name + " is longer than 255";
        bool about = static_cast<MessageKey>(i) == MessageKey::AboutText;
        if (about) {
            // The version line follows the file's text after a carriage return.
            std::size_t cr = text.find('\r');
            if (cr == std::string_view::npos && text.size() < ShortString::Capacity)
                return "AboutText lacks the version line";
            text = text.substr(0, cr);
        }
        if (text.find_first_of("\n\r\x1A") != std::string_view::npos)
            return name + " holds a line end or Ctrl-Z";
        if (text.find("//") != std::string_view::npos) return name + " holds a comment";
        if (!text.empty() && (static_cast<unsigned char>(text.front()) <= 32 ||
                              static_cast<unsigned char>(text.back()) <= 32))
            return name + " is not trimmed";
    }
    for (int m = Dec; m <= Oct; ++m)
        if (ClipPrefix[m].size() > ClipDecorationLimit ||
            ClipSuffix[m].size() > ClipDecorationLimit)
            return "a clipboard decoration is longer than 7";
    if (!ClipPrefix[Dec].empty() || !ClipSuffix[Dec].empty())
        return "Dec has a clipboard decoration";
    if (!LocalMultiplierLetters.empty() && LocalMultiplierLetters.size() != 39)
        return "the local multiplier letters are not 13 entries of 3";
    if (!(OverflowText == MessageText(MessageKey::MsgOverflow)))
        return "OverflowText is not the MsgOverflow text";

    // Translated suffixes come after the built-in ones, whatever the file says.
    Extended v = Evaluate("5k");
    if (ErrorFlag || v != 5000) return "'5k' is no longer 5000";
    Evaluate("1/0");
    if (!ErrorFlag || ErrorIndex != MsgError) return "'1/0' no longer fails with MsgError";
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const numora::fuzz::ScratchDir dir;
    std::string path = dir.Write(std::string(MessageFileName), numora::fuzz::Bytes(data, size));

    for (ULONG page : numora::fuzz::FuzzCodePages) {
        numora::fuzz::UseCodePage(page);
        std::vector<std::string> reported;
        LoadMessageFile(dir.Path(), "/v",
                        [&](std::string_view text) { reported.emplace_back(text); });
        Require(CheckCatalogue());

        std::vector<std::string> checked;
        int bad =
            CheckMessageFile(path, [&](std::string_view text) { checked.emplace_back(text); });
        if (bad < 0) Require("CheckMessageFile cannot read a file the loader read");
        if (static_cast<std::size_t>(bad) != checked.size())
            Require("CheckMessageFile counts other lines than it reports");
        if (checked != reported) Require("the /V report and the check name different lines");
        int previous = 0;
        for (const std::string& line : checked) {
            if (!line.starts_with(BadLineText)) Require("a report is not the bad-line text");
            int number = std::atoi(line.c_str() + BadLineText.size());
            if (number <= previous || static_cast<std::size_t>(number) > size)
                Require("bad-line numbers out of order or beyond the file: " + line);
            previous = number;
        }
    }
    return 0;
}
