// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's entry and exit: start-up in its fixed order, the message loop,
// shut-down, and the one top-level error box.

#include <string>
#include <string_view>

#include "shell/application.h"

class MainWindow;

// The calculator's application: the framework's connection to the window
// system (its constructor, which throws NoMessageQueue without a display), the
// start-up work and the ownership of the main window.
class NumoraApplication : public Application {
  public:
    NumoraApplication();
    ~NumoraApplication() override; // the main window first, then the queue

    // Works out the start-up values (an empty exeDir: the running executable's
    // folder and name), finds the language, raising "Language directory not
    // found", loads the messages, then builds, lays out and shows the window,
    // with expression (UTF-8) in its input line when there is one.
    void OpenMainWindow(const std::string& exeDir, const std::string& exeName,
                        const char* firstArgument, std::string_view expression = {});
    // Destroys the window, which saves the settings.
    void CloseMainWindow();
    // The open main window, or null.
    ::MainWindow* Window() const;
};

// The whole program (its arguments: app/window_arguments.h); answers the process exit code:
// ExitNoMessageQueue with a line on standard error when there is no display, else ExitNormal.
int NumoraMain(int argc, char** argv);

// The same with the executable's folder (ending in "/") and name given, as a
// test gives them; empty: those of the running executable.
int RunNumora(const std::string& exeDir, const std::string& exeName, const char* firstArgument,
              std::string_view expression = {});

inline constexpr int ExitNormal = 0;
// Exit code of a process that obtained no message queue (no display).
inline constexpr int ExitNoMessageQueue = 254;
