// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/upper_case.h"

#include "engine/evaluator.h"
#include "platform/os/codepage.h"

unsigned char UpperCaseTable[UpperCaseLast - UpperCaseFirst + 1];

namespace {
bool TableFilled = false;
}

void InitUpperCaseTable() {
    char codes[sizeof UpperCaseTable];
    for (unsigned i = 0; i < sizeof codes; ++i)
        codes[i] = static_cast<char>(UpperCaseFirst + i);
    COUNTRYCODE current{0, 0};
    bool mapped = DosMapCase(sizeof codes, &current, codes) == NO_ERROR;
    for (unsigned i = 0; i < sizeof codes; ++i)
        UpperCaseTable[i] = mapped ? static_cast<unsigned char>(codes[i])
                                   : static_cast<unsigned char>(UpperCaseFirst + i);
    TableFilled = true;

    unsigned char map[256];
    for (int c = 0; c < 256; ++c)
        map[c] = static_cast<unsigned char>(UpCaseChar(static_cast<char>(c)));
    SetUpperCaseMap(map);
}

char UpCaseChar(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
    if (u >= UpperCaseFirst && u <= UpperCaseLast) {
        if (!TableFilled) InitUpperCaseTable();
        return static_cast<char>(UpperCaseTable[u - UpperCaseFirst]);
    }
    return c;
}

ShortString UpperCaseText(std::string_view s) {
    ShortString out;
    for (char c : s)
        out.push_back(UpCaseChar(c));
    return out;
}
