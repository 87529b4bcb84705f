// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/upper_case.h"

#include <gtest/gtest.h>

#include "platform/os/codepage.h"

namespace {

// Upper-cases single characters and whole texts through a map that depends on the process code
// page. Both tests set the page first and only then ask NationalUpperCaseMap for the map they pass
// on. That page is shared state, so the table test puts CP850 back after its CP866 rows.
TEST(UpperCase, TableCoversOnlyItsRangeOfTheCodePage) {
    struct Case {
        ULONG cp;
        unsigned char c, upper;
    };
    const Case cases[] = {
        {CP850, 'a', 'A'},   {CP850, 'z', 'Z'},   {CP850, 'A', 'A'},
        {CP850, '1', '1'},   {CP850, 0x84, 0x8E}, // ä
        {CP850, 0x81, 0x9A},                      // ü
        {CP850, 0x87, 0x80},                      // ç
        {CP850, 0xA4, 0xA5},                      // ñ, the end of the table
        {CP850, 0x8E, 0x8E},                      // Ä stays
        {CP850, 0x98, 0x98},                      // ÿ has no capital in the page
        {CP850, 0xC6, 0xC6},                      // ã lies beyond the table
        {CP850, 0xE1, 0xE1},                      // ß
        {CP866, 0xA0, 0x80},                      // а
        {CP866, 0xA5, 0x85},                      // е
        {CP866, 0xA6, 0xA6},                      // ж lies beyond the table
        {CP866, 0x80, 0x80},                      // А
    };
    for (const Case& c : cases) {
        // The map is fetched again for each row because byte meanings change with the page: 0xA5
        // is Ñ in CP850 but the small е in CP866.
        SetProcessCodePage(c.cp);
        const Engine::UpperCaseMap map = NationalUpperCaseMap();
        // Both casts matter where char is signed: 0x8E would otherwise come back as -114 and not
        // equal 142.
        EXPECT_EQ(static_cast<unsigned char>(UpCaseChar(map, static_cast<char>(c.c))), c.upper)
            << c.cp << " " << int(c.c);
    }
    SetProcessCodePage(CP850);
}

TEST(UpperCase, TextKeepsItsLength) {
    SetProcessCodePage(CP850);
    const Engine::UpperCaseMap map = NationalUpperCaseMap();
    EXPECT_EQ(UpperCaseText(map, "/v").view(), "/V");
    // The length 7 is given by hand, since a view made from the bare literal would end at the NUL
    // after five bytes. The x behind the NUL must still become X.
    EXPECT_EQ(UpperCaseText(map, std::string_view("gr\x94\xE1"
                                                  "e\0x",
                                                  7))
                  .view(),
              std::string_view("GR\x99\xE1"
                               "E\0X",
                               7));
    EXPECT_EQ(UpperCaseText(map, "").view(), "");
}

} // namespace
