// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinates: the layer's y-up rectangles against the host's y-down geometry, positions and
// the frame's track limits.

#include "pm_test_support.h"

#include "platform/pm/layer.h"
#include "platform/pm/window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <optional>

#include <gtest/gtest.h>

using namespace pmtest;
using namespace numora::pm;

namespace {

constexpr ULONG MainFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                            FCF_DLGBORDER | FCF_TASKLIST | FCF_NOBYTEALIGN;

struct Conversion {
    LONG height;
    POINTL layer;
    QPoint host;
};

TEST(Coordinates, PointsAndRectanglesTurnOverTheHeight) {
    const Conversion cases[] = {
        {100, {0, 0}, {0, 99}}, // bottom-left pixel
        {100, {0, 99}, {0, 0}}, // top-left pixel
        {100, {7, 40}, {7, 59}},
        {1, {0, 0}, {0, 0}},
    };
    for (const Conversion& c : cases) {
        Window w;
        w.cx = 50;
        w.cy = c.height;
        EXPECT_EQ(ToHost(w, c.layer), c.host);
        POINTL back = FromHost(w, c.host);
        EXPECT_EQ(back.x, c.layer.x);
        EXPECT_EQ(back.y, c.layer.y);
    }
    Window w;
    w.cx = 200;
    w.cy = 100;
    // Left and bottom edges included, right and top edges excluded.
    EXPECT_EQ(ToHost(w, RECTL{10, 0, 30, 20}), QRect(10, 80, 20, 20));
    RECTL r = FromHost(w, QRect(10, 80, 20, 20));
    EXPECT_EQ(r.xLeft, 10);
    EXPECT_EQ(r.yBottom, 0);
    EXPECT_EQ(r.xRight, 30);
    EXPECT_EQ(r.yTop, 20);
}

TEST(Coordinates, ChildWidgetsStandFromTheParentsBottom) {
    RegisterRecordingClass("GeoWindow");
    HWND parent = WinCreateWindow(HWND_DESKTOP, "GeoWindow", "", 0, 0, 0, 300, 200, nullptr,
                                  HWND_TOP, 1, nullptr, nullptr);
    HWND child = WinCreateWindow(parent, "GeoWindow", "", WS_VISIBLE, 10, 20, 50, 30, parent,
                                 HWND_TOP, 2, nullptr, nullptr);
    EXPECT_EQ(FromHandle(child)->widget->geometry(), QRect(10, 150, 50, 30));
    // A taller parent keeps the child at the same distance from its bottom.
    WinSetWindowPos(parent, nullptr, 0, 0, 300, 400, SWP_SIZE);
    EXPECT_EQ(FromHandle(child)->widget->geometry(), QRect(10, 350, 50, 30));
    SWP swp{};
    WinQueryWindowPos(child, &swp);
    EXPECT_EQ(swp.x, 10);
    EXPECT_EQ(swp.y, 20);
    EXPECT_EQ(swp.cx, 50);
    EXPECT_EQ(swp.cy, 30);
    EXPECT_TRUE(swp.fl & SWP_SHOW);
    POINTL p{0, 0};
    WinMapWindowPoints(child, parent, &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    WinDestroyWindow(parent);
}

PFNWP FrameRecorded = nullptr;
MRESULT RecordFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Log().push_back(Record{hwnd, msg, mp1, mp2});
    return FrameRecorded(hwnd, msg, mp1, mp2);
}

TEST(Coordinates, FramePositionIsItsLowerLeftCornerOnTheScreen) {
    RegisterRecordingClass("GeoClient");
    ULONG flags = MainFlags;
    HWND client = nullptr;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "GeoClient", "t", 0, nullptr, 1, &client);
    const LONG screenH = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_GT(screenH, 300);
    FrameRecorded = WinSubclassWindow(frame, RecordFrame);
    Log().clear();
    WinSetWindowPos(frame, nullptr, 40, 100, 400, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    QWidget* host = FromHandle(frame)->widget;
    EXPECT_EQ(host->geometry(), QRect(40, screenH - 300, 400, 200));
    // The frame hears of its size and move; the client learns its size inside the border.
    EXPECT_EQ(Messages(frame, {WM_SIZE, WM_MOVE}), (std::vector<ULONG>{WM_SIZE, WM_MOVE}));
    SWP c{};
    WinQueryWindowPos(client, &c);
    const LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG t = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    EXPECT_EQ(c.x, b);
    EXPECT_EQ(c.y, b);
    EXPECT_EQ(c.cx, 400 - 2 * b);
    EXPECT_EQ(c.cy, 200 - 2 * b - t);
    bool clientSized = false;
    for (const Record& r : Log())
        if (r.hwnd == client && r.msg == WM_SIZE)
            clientSized = SHORT1FROMMP(r.mp2) == c.cx && SHORT2FROMMP(r.mp2) == c.cy;
    EXPECT_TRUE(clientSized);
    WinDestroyWindow(frame);
}

// A frame subclass as the calculator has one: the height is fixed, the width is free.
LONG FixedHeight = 150;
PFNWP FrameBefore = nullptr;
MRESULT FixHeight(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYTRACKINFO) {
        FrameBefore(hwnd, msg, mp1, mp2);
        auto* ti = static_cast<PTRACKINFO>(mp2);
        ti->ptlMinTrackSize.y = FixedHeight;
        ti->ptlMaxTrackSize.y = FixedHeight;
        return MRFROMLONG(TRUE);
    }
    return FrameBefore(hwnd, msg, mp1, mp2);
}

TEST(TrackLimits, SubclassAnswerBecomesTheHostLimits) {
    RegisterRecordingClass("TrackClient");
    ULONG flags = MainFlags;
    HWND client = nullptr;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TrackClient", "t", 0, nullptr, 1, &client);
    FrameBefore = WinSubclassWindow(frame, FixHeight);
    FixedHeight = 150;
    WinSetWindowPos(frame, nullptr, 0, 0, 300, 150, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    QWidget* host = FromHandle(frame)->widget;
    EXPECT_EQ(host->minimumHeight(), 150);
    EXPECT_EQ(host->maximumHeight(), 150);
    EXPECT_LT(host->minimumWidth(), 300);
    EXPECT_GT(host->maximumWidth(), 1000);
    // The program moves to a new height (a font change): the limits follow.
    FixedHeight = 180;
    WinSetWindowPos(frame, nullptr, 0, 0, 300, 180, SWP_SIZE);
    EXPECT_EQ(host->geometry().height(), 180);
    EXPECT_EQ(host->minimumHeight(), 180);
    EXPECT_EQ(host->maximumHeight(), 180);
    // A host resize of the width reaches the frame.
    host->resize(420, 180);
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(swp.cx, 420);
    EXPECT_EQ(swp.cy, 180);
    WinDestroyWindow(frame);
}

// Wayland: the compositor places the window and reports sizes but no position. The layer keeps
// the position the program gave (which the program stores in its settings), takes the host's
// size, and sends no WM_MOVE for the host's idea of where the window is.
TEST(Frame, HostWithoutPositionsKeepsTheLayersPositionAndTakesItsSize) {
    RegisterRecordingClass("PlacedClient");
    struct Case {
        std::optional<bool> reports;
        QRect hostAfter;   // the host's geometry after the program's request
        LONG x, y, cx, cy; // what WinQueryWindowPos answers then
        bool moved;        // whether WM_MOVE reached the frame
    };
    const LONG screenH = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const Case cases[] = {
        // A compositor that put the window at its own place and widened it.
        {false, QRect(0, 0, 460, 200), 40, 100, 460, 200, false},
        // Just a report of the position, as Qt gives one under Wayland.
        {false, QRect(0, 0, 400, 200), 40, 100, 400, 200, false},
        // X11 (the host as it is here): a host move is the window's move.
        {std::nullopt, QRect(10, screenH - 220, 400, 200), 10, 20, 400, 200, true},
    };
    for (const Case& c : cases) {
        OverrideHostReportsTopLevelPositions(c.reports);
        ULONG flags = MainFlags;
        HWND client = nullptr;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PlacedClient", "t", 0, nullptr, 1,
                                        &client);
        FrameRecorded = WinSubclassWindow(frame, RecordFrame);
        WinSetWindowPos(frame, nullptr, 40, 100, 400, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        Log().clear();
        FromHandle(frame)->widget->setGeometry(c.hostAfter);
        SWP swp{};
        WinQueryWindowPos(frame, &swp);
        EXPECT_EQ(swp.x, c.x) << c.hostAfter.x();
        EXPECT_EQ(swp.y, c.y) << c.hostAfter.x();
        EXPECT_EQ(swp.cx, c.cx);
        EXPECT_EQ(swp.cy, c.cy);
        EXPECT_EQ(!Messages(frame, {WM_MOVE}).empty(), c.moved);
        WinDestroyWindow(frame);
    }
    OverrideHostReportsTopLevelPositions(std::nullopt);
}

// The system menu's Move with the arrow keys moves the window where the host lets the layer
// place it; elsewhere the item is disabled, the command starts nothing, and the position stays
// the program's.
TEST(Frame, KeyboardMoveOnlyWhereTheHostTakesPositions) {
    RegisterRecordingClass("KeyMoveClient");
    for (std::optional<bool> reports : {std::optional<bool>(false), std::optional<bool>()}) {
        OverrideHostReportsTopLevelPositions(reports);
        ULONG flags = MainFlags;
        HWND client = nullptr;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "KeyMoveClient", "t", 0, nullptr,
                                        1, &client);
        WinSetWindowPos(frame, nullptr, 40, 100, 400, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        // The item as the menu shows it when it opens.
        HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
        MENUITEM top{};
        WinSendMsg(sysmenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), &top);
        ASSERT_NE(top.hwndSubMenu, nullptr);
        WinSendMsg(frame, WM_INITMENU, MPFROMSHORT(SC_SYSMENU), top.hwndSubMenu);
        const USHORT attr =
            SHORT1FROMMR(WinSendMsg(top.hwndSubMenu, MM_QUERYITEMATTR, MPFROM2SHORT(SC_MOVE, TRUE),
                                    MPFROMSHORT(MIA_DISABLED)));
        EXPECT_EQ(attr == MIA_DISABLED, reports.has_value());
        WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        QWidget* host = FromHandle(frame)->widget;
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(host, &press);
        }
        SWP swp{};
        WinQueryWindowPos(frame, &swp);
        EXPECT_EQ(swp.x, reports ? 40 : 48);
        EXPECT_EQ(swp.y, 100);
        WinDestroyWindow(frame);
    }
    OverrideHostReportsTopLevelPositions(std::nullopt);
}

TEST(Frame, MinimiseIsReportedInThePositionRecord) {
    RegisterRecordingClass("MinClient");
    ULONG flags = MainFlags;
    HWND client = nullptr;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "MinClient", "t", 0, nullptr, 1, &client);
    WinSetWindowPos(frame, nullptr, 0, 0, 300, 150, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    WinSetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_MINIMIZE);
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
    Log().clear();
    WinSetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_RESTORE);
    WinQueryWindowPos(frame, &swp);
    EXPECT_FALSE(swp.fl & SWP_MINIMIZE);
    WinDestroyWindow(frame);
}

} // namespace
