// SPDX-License-Identifier: GPL-3.0-or-later
// The window-object framework: binding at WM_CREATE, the order of construction, the loop and
// the exit code without a display.

#include "shell/application.h"
#include "shell/window_object.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::vector<std::string> Events;

class TestWindow : public WindowObject {
  public:
    using WindowObject::WindowObject;
    ~TestWindow() override { Events.push_back("destructor"); }
    MRESULT HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override {
        if (msg == WM_CREATE) {
            Events.push_back("WM_CREATE");
            createdClient = hwnd;
        }
        if (msg == WM_CLOSE) Events.push_back("WM_CLOSE");
        if (msg == WM_USER) Events.push_back("WM_USER " + std::to_string(LONGFROMMP(mp1)));
        if (msg == WM_USER + 1) return MRFROMLONG(42);
        return WindowObject::HandleMessage(hwnd, msg, mp1, mp2);
    }
    void SetupWindow() override {
        Events.push_back("SetupWindow");
        framesAtSetup = Frame();
    }
    HWND createdClient = nullptr;
    HWND framesAtSetup = nullptr;
};

constexpr ULONG Flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON;

TEST(Framework, CreationBindsTheClientAtWmCreateAndThenSetsUp) {
    Application app;
    Events.clear();
    auto window = NewWindowObject<TestWindow>("Numora", "NumoraTest", Flags);
    EXPECT_EQ(Events, (std::vector<std::string>{"WM_CREATE", "SetupWindow"}));
    EXPECT_EQ(CreatingWindow, window.get()); // not cleared
    EXPECT_EQ(window->createdClient, window->Client());
    EXPECT_EQ(window->framesAtSetup, window->Frame());
    EXPECT_EQ(WinWindowFromID(window->Frame(), FID_CLIENT), window->Client());
    EXPECT_EQ(WinQueryWindowPtr(window->Client(), 0), window.get());
    EXPECT_FALSE(WinIsWindowVisible(window->Frame())); // created invisible
    EXPECT_EQ(LONGFROMMR(WinSendMsg(window->Client(), WM_USER + 1, nullptr, nullptr)), 42u);
    EXPECT_EQ(app.ScreenWidth(), WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_EQ(app.ScreenHeight(), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    EXPECT_GT(app.ScreenWidth(), 0);

    HWND frame = window->Frame();
    Events.clear();
    app.mainWindow = std::move(window);
    app.mainWindow.reset();
    EXPECT_EQ(Events, (std::vector<std::string>{"destructor"}));
    EXPECT_FALSE(WinIsWindow(AnchorBlock(), frame));
}

// A client class whose procedure lets a message through before WM_CREATE, as a window system
// may: it must get the default processing and never reach the object.
MRESULT EarlyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        MRESULT early = ObjectWindowProc(hwnd, WM_USER + 1, nullptr, nullptr);
        Events.push_back("early answer " + std::to_string(LONGFROMMR(early)));
    }
    return ObjectWindowProc(hwnd, msg, mp1, mp2);
}

TEST(Framework, MessagesBeforeWmCreateGetDefaultProcessing) {
    Application app;
    TestWindow object("t", "EarlyClass", 0);
    CreatingWindow = &object;
    WinRegisterClass(AnchorBlock(), "EarlyClass", EarlyProc, CS_SIZEREDRAW, sizeof(void*));
    Events.clear();
    HWND client = nullptr;
    ULONG flags = Flags;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "EarlyClass", "t", 0, nullptr, 11000, &client);
    EXPECT_EQ(Events, (std::vector<std::string>{"early answer 0", "WM_CREATE"}));
    WinDestroyWindow(frame);
}

TEST(Framework, RunDispatchesUntilQuitAndNotBeyond) {
    Application app;
    auto window = NewWindowObject<TestWindow>("Numora", "NumoraRun", Flags);
    HWND client = window->Client();
    Events.clear();
    WinPostMsg(client, WM_USER, MPFROMLONG(1), nullptr);
    WinPostMsg(client, WM_USER, MPFROMLONG(2), nullptr);
    WinPostMsg(client, WM_QUIT, nullptr, nullptr);
    WinPostMsg(client, WM_USER, MPFROMLONG(3), nullptr);
    app.Run();
    EXPECT_EQ(Events, (std::vector<std::string>{"WM_USER 1", "WM_USER 2"}));
    app.mainWindow = std::move(window);
}

TEST(Framework, CloseOfTheFrameEndsRun) {
    Application app;
    auto window = NewWindowObject<TestWindow>("Numora", "NumoraClose", Flags);
    Events.clear();
    WinPostMsg(window->Frame(), WM_CLOSE, nullptr, nullptr);
    app.Run(); // returns: the client's default processing of the close posts WM_QUIT
    EXPECT_EQ(Events, (std::vector<std::string>{"WM_CLOSE"}));
    EXPECT_TRUE(WinIsWindow(AnchorBlock(), window->Frame())); // closing is the program's to do
    app.mainWindow = std::move(window);
}

// Sets an environment variable for one scope; null unsets it.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Framework, NoDisplayThrowsNoMessageQueueAndLeavesNothingBehind) {
    {
        ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_THROW(Application app, NoMessageQueue);
    }
    // The anchor block was released: the next application connects.
    Application app;
    EXPECT_NE(MessageQueue(), nullptr);
}

// A display that is named but where no X server listens: the queue is refused at once, with
// or without QT_QPA_PLATFORM naming the X11 plugin.
TEST(Framework, DisplayWithoutAServerThrowsNoMessageQueue) {
    int number = 4097;
    char socket[64], display[16];
    for (;; ++number) {
        std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", number);
        if (access(socket, F_OK) != 0) break;
    }
    std::snprintf(display, sizeof display, ":%d", number);
    for (const char* platform : {"xcb", ""}) {
        ScopedEnv qpa("QT_QPA_PLATFORM", platform);
        ScopedEnv x("DISPLAY", display);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_THROW(Application app, NoMessageQueue) << platform;
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
