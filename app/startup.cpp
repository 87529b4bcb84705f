// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down of the calculator, in their fixed order, and the one
// handler for every error that escapes them or the message loop.

#include "app/startup.h"

#include "app/font_engine.h"
#include "app/window_arguments.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "l10n/window_texts.h"
#include "platform/os/codepage.h"
#include "platform/os/history_file.h"
#include "platform/pm/layer_texts.h"
#include "platform/pm/pm.h"
#include "ui/main_window.h"

namespace {

constexpr std::size_t BoxTextLimit = 255;

void ReportBadMessageLine(std::string_view text) {
    std::string box(text);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, box.c_str(), BoxTitle, 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
}

[[noreturn]] void ErrorBox(const char* what) {
    std::string text = what && what[0] ? what : LayerText(WindowText::UnexpectedError);
    if (text.size() > BoxTextLimit) text.resize(BoxTextLimit);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), BoxTitle, 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE | MB_APPLMODAL);
    std::fflush(nullptr);
    std::_Exit(ExitNormal); // nothing else runs after the box
}

// One for the whole run, in static storage: it is still there, with its queue,
// when the error box shows.
std::optional<NumoraApplication> App;

} // namespace

NumoraApplication::NumoraApplication() = default;

NumoraApplication::~NumoraApplication() {
    CloseMainWindow();
}

void NumoraApplication::OpenMainWindow(const std::string& exeDir, const std::string& exeName,
                                       const char* firstArgument, std::string_view expression) {
    StartupValues startup{exeDir,         exeName,       {}, {}, {}, ScreenWidth(),
                          ScreenHeight(), HistoryPath(), {}};
    // Unknown, both stay empty: the language lookup below then fails and says so.
    if (startup.exeDir.empty()) (void)QueryExeDirAndName(startup.exeDir, startup.exeName);
    // The language decides the code page before any text is read or shown;
    // its folder is read once for every file looked up in it.
    startup.folders = ListLanguageFolders(startup.exeDir);
    LanguageChoice choice = ChooseLanguage(startup.folders, ReadLocaleVariables());
    (void)SetProcessCodePage(choice.codePage);
    if (!choice.found) throw std::runtime_error(std::string(LanguageDirNotFound));
    startup.languageCode = std::move(choice.code);
    startup.languageDir = std::move(choice.dir);
    startup.language = LoadMessageFile(startup.languageDir, firstArgument, ReportBadMessageLine);
    // The window's own texts, found the same way; English when no folder has them.
    std::string windowTextDir;
    if (FindLanguageDir(startup.folders, startup.languageCode, WindowTextFileName, windowTextDir))
        SetLayerTexts(LoadWindowTexts(windowTextDir, startup.language.reportFileErrors
                                                         ? ReportBadMessageLine
                                                         : MessageReport()),
                      LanguageCodeOf(windowTextDir));
    else
        SetLayerTexts(EnglishWindowTexts(), {});

    // Class name and title are both the catalogue's title (a copy: startup moves).
    const ShortString title = startup.language.Text(MessageKey::Title);
    auto window = NewWindowObject<::MainWindow>(title.c_str(), title.c_str(), MainFrameFlags,
                                                std::move(startup));
    window->CreateControls();
    // Set as typed text is: the rows show its value at once.
    if (!expression.empty())
        WinSetWindowText(WinWindowFromID(window->Client(), IdInputLine),
                         Utf8ToCodePage(expression).c_str());
    mainWindow = std::move(window);
}

void NumoraApplication::CloseMainWindow() {
    mainWindow.reset();
}

::MainWindow* NumoraApplication::Window() const {
    return static_cast<::MainWindow*>(mainWindow.get());
}

int RunNumora(const std::string& exeDir, const std::string& exeName, const char* firstArgument,
              std::string_view expression) {
    FontEngine fontEngine;
    try {
        App.emplace();
        App->OpenMainWindow(exeDir, exeName, firstArgument, expression);
        App->Run();
        App.reset();
    } catch (const NoMessageQueue&) {
        // Nothing can show a box: the terminal is the only place to say why.
        std::fputs("numora: cannot open the display (is DISPLAY or WAYLAND_DISPLAY set?)\n",
                   stderr);
        return ExitNoMessageQueue;
    } catch (const std::exception& e) {
        ErrorBox(e.what());
    } catch (...) {
        ErrorBox(nullptr);
    }
    return ExitNormal;
}

int NumoraMain(int argc, char** argv) {
    const WindowArguments args = ParseWindowArguments(argc, argv);
    return RunNumora({}, {}, args.firstArgument, args.expression);
}
