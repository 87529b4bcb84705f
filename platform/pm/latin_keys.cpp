// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+letter in any keyboard layout. With a layout whose letters are not Latin
// (Russian, Greek ...) the key that carries H on a Latin layout types another
// letter; when that letter is none of the window's button mnemonics, the window
// sees the key's Latin letter instead, as desktop programs do. A Latin layout
// types the Latin letter itself, so nothing changes there.

#include "engine/case_map.h"
#include "platform/os/codepage.h"
#include "platform/pm/canvas.h"
#include "platform/pm/layer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace numora::pm {

namespace {

char UpperCase(char c) {
    char upper = c;
    return DosMapCase(1, nullptr, &upper) == 0 ? upper : c;
}

bool IsLatinLetterOrDigit(unsigned c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether ch is the mnemonic letter ("~" before it) of a button in w's frame.
bool IsButtonMnemonic(const Window& w, char ch) {
    const Window* top = FrameOf(const_cast<Window*>(&w));
    if (!top) top = &w;
    const char wanted = UpperCase(ch);
    std::vector<const Window*> pending{top};
    while (!pending.empty()) {
        const Window* x = pending.back();
        pending.pop_back();
        if (x->cls && x->cls->name == WC_BUTTON) {
            const std::size_t tilde = x->text.find('~');
            if (tilde != std::string::npos && tilde + 1 < x->text.size() &&
                UpperCase(x->text[tilde + 1]) == wanted)
                return true;
        }
        for (const Window* c : x->children)
            pending.push_back(c);
    }
    return false;
}

// The Latin letter or digit that the key (an X key code) carries in one of the
// keyboard's layouts, lower case; 0 when none does or the host is no X server.
char LatinCharOfKey(quint32 keycode) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || keycode < 8 || keycode > 255) return 0;
    const auto cookie =
        xcb_get_keyboard_mapping(connection, static_cast<xcb_keycode_t>(keycode), 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int n = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    // Layouts in order, each with its plain and shifted symbol; Latin keysyms are ASCII.
    for (int i = 0; i < n; ++i)
        if (IsLatinLetterOrDigit(syms[i]))
            return static_cast<char>(Engine::AsciiLowCaseCode(syms[i]));
    return 0;
}

} // namespace

void UseLatinMnemonic(HWND hwnd, const QKeyEvent& event, KeyMessage& key) {
    if (!(key.fs & KC_ALT) || (key.fs & KC_VIRTUALKEY) || (key.fs & KC_CTRL)) return;
    if (IsLatinLetterOrDigit(key.ch)) return; // a Latin layout: the letter is the key's own
    const Window* w = FromHandle(hwnd);
    if (!w || IsButtonMnemonic(*w, static_cast<char>(key.ch))) return;
    const char latin = LatinCharOfKey(event.nativeScanCode());
    if (!latin) return;
    key.ch = static_cast<USHORT>(
        (event.modifiers() & Qt::ShiftModifier) && latin >= 'a' && latin <= 'z' ? latin - 'a' + 'A'
                                                                                : latin);
}

} // namespace numora::pm
