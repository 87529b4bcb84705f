// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/pm/controls_fixture.h"

#include <QIcon>

namespace numora::pm::testing {
namespace {

// Loads the pointer with resource id 1, renders its icon at four sizes and checks the pixels, then
// checks how a second free and an unknown id are refused.
TEST(Pointer, TheProgramIconIsResourceOne) {
    HPOINTER icon = WinLoadPointer(HWND_DESKTOP, nullptr, 1);
    ASSERT_NE(icon, nullptr);
    const QIcon& image = PointerFromHandle(icon)->icon;
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        QImage pixels = image.pixmap(size, size).toImage();
        EXPECT_EQ(pixels.width(), size);
        // Opaque in the middle, transparent in the corner.
        EXPECT_EQ(qAlpha(pixels.pixel(size / 2, size / 2)), 255);
        EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
    }
    EXPECT_TRUE(WinFreeFileIcon(icon));
    EXPECT_FALSE(WinFreeFileIcon(icon)); // freed already

    // An id without a resource gives a null handle, and the reason is kept as the last error of
    // the anchor block.
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, nullptr, 2), nullptr);
    EXPECT_EQ(WinGetLastError(LayerEnvironment::hab), PMERR_RESOURCE_NOT_FOUND);
}

} // namespace
} // namespace numora::pm::testing
