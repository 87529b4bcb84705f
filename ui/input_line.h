// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input line: the combination box the expression is typed into, the
// expression it holds with its value, and the history of used expressions
// (ui/history.h), whose newest entries its list shows and which Up and Down
// walk.

#include <string>

#include "engine/evaluator.h"
#include "engine/short_string.h"
#include "l10n/message_file.h"
#include "platform/pm/pm.h"
#include "ui/history.h"

class InputLine {
  public:
    // historyFile: the history shared with numora-cli; empty: none.
    explicit InputLine(const std::string& historyFile) : history_(historyFile) {}

    // Creates the box (id IdInputLine) in the client and fills its list from
    // the history file.
    void Create(HWND client, USHORT id);
    HWND Handle() const { return hwnd_; }

    // The box's text changed: the expression is read and evaluated.
    void Evaluate(const LanguageSettings& language);
    const ShortString& Expression() const { return expression_; }
    const EvaluateResult& Result() const { return result_; } // of Expression()
    // What the box shows, all 255 characters.
    std::string Text() const;

    // The expression shown is used (Enter, a copy, the list opening): it
    // becomes the newest entry. True when the list grew by a line.
    [[nodiscard]] bool Use();
    // Up (older) and Down (newer).
    void Step(bool older);
    // Entries the list shows.
    int ListEntries() const { return listEntries_; }

  private:
    // True when the number of entries changed.
    bool ShowHistoryInList();

    HWND hwnd_ = nullptr;
    ShortString expression_;
    EvaluateResult result_;
    InputHistory history_;
    int listEntries_ = 0;
};
