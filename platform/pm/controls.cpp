// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pm/controls.h"

#include "platform/pm/canvas.h"
#include "platform/pm/layer.h"

#include <QKeyEvent>

#include <algorithm>

namespace numora::pm {

// Carries host key events to a control's window and moves the focus among its siblings. ForwardKey
// sends WM_CHAR once TranslateKey accepts the event; otherwise it sends nothing. The direction
// that IsTabKey reports is the one MoveToTabStop takes.
void ForwardKey(HWND hwnd, QKeyEvent* event, bool release) {
    KeyMessage key;
    if (!TranslateKey(event->key(), event->modifiers(), event->text(), release,
                      event->isAutoRepeat(), event->nativeScanCode(), key))
        return;
    UseLatinMnemonic(hwnd, *event, key);
    SendFromHost(hwnd, WM_CHAR, KeyMp1(key), KeyMp2(key));
}

bool IsTabKey(const QKeyEvent* event, bool& forward) {
    // The keypad flag is masked out, so Tab still counts with it set, while Ctrl+Tab fails both
    // tests and leaves `forward` untouched.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
        forward = true;
        return true;
    }
    if (event->key() == Qt::Key_Backtab && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        forward = false;
        return true;
    }
    return false;
}

bool MoveToTabStop(HWND from, bool forward) {
    Window* w = FromHandle(from);
    if (!w || !w->parent) return false;
    const std::vector<Window*>& siblings = w->parent->children;
    auto here = std::find(siblings.begin(), siblings.end(), w);
    if (here == siblings.end()) return false;
    const std::size_t n = siblings.size();
    const std::size_t start = static_cast<std::size_t>(here - siblings.begin());
    // Siblings in creation order, which is the order of the bottom-up z-order.
    for (std::size_t step = 1; step < n; ++step) {
        // Adding n before subtracting keeps the unsigned index from wrapping: with n = 4 and start
        // = 0, step 1 backwards gives 3. Steps end at n - 1, so `from` itself is not tried.
        std::size_t i = forward ? (start + step) % n : (start + n - step) % n;
        Window* c = siblings[i];
        if ((c->style & WS_TABSTOP) && c->widget && WinIsWindowVisible(c->hwnd) &&
            WinIsWindowEnabled(c->hwnd))
            return WinSetFocus(HWND_DESKTOP, c->hwnd) != FALSE;
    }
    return false;
}

} // namespace numora::pm
