// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/codepage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/case_map.h"
#include "platform/os/codepage_tables.h"

namespace {

// Converts between UTF-8, Unicode characters and the bytes of two code pages, and upper-cases
// bytes in place. Both pages come from a table of their upper 128 characters, from which a sorted
// reverse list and an upper-case table are built on first use. The conversion calls and DosMapCase
// reach these tables through TablesFor, where page 0 stands for the process-wide choice. Strings
// go through one character at a time, with Unicode as the step between a byte and its UTF-8 form.
struct PageTables {
    // Points at the table given to BuildTables without copying it, so that table must outlive this
    // struct.
    const CodePageHalf* high;
    std::array<std::pair<char32_t, unsigned char>, 128> reverse; // sorted by character
    unsigned char upper[256];
};

// Upper-case form of the characters our two pages hold; the rest map to themselves.
char32_t UnicodeUpper(char32_t u) {
    if (u >= 'a' && u <= 'z') return u - 0x20;
    // 0xF7 is the division sign, which sits among the lower-case letters but has no upper-case
    // form.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return u - 0x20; // Latin-1 letters
    if (u == 0xFF) return 0x178;                              // ÿ
    if (u == 0x131) return 'I';                               // dotless i
    if (u >= 0x430 && u <= 0x44F) return u - 0x20;            // а..я
    if (u >= 0x450 && u <= 0x45F) return u - 0x50;            // ѐ..џ
    return u;
}

// Builds the reverse list first, because the upper-case table looks its results up in it.
PageTables BuildTables(const CodePageHalf& high) {
    PageTables t{&high, {}, {}};
    for (int i = 0; i < 128; ++i)
        t.reverse[i] = {high[i], static_cast<unsigned char>(0x80 + i)};
    // Pairs order by character first, which is what the binary searches here and in
    // UnicodeToCodePage rely on.
    std::sort(t.reverse.begin(), t.reverse.end());
    for (int c = 0; c < 256; ++c) {
        char32_t u = c < 0x80 ? char32_t(c) : high[c - 0x80];
        char32_t up = UnicodeUpper(u);
        // Each byte starts out mapped to itself, so a letter whose upper-case form the page lacks
        // stays as it is.
        t.upper[c] = static_cast<unsigned char>(c);
        if (up == u) continue;
        // The reverse list covers only bytes 0x80 and up, so an ASCII result, such as "I" from the
        // dotless i, is stored directly.
        if (up < 0x80) {
            t.upper[c] = static_cast<unsigned char>(up);
            continue;
        }
        // Byte 0 sorts before or level with every real byte, so the search lands on the first
        // entry for the character if there is one.
        auto it = std::lower_bound(t.reverse.begin(), t.reverse.end(),
                                   std::pair<char32_t, unsigned char>{up, 0});
        if (it != t.reverse.end() && it->first == up) t.upper[c] = it->second;
    }
    return t;
}

// Built at the first call and kept for the life of the process, so the references handed out stay
// valid.
const PageTables& Cp850() {
    static const PageTables t = BuildTables(Cp850High);
    return t;
}
const PageTables& Cp866() {
    static const PageTables t = BuildTables(Cp866High);
    return t;
}

// Process-wide, as the page of the system it emulates is.
ULONG ChosenPage = CP850;

// Page 0 is resolved at each call, so a later SetProcessCodePage takes effect at once.
const PageTables& TablesFor(ULONG codePage) {
    if (codePage == 0) codePage = ProcessCodePage();
    return codePage == CP866 ? Cp866() : Cp850();
}

// Decodes one UTF-8 character at s[i]; answers its length, 0 when the sequence is
// invalid (overlong forms, surrogates and values above U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& u) {
    // The caller must pass i below s.size(); the length test further down subtracts on that basis.
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        u = b0;
        return 1;
    }
    std::size_t n;
    char32_t min;
    // The lead byte gives the length, the first payload bits and the smallest value that length
    // may carry. C3 A9 starts with u = 3, and the second byte makes it (3 << 6) | 0x29 = 0xE9.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        n = 2, u = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        n = 3, u = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        n = 4, u = b0 & 0x07, min = 0x10000;
    else
        return 0;
    if (s.size() - i < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        u = (u << 6) | (b & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, below its minimum of 0x800,
    // and F4 90 80 80 gives 0x110000.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return n;
}

// Writes one to three bytes: 0x44F becomes D1 8F, from 0xC0 | 0x11 and 0x80 | 0x0F.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else { // the pages hold nothing beyond the basic plane
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

ULONG CodePageForLocale(std::string_view locale) {
    // "ru_RU.UTF-8" is cut at the underscore to "ru"; a name with none of these marks is kept
    // whole, so "C" fails the length test and gets CP850.
    std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.size() != 2) return CP850;
    char l[2] = {language[0], language[1]};
    for (char& c : l)
        c = Engine::AsciiLowCase(c);
    static constexpr const char* Cyrillic[] = {"ru", "uk", "be", "bg"};
    for (const char* code : Cyrillic)
        if (l[0] == code[0] && l[1] == code[1]) return CP866;
    return CP850;
}

ULONG ProcessCodePage() {
    return ChosenPage;
}

bool SetProcessCodePage(ULONG codePage) {
    if (codePage != CP850 && codePage != CP866) return false;
    ChosenPage = codePage;
    return true;
}

char32_t CodePageToUnicode(unsigned char c, ULONG codePage) {
    return c < 0x80 ? char32_t(c) : (*TablesFor(codePage).high)[c - 0x80];
}

// ASCII needs no table; anything else is a binary search of the page's reverse list.
int UnicodeToCodePage(char32_t u, ULONG codePage) {
    if (u < 0x80) return static_cast<int>(u);
    const auto& reverse = TablesFor(codePage).reverse;
    auto it =
        std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, unsigned char>{u, 0});
    return it != reverse.end() && it->first == u ? it->second : -1;
}

bool IsValidUtf8(std::string_view text) {
    char32_t u;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = DecodeUtf8(text, i, u);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8ToCodePage(std::string_view utf8, ULONG codePage) {
    std::string out;
    // Enough for the whole result, since each character or bad byte takes at least one input byte
    // and yields exactly one.
    out.reserve(utf8.size());
    char32_t u;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = DecodeUtf8(utf8, i, u);
        if (n == 0) { // one "?" per byte that starts no valid character
            // Moving on by a single byte lets decoding pick up again at the next valid character,
            // so a sequence cut short gives one "?" for each of its bytes.
            out += '?';
            ++i;
            continue;
        }
        int c = UnicodeToCodePage(u, codePage);
        out += c < 0 ? '?' : static_cast<char>(c);
        i += n;
    }
    return out;
}

std::string CodePageToUtf8(std::string_view bytes, ULONG codePage) {
    std::string out;
    // Only a starting size: a byte from 0x80 up can grow to two or three.
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, CodePageToUnicode(static_cast<unsigned char>(c), codePage));
    return out;
}

APIRET DosMapCase(ULONG cb, const COUNTRYCODE* pcc, char* pch) {
    ULONG codePage = pcc ? pcc->codepage : 0;
    // Stricter than TablesFor, which would quietly use CP850 for an unknown page.
    if (codePage != 0 && codePage != CP850 && codePage != CP866) return ERROR_INVALID_CODE_PAGE;
    // A null pch is accepted when there is nothing to map.
    if (cb > 0 && !pch) return ERROR_INVALID_PARAMETER;
    const unsigned char* upper = TablesFor(codePage).upper;
    for (ULONG i = 0; i < cb; ++i)
        pch[i] = static_cast<char>(upper[static_cast<unsigned char>(pch[i])]);
    return NO_ERROR;
}

APIRET DosQueryCp(ULONG cb, ULONG* arCP, ULONG* pcCP) {
    // cb counts bytes, not entries, and must hold at least one ULONG.
    if (!arCP || !pcCP || cb < sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
    arCP[0] = ProcessCodePage();
    *pcCP = sizeof(ULONG);
    return NO_ERROR;
}
