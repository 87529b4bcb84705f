// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/catalogue_check.h"

#include "engine/evaluator.h"
#include "l10n/message_file.h"
#include "numfmt/result_format.h"

namespace numora::fuzz {

// Tests a loaded catalogue rule by rule and returns a description of the first breach, so later
// breaches stay hidden until it is mended. The message texts come first, then the clipboard
// decorations of each result row, the multiplier letters and the separately held overflow text.
// Last, two short expressions are evaluated with the language's national settings, to show that
// these leave built-in behaviour alone.
std::string CheckCatalogue(const LanguageSettings& language) {
    for (int i = 0; i < MessageCount; ++i) {
        std::string_view text = language.messageCatalogue[i];
        std::string name(MessageKeys[i].key);
        if (text.empty()) return name + " is empty";
        if (text.size() > ShortString::Capacity) return name + " is longer than 255";
        bool about = static_cast<MessageKey>(i) == MessageKey::AboutText;
        if (about) {
            // The version line follows the file's text after a carriage return.
            std::size_t cr = text.find('\r');
            // A text that fills all 255 characters has no room for the carriage return and passes
            // without it; at 254 or fewer it must be there.
            if (cr == std::string_view::npos && text.size() < ShortString::Capacity)
                return "AboutText lacks the version line";
            // Without a carriage return cr is npos and the whole text stays. Otherwise the cut
            // keeps the line-end test below from rejecting the separator.
            text = text.substr(0, cr);
        }
        if (text.find_first_of("\n\r\x1A") != std::string_view::npos)
            return name + " holds a line end or Ctrl-Z";
        if (text.find("//") != std::string_view::npos) return name + " holds a comment";
        // The cut can leave the About text empty, and front() and back() need a character. The
        // casts matter where char is signed: byte 0xE4 would be -28 there and count as a blank.
        if (!text.empty() && (static_cast<unsigned char>(text.front()) <= 32 ||
                              static_cast<unsigned char>(text.back()) <= 32))
            return name + " is not trimmed";
    }
    for (const ResultRow& row : ResultRows) {
        const ShortString& prefix = language.clipPrefix[row.mode];
        const ShortString& suffix = language.clipSuffix[row.mode];
        if (prefix.size() > ClipDecorationLimit || suffix.size() > ClipDecorationLimit)
            return "a clipboard decoration is longer than 7";
        if (!row.clipForm && (!prefix.empty() || !suffix.empty()))
            return std::string(row.name) + " has a clipboard decoration";
    }
    const ShortString& local = language.national.localMultiplierLetters;
    // Only the length is tested, 13 * 3 = 39, not which letters the entries hold.
    if (!local.empty() && local.size() != 39)
        return "the local multiplier letters are not 13 entries of 3";
    if (!(language.overflowText == language.Text(MessageKey::MsgOverflow)))
        return "overflowText is not the MsgOverflow text";

    // Translated suffixes come after the built-in ones, whatever the file says.
    const EvaluateResult five = Evaluate("5k", language.national);
    if (five.errorFlag || five.value != 5000) return "'5k' is no longer 5000";
    const EvaluateResult quotient = Evaluate("1/0", language.national);
    // Failing is not enough: an error with another index also breaks the rule.
    if (!quotient.errorFlag || quotient.errorIndex != MsgError)
        return "'1/0' no longer fails with MsgError";
    return {};
}

} // namespace numora::fuzz
