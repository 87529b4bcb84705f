// SPDX-License-Identifier: GPL-3.0-or-later
// Painting, checked on the pixels of a grabbed client: boxes, text at its measured positions.

#include "pm_test_support.h"

#include "platform/pm/window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace pmtest;
using namespace numora::pm;

namespace {

// Checks painting by grabbing the window's widget into an image and reading single pixels, or by
// comparing it with a picture drawn by the host. PaintProc handles WM_PAINT: it fills the update
// rectangle white and then calls this function, which each test sets to its own drawing. Tests
// speak in layer coordinates, with y counted from the bottom, and At turns them into image
// positions. The function often holds references to a test's local variables, so it must be
// emptied when the test ends. The tests on update regions wait for the first paint to settle
// before they invalidate anything.
std::function<void(HWND, HPS)> Painter;

MRESULT PaintProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL update{};
        WinQueryUpdateRect(hwnd, &update);
        HPS hps = WinBeginPaint(hwnd, nullptr, nullptr);
        GpiSetColor(hps, CLR_WHITE);
        // The update rectangle leaves out its right and top edge, while GpiBox includes both
        // corners, hence the - 1. For the full window of 120 by 60 the box runs from (0, 0) to
        // (119, 59).
        POINTL a{update.xLeft, update.yBottom}, b{update.xRight - 1, update.yTop - 1};
        GpiMove(hps, &a);
        GpiBox(hps, DRO_FILL, &b, 0, 0);
        if (Painter) Painter(hwnd, hps);
        WinEndPaint(hps);
        // The message is finished here and does not go on to the default procedure.
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct PaintTest : ::testing::Test {
    HWND w = nullptr;
    void SetUp() override {
        WinRegisterClass(Hab(), "PaintWindow", PaintProc, CS_SIZEREDRAW, 0);
        w = WinCreateWindow(HWND_DESKTOP, "PaintWindow", "", WS_VISIBLE, 0, 0, 120, 60, nullptr,
                            HWND_TOP, 1, nullptr, nullptr);
        static const char font[] = "12.System VIO";
        // The length passed includes the closing zero, which sizeof of the array already counts.
        WinSetPresParam(w, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    }
    void TearDown() override {
        // Emptied before the window is destroyed: the test's locals are gone by now, and a late
        // paint would reach them through the captured references.
        Painter = nullptr;
        WinDestroyWindow(w);
    }
    // Rendering happens within the call, through WM_PAINT and the current Painter. Nothing has to
    // be shown or pumped first.
    QImage Grab() { return FromHandle(w)->widget->grab().toImage(); }
    // The pixel at layer coordinates (x, y).
    QRgb At(const QImage& img, LONG x, LONG y) {
        // The mask drops the alpha byte, so opaque red reads as 0xFF0000 and not 0xFFFF0000.
        return img.pixel(ToHost(*FromHandle(w), POINTL{x, y})) & 0xFFFFFF;
    }
};

TEST_F(PaintTest, BoxIncludesBothCornersInLayerCoordinates) {
    Painter = [](HWND, HPS hps) {
        GpiSetColor(hps, CLR_RED);
        // Both corners are painted, so the box is 10 pixels wide and 10 high: x from 10 to 19, y
        // from 5 to 14. The checks take the two corners and one pixel just outside each of the
        // four sides.
        POINTL a{10, 5}, b{19, 14};
        GpiMove(hps, &a);
        GpiBox(hps, DRO_FILL, &b, 0, 0);
    };
    QImage img = Grab();
    EXPECT_EQ(At(img, 10, 5), 0xFF0000u);
    EXPECT_EQ(At(img, 19, 14), 0xFF0000u);
    EXPECT_EQ(At(img, 9, 5), 0xFFFFFFu);
    EXPECT_EQ(At(img, 20, 14), 0xFFFFFFu);
    EXPECT_EQ(At(img, 10, 4), 0xFFFFFFu);
    EXPECT_EQ(At(img, 10, 15), 0xFFFFFFu);
}

TEST_F(PaintTest, TextLiesBetweenItsMeasuredBoundaries) {
    const char text[] = "1W|i";
    // Four characters have five boundaries, and the array size fits because sizeof counts the
    // closing zero. pos[4] is where the text ends.
    POINTL pos[sizeof text] = {};
    HPS measure = WinGetPS(w);
    POINTL origin{0, 0};
    ASSERT_TRUE(GpiQueryCharStringPosAt(measure, &origin, 0, 4, text, nullptr, pos));
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(measure, 4, text, TXTBOX_COUNT, box));
    WinReleasePS(measure);
    EXPECT_EQ(pos[0].x, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(pos[i].x, pos[i + 1].x);
    // The point where a following text would go on must be the last boundary, so the two measuring
    // calls have to agree.
    EXPECT_EQ(box[TXTBOX_CONCAT].x, pos[4].x);
    EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
    // The bottom of the text box lies below the baseline and has a negative y. Turned positive, it
    // lets the box be written as base - descent up to base + ascent.
    const LONG ascent = box[TXTBOX_TOPLEFT].y, descent = -box[TXTBOX_BOTTOMLEFT].y;
    EXPECT_GT(ascent, 0);

    const LONG x0 = 7, base = 20;
    Painter = [&](HWND, HPS hps) {
        GpiSetColor(hps, CLR_BLACK);
        POINTL at{x0, base};
        GpiCharStringAt(hps, &at, 4, text);
        POINTL now{};
        GpiQueryCurrentPosition(hps, &now);
        // Drawing moves the current position to the end of the text. From x0 = 7 it must have
        // moved by exactly the measured width.
        EXPECT_EQ(now.x, x0 + pos[4].x);
    };
    QImage img = Grab();
    // Every dark pixel lies inside the text box; each character's ink lies in its own cell.
    for (int c = 0; c < 4; ++c) {
        int ink = 0;
        // A cell includes its left boundary and leaves out the right one, so no column counts for
        // two characters. A grey below 128 counts as ink, which leaves out the pale edges of
        // smoothed letters.
        for (LONG x = x0 + pos[c].x; x < x0 + pos[c + 1].x; ++x)
            for (LONG y = base - descent; y < base + ascent; ++y)
                if (qGray(At(img, x, y)) < 128) ++ink;
        EXPECT_GT(ink, 0) << "character " << c;
    }
    for (LONG x = 0; x < 120; ++x)
        for (LONG y = 0; y < 60; ++y) {
            bool inside = x >= x0 && x < x0 + pos[4].x && y >= base - descent && y < base + ascent;
            if (!inside) {
                EXPECT_GT(qGray(At(img, x, y)), 128) << x << "," << y;
            }
        }
}

// A text looks as the host draws each of its characters at the boundary the layer reports for
// it: what a hit test measures is what the user sees, in the host's own rendering.
TEST_F(PaintTest, TextLooksAsTheHostDrawsItsCharactersAtTheirBoundaries) {
    const char* const texts[] = {"1234567890", "0x7FFF'FFFF",    "-1.5E+0012",
                                 "1:02:03.5",  "\x84\x94\xE1=?", "W|i.,"};
    for (const char* face : {"12.System VIO", "11.Tms Rmn.Bold.Italic"})
        for (const char* text : texts) {
            WinSetPresParam(w, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(face) + 1),
                            const_cast<char*>(face));
            // Has to be asked after the presentation parameter is set, or it would be the font of
            // the previous round.
            const QFont font = WindowFont(*FromHandle(w));
            const LONG n = static_cast<LONG>(std::strlen(text));
            // One entry more than there are characters, for the boundary after the last one.
            std::vector<POINTL> pos(n + 1);
            HPS measure = WinGetPS(w);
            POINTL origin{0, 0};
            ASSERT_TRUE(GpiQueryCharStringPosAt(measure, &origin, 0, n, text, nullptr, pos.data()));
            WinReleasePS(measure);
            const LONG x0 = 3, base = 20;
            Painter = [&](HWND, HPS hps) {
                GpiSetColor(hps, CLR_BLACK);
                POINTL at{x0, base};
                GpiCharStringAt(hps, &at, n, text);
            };
            WinInvalidateRect(w, nullptr, FALSE);
            QImage drawn = Grab();

            // Takes size and format from the grabbed image, since the comparison at the end is
            // between whole images.
            QImage host(drawn.size(), drawn.format());
            host.fill(ColorFromIndex(CLR_WHITE));
            QPainter p(&host);
            p.setFont(font);
            p.setPen(ColorFromIndex(CLR_BLACK));
            // The conversion must give one host character for each byte, as chars and pos are read
            // with the same index i.
            const QString chars = ToHostText(text);
            // The layer's base names a row of pixels, while the host wants the line below it. In a
            // window 60 high, base 20 is row 39 from the top, and the host baseline is 40.
            const QPoint baseline = ToHost(*FromHandle(w), POINTL{x0, base}) + QPoint(0, 1);
            // Each character is drawn alone at its reported boundary. Drawing the string in one go
            // would let the host place the characters itself and would not test pos.
            for (LONG i = 0; i < n; ++i)
                p.drawText(baseline + QPoint(pos[i].x, 0), QString(chars.at(i)));
            p.end();
            EXPECT_EQ(drawn, host) << face << ": " << text;
        }
}

// Paints as PaintProc does and then passes the same WM_PAINT to the default procedure as well, as
// a window does that does not stop at its own painting.
MRESULT PaintThenDefault(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) PaintProc(hwnd, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(PaintTest, DefaultPaintAfterTheWindowsOwnDrawsNothing) {
    WinSubclassWindow(w, PaintThenDefault);
    Painter = [](HWND, HPS hps) {
        GpiSetColor(hps, CLR_RED);
        POINTL a{0, 0}, b{119, 59};
        GpiMove(hps, &a);
        GpiBox(hps, DRO_FILL, &b, 0, 0);
    };
    QImage img = Grab();
    // The red of the window's own paint is still there, so the default handling has found nothing
    // left to fill.
    EXPECT_EQ(At(img, 60, 30), 0xFF0000u);
}

TEST_F(PaintTest, UpdateRectangleIsWhatWasInvalidated) {
    std::vector<RECTL> seen;
    Painter = [&](HWND hwnd, HPS) {
        RECTL r{};
        WinQueryUpdateRect(hwnd, &r); // still known inside the paint
        seen.push_back(r);
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FromHandle(w)->widget));
    // The first paint is done and nothing else waits to be painted.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        RECTL r{};
        // WinQueryUpdateRect answers FALSE when no part of the window waits for painting. Without
        // this wait a leftover first paint could be taken for the one the test causes.
        return !seen.empty() && !WinQueryUpdateRect(w, &r);
    }));
    seen.clear();
    // The order of the members is left, bottom, right, top, in layer coordinates.
    RECTL band{5, 4, 60, 30};
    WinInvalidateRect(w, &band, FALSE);
    RECTL pending{};
    // The rectangle is known at once, before the event loop has had a chance to paint. After the
    // paint the same question answers FALSE, as the last line checks.
    EXPECT_TRUE(WinQueryUpdateRect(w, &pending));
    EXPECT_EQ(pending.xLeft, 5);
    EXPECT_EQ(pending.yBottom, 4);
    EXPECT_EQ(pending.xRight, 60);
    EXPECT_EQ(pending.yTop, 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.back().xLeft, 5);
    EXPECT_EQ(seen.back().yTop, 30);
    EXPECT_FALSE(WinQueryUpdateRect(w, &pending));
}

// Two separate strips invalidated: a rectangle between them is not part of the paint, though
// the update rectangle (their bounding box) covers it.
TEST_F(PaintTest, RectVisibleAnswersForTheUpdateRegionNotItsBoundingBox) {
    struct Probe {
        RECTL r;
        LONG expected;
    };
    // The strips invalidated below cover y from 0 to 10 and from 48 to 58. The second probe, 5 to
    // 15, has only its lower half in a strip. The third, 20 to 40, touches neither, though the
    // bounding box from 0 to 58 contains it.
    const Probe probes[] = {
        {{10, 2, 50, 8}, RVIS_VISIBLE},     // inside the lower strip
        {{10, 5, 50, 15}, RVIS_PARTIAL},    // half in it
        {{10, 20, 50, 40}, RVIS_INVISIBLE}, // between the strips
        {{10, 50, 50, 55}, RVIS_VISIBLE},   // inside the upper strip
    };
    std::vector<LONG> seen;
    Painter = [&](HWND, HPS hps) {
        // Each paint starts the list afresh, so it holds one answer for each probe in the same
        // order. The comparison by index relies on that.
        seen.clear();
        for (const Probe& p : probes)
            seen.push_back(GpiRectVisible(hps, &p.r));
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FromHandle(w)->widget));
    // The first paint is done and nothing else waits to be painted.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        RECTL r{};
        return !seen.empty() && !WinQueryUpdateRect(w, &r);
    }));
    seen.clear();
    RECTL low{0, 0, 120, 10}, high{0, 48, 120, 58};
    // No event is processed between the two calls, so both strips are joined into one paint.
    // Painted one by one, the probes would be asked about a single strip each time.
    WinInvalidateRect(w, &low, FALSE);
    WinInvalidateRect(w, &high, FALSE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }));
    for (std::size_t i = 0; i < std::size(probes); ++i)
        EXPECT_EQ(seen[i], probes[i].expected) << i;
    HPS measuring = WinGetPS(w);
    // Outside a paint, with nothing left to update, even a rectangle that was visible before is
    // reported as invisible.
    EXPECT_EQ(GpiRectVisible(measuring, &probes[0].r), RVIS_INVISIBLE);
    WinReleasePS(measuring);
}

TEST_F(PaintTest, DarkPaletteKeepsBlackTextReadableOnTheWorkspace) {
    // The palette belongs to the whole application, so it is kept here and put back before the
    // last check.
    QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    QApplication::setPalette(dark);
    auto lum = [](QColor c) { return qGray(c.rgb()); };
    QColor text = ColorFromIndex(CLR_BLACK);
    // The palette's window text has a grey of 238 and its window colour 32, a distance of 206. The
    // highlight comes to 113, which is 125 away, so both limits leave some room.
    EXPECT_GT(lum(text) - lum(ColorFromIndex(SYSCLR_APPWORKSPACE)), 120);
    EXPECT_GT(std::abs(lum(text) - lum(ColorFromIndex(SYSCLR_HILITEBACKGROUND))), 60);
    QApplication::setPalette(saved);
    // With the old palette back, black must be plain black again, so no colour from the dark
    // palette may be kept.
    EXPECT_EQ(ColorFromIndex(CLR_BLACK), QColor(Qt::black));
}

} // namespace
