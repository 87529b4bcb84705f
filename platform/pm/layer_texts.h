// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numora window layer: the texts it shows on its own behalf (system menu,
// message-box buttons, dialog titles, the input line's context menu, the names
// a screen reader announces), and the language of the host's own dialogs.
// English until the program hands over a language's texts; windows, menus and
// boxes made afterwards show the new ones. No host types here: the program
// above the layer includes this header.

#include <string>
#include <string_view>

#include "platform/pm/layer_text_table.h"

// Code-page texts indexed by WindowText, and the language code they belong to
// ("de", "ru_RU"; "en" or empty for none). The host's own dialogs and context
// menus then use its translations for that language, where it has them.
void SetLayerTexts(const WindowTextSet& texts, std::string_view language);

// The current text (code page; "~" marks a mnemonic where the row says so).
const std::string& LayerText(WindowText id);
