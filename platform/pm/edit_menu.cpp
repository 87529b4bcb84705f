// SPDX-License-Identifier: GPL-3.0-or-later
// The context menu of an entry field: the usual editing commands with the
// layer's texts and the host's names for their shortcut keys.

#include "platform/pm/layer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace numora::pm {

namespace {

// Builds and runs a popup menu from a constant table. Each row pairs a text and a shortcut with a
// function that decides whether the command applies and one that carries it out. ShowEditMenu asks
// the first once, while it builds the menu, and calls the second only when the item is chosen.
bool Writable(const QLineEdit& e) {
    return !e.isReadOnly();
}
bool CanCopy(const QLineEdit& e) {
    // A field that masks its text offers neither Copy nor Cut, as both depend on this test. Delete
    // needs only a selection, because it puts nothing on the clipboard.
    return e.hasSelectedText() && e.echoMode() == QLineEdit::Normal;
}
bool CanPaste(const QLineEdit& e) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return Writable(e) && clipboard && !clipboard->text().isEmpty();
}

struct EditCommand {
    WindowText text;
    QKeySequence::StandardKey key; // UnknownKey: none shown
    bool separatorBefore;
    // Plain function pointers: only lambdas without captures convert to them, so a command gets
    // its field as the argument.
    void (*run)(QLineEdit&);
    bool (*enabled)(const QLineEdit&);
};

// Top to bottom.
constexpr EditCommand EditCommands[] = {
    {WindowText::EditUndo, QKeySequence::Undo, false, [](QLineEdit& e) { e.undo(); },
     [](const QLineEdit& e) { return Writable(e) && e.isUndoAvailable(); }},
    {WindowText::EditRedo, QKeySequence::Redo, false, [](QLineEdit& e) { e.redo(); },
     [](const QLineEdit& e) { return Writable(e) && e.isRedoAvailable(); }},
    {WindowText::EditCut, QKeySequence::Cut, true, [](QLineEdit& e) { e.cut(); },
     [](const QLineEdit& e) { return Writable(e) && CanCopy(e); }},
    {WindowText::EditCopy, QKeySequence::Copy, false, [](QLineEdit& e) { e.copy(); }, CanCopy},
    {WindowText::EditPaste, QKeySequence::Paste, false, [](QLineEdit& e) { e.paste(); }, CanPaste},
    {WindowText::EditDelete, QKeySequence::UnknownKey, false, [](QLineEdit& e) { e.del(); },
     [](const QLineEdit& e) { return Writable(e) && e.hasSelectedText(); }},
    {WindowText::EditSelectAll, QKeySequence::SelectAll, true, [](QLineEdit& e) { e.selectAll(); },
     [](const QLineEdit& e) { return !e.text().isEmpty(); }},
};
static_assert(std::size(EditCommands) == 7);

} // namespace

void ShowEditMenu(QLineEdit& field, const QPoint& globalPos) {
    // The owner may destroy the field while the menu is open.
    QMenu menu;
    QPointer<QLineEdit> alive(&field);
    for (const EditCommand& c : EditCommands) {
        if (c.separatorBefore) menu.addSeparator();
        QString text = HostLayerText(c.text);
        if (c.key != QKeySequence::UnknownKey) {
            const QString key = QKeySequence(c.key).toString(QKeySequence::NativeText);
            // QMenu shows what follows the tab as the shortcut column. This is display only; the
            // action gets no shortcut of its own.
            if (!key.isEmpty()) text += QLatin1Char('\t') + key;
        }
        QAction* action = menu.addAction(text);
        action->setEnabled(c.enabled(field));
        auto run = c.run;
        QObject::connect(action, &QAction::triggered, &menu, [alive, run] {
            if (alive) run(*alive);
        });
    }
    // Stays in force until exec returns, which is when the menu closes. `field` may be gone by
    // then, so nothing after exec may use it.
    ModalScope scope;
    menu.exec(globalPos);
}

} // namespace numora::pm
