// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process code page: every text inside the program is single bytes of one
// page, chosen once from the locale. Conversions to and from UTF-8 happen at the
// borders with the host; a character the page lacks becomes "?".

#include <string>
#include <string_view>

#include "platform/os/os_types.h"

inline constexpr ULONG CP850 = 850; // Western European: every language but the four below
inline constexpr ULONG CP866 = 866; // Cyrillic: Russian, Ukrainian, Belarusian, Bulgarian

// The page for a locale name such as "ru_RU.UTF-8", "de_DE@euro", "C" or "".
ULONG CodePageForLocale(std::string_view locale);

// The process page: CP850 until a front end sets the page of its language.
ULONG ProcessCodePage();

// Sets the process page (a front end at start-up, or a test). Only CP850 and
// CP866 are accepted; anything else answers false and changes nothing.
bool SetProcessCodePage(ULONG codePage);

// In every call below, codePage 0 means the process page; an unknown page is
// treated as CP850.

// The Unicode character of a code-page byte (bytes 0 to 127 are ASCII).
char32_t CodePageToUnicode(unsigned char c, ULONG codePage = 0);

// The code-page byte of a Unicode character, or -1 when the page lacks it.
int UnicodeToCodePage(char32_t u, ULONG codePage = 0);

bool IsValidUtf8(std::string_view text);

// UTF-8 to code-page bytes; an invalid sequence or a missing character gives "?".
std::string Utf8ToCodePage(std::string_view utf8, ULONG codePage = 0);

// Code-page bytes to UTF-8; every byte has a character.
std::string CodePageToUtf8(std::string_view bytes, ULONG codePage = 0);

struct COUNTRYCODE {
    ULONG country;  // 0: the current country (the page decides the mapping)
    ULONG codepage; // 0: the process page
};

// National upper-case mapping of cb bytes in place: every byte whose character
// has an upper-case form in the page becomes that form. A null pcc means the
// current country and page. ERROR_INVALID_CODE_PAGE for a page we do not carry.
[[nodiscard]] APIRET DosMapCase(ULONG cb, const COUNTRYCODE* pcc, char* pch);

// The process page as the first entry of arCP; *pcCP receives the bytes filled.
[[nodiscard]] APIRET DosQueryCp(ULONG cb, ULONG* arCP, ULONG* pcCP);
