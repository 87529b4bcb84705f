// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the window layer shows on its own behalf: the system menu, the
// message-box buttons, the font dialog's title, the help window, the input
// line's context menu, the names a screen reader announces for the frame's
// buttons, and the About box's maker line. English is built in; a language
// folder's "window.msg" (the format of l10n/key_file.h, found by the same
// lookup as "numora.msg") replaces any of them.
//
// Start-up hands the loaded texts to the layer (platform/pm/layer_texts.h):
//     std::string dir;
//     if (FindLanguageDir(exeDir, lang, WindowTextFileName, dir))
//         SetLayerTexts(LoadWindowTexts(dir, report), LanguageCodeOf(dir));

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "l10n/key_file.h"
#include "platform/pm/layer_text_table.h"

inline constexpr std::string_view WindowTextFileName = "window.msg";

// The keys alone, for the file reader.
inline constexpr std::array<std::string_view, WindowTextCount> WindowTextKeys = KeysOf(WindowTexts);

// The built-in English texts.
WindowTextSet EnglishWindowTexts();

// English, then whatever languageDir + "window.msg" sets (languageDir ends in
// "/"); never fails. Each bad line's "Error in Language file, line N" goes to
// report when it is set.
WindowTextSet LoadWindowTexts(const std::string& languageDir,
                              const std::function<void(std::string_view text)>& report = {});
