// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/pm/controls_fixture.h"

#include "platform/os/sharedmem.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>

namespace numora::pm::testing {
namespace {

// Hands a text to the clipboard as the calculator does.
void* Copy(const char* text) {
    HAB hab = LayerEnvironment::hab;
    EXPECT_TRUE(WinOpenClipbrd(hab));
    void* block = nullptr;
    ULONG n = static_cast<ULONG>(std::strlen(text));
    // One byte more than the text, so that the terminator is copied with it.
    EXPECT_EQ(DosAllocSharedMem(&block, nullptr, n + 1, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE),
              NO_ERROR);
    std::memcpy(block, text, n + 1);
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_TRUE(
        WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(block), CF_TEXT, CFI_POINTER));
    EXPECT_TRUE(WinCloseClipbrd(hab));
    // Once the clipboard has accepted the block it owns it. The caller may ask for its size but
    // must not free it.
    return block;
}

TEST(Clipboard, TextReachesTheDesktopInUnicodeAndTheLayerFreesIt) {
    void* first = Copy("0xFF");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0xFF"));
    EXPECT_GT(SharedMemSize(first), 0u); // still the clipboard's

    // In the code page, 81, E1 and F8 are ü, ß and the degree sign. The literal is split so that
    // "e" is not read as part of the escape.
    void* second = Copy("Gr\x81\xE1"
                        "e 12\xF8");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Grüße 12°"));
    EXPECT_EQ(SharedMemSize(first), 0u); // let go when replaced

    // Another program taking the clipboard lets the block go too.
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    EXPECT_EQ(SharedMemSize(second), 0u);

    // And its text reads back in the code page.
    HAB hab = LayerEnvironment::hab;
    QGuiApplication::clipboard()->setText(QStringLiteral("Über"));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    // The pointer is used before the clipboard is closed and is not freed here.
    auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "\x9A"
                       "ber");
    WinCloseClipbrd(hab);
}

TEST(Clipboard, OpenTwiceFailsAndWrongDataIsRefused) {
    HAB hab = LayerEnvironment::hab;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_FALSE(WinOpenClipbrd(hab));
    EXPECT_EQ(WinGetLastError(hab), PMERR_CLIPBOARD_BUSY);

    char own[] = "not shared memory";
    // A stack array did not come from DosAllocSharedMem, so the layer cannot take ownership of it.
    EXPECT_FALSE(
        WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(own), CF_TEXT, CFI_POINTER));
    void* block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 4, PAG_COMMIT | PAG_WRITE), NO_ERROR);
    // This block is genuine shared memory, so what is refused here is format 2.
    EXPECT_FALSE(WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(block), 2, CFI_POINTER));
    EXPECT_TRUE(WinCloseClipbrd(hab));
    // No WinEmptyClipbrd call was made, so opening, two refusals and closing leave the earlier
    // text in place.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    // Refused memory stays the caller's.
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);

    // Closed, the clipboard takes nothing.
    EXPECT_FALSE(WinEmptyClipbrd(hab));
    // The clipboard was already closed above, so a second close fails.
    EXPECT_FALSE(WinCloseClipbrd(hab));
}

} // namespace
} // namespace numora::pm::testing
