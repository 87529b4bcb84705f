// SPDX-License-Identifier: GPL-3.0-or-later
// Menus (WC_MENU): a list of items in the layer, shown by a host menu when opened.
//
// A frame's system menu is a menu shown as the title-bar button; its one item (position 0)
// carries the pull-down. Choosing an item posts WM_COMMAND (WM_SYSCOMMAND for MIS_SYSCOMMAND,
// WM_HELP for MIS_HELP) to the owner of the top menu; a frame hands commands on to its client.

#include "platform/pm/control_classes.h"
#include "platform/pm/frame.h"
#include "platform/pm/layer.h"
#include "platform/pm/menu_item.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>

namespace numora::pm {
namespace {

// Keeps the entries of a menu in a MenuState attached to its layer window, edits and reports them
// in answer to MM_ messages, and builds a QMenu from them just for the time the menu is open.
// CreateMenu has to attach the state first, since MenuProc passes messages for a window without it
// to the default procedure. MM_STARTMENUMODE leads to Open, which informs the owner, fills the
// host menu, runs it modally and posts the chosen command once the menu is gone. Submenus are menu
// windows of their own, reached through hwndSubMenu, and searching, building and destroying follow
// these handles.
struct Item {
    MENUITEM item{};
    // A copy of the sender's text, with the "~" still in it; Build converts it for the host when
    // the menu opens.
    std::string text;
};

struct MenuState : ControlState {
    // The index in this vector is the item's position. The iPosition stored in an item dates from
    // its insertion and is not renumbered when others come or go.
    std::vector<Item> items;
};

// Null for a handle without a window and for a window whose state is not a menu's, so callers test
// this one result.
MenuState* StateOf(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? dynamic_cast<MenuState*>(w->state.get()) : nullptr;
}

// The menu holding the item (this one, or with includeSubmenus one of its submenus) and the
// item's position there.
MenuState* FindItem(HWND menu, USHORT id, bool includeSubmenus, size_t& position,
                    HWND* holder = nullptr, int depth = 0) {
    MenuState* s = StateOf(menu);
    // The depth limit ends the search even if submenu handles form a ring.
    if (!s || depth > 16) return nullptr;
    // The menu's own items are searched before any submenu, so an id used on both levels resolves
    // to the upper one. The position and holder are written only on success.
    for (size_t i = 0; i < s->items.size(); ++i) {
        if (s->items[i].item.id == id) {
            position = i;
            if (holder) *holder = menu;
            return s;
        }
    }
    if (!includeSubmenus) return nullptr;
    for (const Item& it : s->items)
        if ((it.item.afStyle & MIS_SUBMENU) && it.item.hwndSubMenu)
            if (MenuState* found =
                    FindItem(it.item.hwndSubMenu, id, true, position, holder, depth + 1))
                return found;
    return nullptr;
}

// Carries the user's choice out of the host menu. The triggered handler fills it while the menu
// runs, and Open reads it after the QMenu is destroyed.
struct Choice {
    HWND menu = nullptr;
    MENUITEM item{};
    bool chosen = false;
};

// Adds the items to the host menu in order, calling itself for submenus. The actions keep a
// reference to choice, so it must outlive the QMenu.
void Build(QMenu& qmenu, HWND menu, Choice& choice, int depth = 0) {
    MenuState* s = StateOf(menu);
    if (!s || depth > 16) return;
    for (const Item& it : s->items) {
        const MENUITEM& mi = it.item;
        if (mi.afStyle & MIS_SEPARATOR) {
            qmenu.addSeparator();
            continue;
        }
        // An item marked as a submenu but without a handle falls through and becomes a plain
        // entry.
        if ((mi.afStyle & MIS_SUBMENU) && mi.hwndSubMenu) {
            QMenu* sub = qmenu.addMenu(HostMnemonicText(it.text));
            sub->setEnabled(!(mi.afAttribute & MIA_DISABLED));
            Build(*sub, mi.hwndSubMenu, choice, depth + 1);
            continue;
        }
        QAction* action = qmenu.addAction(HostMnemonicText(it.text));
        // A static item is shown but cannot be chosen, just like a disabled one.
        action->setEnabled(!(mi.afAttribute & MIA_DISABLED) && !(mi.afStyle & MIS_STATIC));
        if (mi.afAttribute & MIA_CHECKED) {
            // Qt ignores setChecked on an action that is not checkable, so this comes first.
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Captured by value: messages handled while the menu is open may change the item list, and
        // a reference into it could dangle.
        MENUITEM copy = mi;
        QObject::connect(action, &QAction::triggered, &qmenu, [&choice, menu, copy] {
            choice.menu = menu;
            choice.item = copy;
            choice.chosen = true;
        });
    }
}

// Set while a menu is open. There is one menu mode: a second request (a posted Shift+Esc
// that the open menu's loop dispatches) must not stack a second host menu over the first.
bool MenuOpen = false;

// Opens a menu (for a title-button menu, the pull-down of its first item) at a screen point.
void Open(HWND menu, QPoint globalPos) {
    Window* w = FromHandle(menu);
    MenuState* s = StateOf(menu);
    if (!w || !s || MenuOpen) return;
    HWND shown = menu;
    USHORT topId = static_cast<USHORT>(w->id);
    // For a frame's system menu this shows the pull-down instead of the one-item button menu, and
    // the owner is told SC_SYSMENU, that item's id, rather than the window's id.
    if ((w->style & MS_TITLEBUTTON) && !s->items.empty() && s->items[0].item.hwndSubMenu) {
        shown = s->items[0].item.hwndSubMenu;
        topId = s->items[0].item.id;
    }
    Window* owner = w->owner;
    HWND ownerHwnd = owner ? owner->hwnd : nullptr;
    // Sent before Build reads the items, so that changes the owner makes in its handler, such as
    // disabling or checking entries, appear in this opening.
    if (ownerHwnd) WinSendMsg(ownerHwnd, WM_INITMENU, MPFROMSHORT(topId), shown);
    // The owner's handler may have destroyed the menu, which would leave w and s dangling.
    if (!FromHandle(menu)) return;

    // Declared outside the block because the actions write to it and it is read after the QMenu
    // has gone.
    Choice choice;
    {
        QMenu qmenu(w->widget ? w->widget.data() : (owner ? owner->widget.data() : nullptr));
        Build(qmenu, shown, choice);
        ModalScope scope;
        const bool was = MenuOpen;
        MenuOpen = true;
        qmenu.exec(globalPos);
        MenuOpen = was;
    }
    // Waits until the host menu and the modal scope are gone and MenuOpen is restored, so that an
    // exception raised here does not leave the menu mode set.
    RaiseKeptException();
    // The owner is looked up again by handle, as it may have been destroyed while the menu was
    // open.
    if (ownerHwnd && FromHandle(ownerHwnd))
        WinSendMsg(ownerHwnd, WM_MENUEND, MPFROMSHORT(topId), shown);
    // A menu closed without a choice posts no command.
    if (!choice.chosen || !ownerHwnd || !FromHandle(ownerHwnd)) return;
    const MENUITEM& mi = choice.item;
    // MIS_SYSCOMMAND is tested first and wins when an item carries MIS_HELP too.
    const ULONG msg = (mi.afStyle & MIS_SYSCOMMAND) ? WM_SYSCOMMAND
                      : (mi.afStyle & MIS_HELP)     ? WM_HELP
                                                    : WM_COMMAND;
    // Posted rather than sent, so the command is handled from the message queue and not inside
    // this call.
    WinPostMsg(ownerHwnd, msg, MPFROMSHORT(mi.id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

// The system-menu button at the left of the title bar.
class SysMenuButton : public QWidget {
  public:
    // Keeps the handle, not a Window pointer, so that painting and double clicks look the window
    // up afresh and can cope when it is gone.
    SysMenuButton(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        Window* w = FromHandle(hwnd_);
        HPOINTER icon = nullptr;
        // The icon comes from the owner through WM_QUERYICON; without an owner or a usable icon
        // the drawn mark below takes its place.
        if (w && w->owner)
            icon =
                static_cast<HPOINTER>(WinSendMsg(w->owner->hwnd, WM_QUERYICON, nullptr, nullptr));
        if (Pointer* ptr = PointerFromHandle(icon); ptr && !ptr->icon.isNull()) {
            const bool active = window()->isActiveWindow();
            p.fillRect(rect(), active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
            ptr->icon.paint(&p, rect().adjusted(2, 2, -2, -2));
            return;
        }
        const QRect button = PaintTitleButtonFace(p, *this, false);
        // The system-menu mark: a wide bar across the middle.
        const int h = std::max(2, button.height() / 6);
        // The bar is a sixth of the face's height but at least 2 pixels: a height of 18 gives 3, a
        // height of 10 gives 2.
        p.fillRect(QRect(button.left() + 3, button.center().y() - h / 2, button.width() - 5, h),
                   pal.color(QPalette::ButtonText));
    }
    // The menu opens on the press, without waiting for the release.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            SendFromHost(hwnd_, MM_STARTMENUMODE, MPFROMLONG(TRUE), nullptr);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Window* w = FromHandle(hwnd_);
        // Closing is posted, so this handler can return before the owner acts on it.
        if (e->button() == Qt::LeftButton && w && w->owner)
            WinPostMsg(w->owner->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                       MPFROM2SHORT(CMDSRC_MENU, TRUE));
    }

  private:
    HWND hwnd_;
};

} // namespace

// On a bad position it returns false and leaves item and text untouched.
bool MenuItemAt(HWND menu, int position, MENUITEM& item, std::string& text) {
    MenuState* s = StateOf(menu);
    if (!s || position < 0 || static_cast<size_t>(position) >= s->items.size()) return false;
    item = s->items[static_cast<size_t>(position)].item;
    text = s->items[static_cast<size_t>(position)].text;
    return true;
}

QWidget* CreateMenu(Window& w, QWidget* parent, const CREATESTRUCT& cs) {
    // Attached for both kinds of menu, with or without a button, before the window can take items.
    w.state = std::make_unique<MenuState>();
    if ((cs.flStyle & MS_TITLEBUTTON) && parent) return new SysMenuButton(w.hwnd, parent);
    return nullptr; // a menu shows only while it is open
}

namespace {

// A negative answer keeps its bit pattern through the unsigned conversion, so the caller can read
// it back as a LONG.
MRESULT Answer(LONG v) {
    return MRFROMLONG(static_cast<ULONG>(v));
}

// Without a buffer, or with size 0, the answer is the full length. Otherwise cchMax includes the
// closing NUL: "Restore" with cchMax 4 stores "Res" and returns 3.
LONG CopyText(const std::string& text, USHORT cchMax, PSZ buffer) {
    if (!buffer || cchMax == 0) return static_cast<LONG>(text.size());
    size_t n = std::min<size_t>(text.size(), cchMax - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LONG>(n);
}

} // namespace

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MenuState* s = StateOf(hwnd);
    if (!s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // Many item messages pack the id in the low half of mp1 and the search-submenus flag in the
    // high half. MM_INSERTITEM passes a pointer there instead, so its case must not use id or
    // deep.
    const USHORT id = SHORT1FROMMP(mp1);
    const bool deep = SHORT2FROMMP(mp1) != 0;
    size_t pos = 0;
    switch (msg) {
    case MM_INSERTITEM: {
        auto* mi = static_cast<PMENUITEM>(mp1);
        if (!mi) return Answer(MIT_ERROR);
        Item item;
        item.item = *mi;
        if ((mi->afStyle & MIS_TEXT || !(mi->afStyle & (MIS_SEPARATOR | MIS_BITMAP))) && mp2)
            item.text = static_cast<PCSZ>(mp2);
        // A negative position or one past the end appends: with 3 items, -1 and 7 both become 3,
        // while 1 moves the later items down.
        size_t at = mi->iPosition < 0 || static_cast<size_t>(mi->iPosition) > s->items.size()
                        ? s->items.size()
                        : static_cast<size_t>(mi->iPosition);
        item.item.iPosition = static_cast<SHORT>(at);
        s->items.insert(s->items.begin() + static_cast<long>(at), std::move(item));
        return Answer(static_cast<LONG>(at));
    }
    case MM_DELETEITEM:
    case MM_REMOVEITEM: {
        HWND holder = nullptr;
        MenuState* h = FindItem(hwnd, id, deep, pos, &holder);
        // An unknown id changes nothing and answers the present count.
        if (!h) return Answer(static_cast<LONG>(s->items.size()));
        HWND sub = h->items[pos].item.hwndSubMenu;
        // The item goes before its submenu is destroyed, so the list does not name a dead window
        // meanwhile. MM_REMOVEITEM leaves the submenu alive for the caller to use again.
        h->items.erase(h->items.begin() + static_cast<long>(pos));
        if (msg == MM_DELETEITEM && sub && FromHandle(sub)) WinDestroyWindow(sub);
        // Looked up again because destroying a submenu runs other code. The count is that of the
        // menu addressed, even when the item stood in a submenu.
        return Answer(static_cast<LONG>(StateOf(hwnd) ? StateOf(hwnd)->items.size() : 0));
    }
    case MM_QUERYITEM: {
        auto* out = static_cast<PMENUITEM>(mp2);
        MenuState* h = FindItem(hwnd, id, deep, pos);
        if (!h || !out) return Answer(FALSE);
        *out = h->items[pos].item;
        // The live index replaces the stored iPosition, which may be out of date.
        out->iPosition = static_cast<SHORT>(pos);
        return Answer(TRUE);
    }
    case MM_SETITEM: {
        auto* in = static_cast<PMENUITEM>(mp2);
        if (!in) return Answer(FALSE);
        // The id comes from the structure here; mp1 supplies just the submenu flag.
        MenuState* h = FindItem(hwnd, in->id, deep, pos);
        if (!h) return Answer(FALSE);
        SHORT keep = h->items[pos].item.iPosition;
        h->items[pos].item = *in;
        // Replacing an item does not move it, so the caller's iPosition is ignored; the text stays
        // as it was too.
        h->items[pos].item.iPosition = keep;
        return Answer(TRUE);
    }
    case MM_QUERYITEMCOUNT:
        return Answer(static_cast<LONG>(s->items.size()));
    case MM_ITEMIDFROMPOSITION: {
        LONG p = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (p < 0 || static_cast<size_t>(p) >= s->items.size()) return Answer(MIT_ERROR);
        return Answer(s->items[static_cast<size_t>(p)].item.id);
    }
    case MM_ITEMPOSITIONFROMID:
        // For an item found in a submenu, the position counts within that submenu.
        return FindItem(hwnd, id, deep, pos) ? Answer(static_cast<LONG>(pos)) : Answer(MIT_NONE);
    case MM_SETITEMATTR: {
        MenuState* h = FindItem(hwnd, id, deep, pos);
        if (!h) return Answer(FALSE);
        const USHORT mask = SHORT1FROMMP(mp2), data = SHORT2FROMMP(mp2);
        USHORT& attr = h->items[pos].item.afAttribute;
        // Bits outside the mask survive: attributes 0101 with mask 0011 and data 0010 become 0110.
        attr = static_cast<USHORT>((attr & ~mask) | (data & mask));
        return Answer(TRUE);
    }
    case MM_QUERYITEMATTR: {
        MenuState* h = FindItem(hwnd, id, deep, pos);
        if (!h) return Answer(0);
        return Answer(h->items[pos].item.afAttribute & SHORT1FROMMP(mp2));
    }
    case MM_SETITEMTEXT: {
        MenuState* h = FindItem(hwnd, id, true, pos);
        if (!h) return Answer(FALSE);
        h->items[pos].text = mp2 ? static_cast<PCSZ>(mp2) : "";
        return Answer(TRUE);
    }
    case MM_QUERYITEMTEXT: {
        // Searches submenus unconditionally, since the high half of mp1 holds the buffer size here
        // and not the flag.
        MenuState* h = FindItem(hwnd, id, true, pos);
        if (!h) return Answer(0);
        return Answer(CopyText(h->items[pos].text, SHORT2FROMMP(mp1), static_cast<PSZ>(mp2)));
    }
    case MM_QUERYITEMTEXTLENGTH: {
        MenuState* h = FindItem(hwnd, id, true, pos);
        return Answer(h ? static_cast<LONG>(h->items[pos].text.size()) : 0);
    }
    case MM_ISITEMVALID: {
        MenuState* h = FindItem(hwnd, id, deep, pos);
        // An unknown id and a disabled item both answer FALSE.
        return Answer(h && !(h->items[pos].item.afAttribute & MIA_DISABLED));
    }
    case MM_STARTMENUMODE: {
        Window* w = FromHandle(hwnd);
        QPoint at = QCursor::pos();
        // A menu with a widget opens at its lower left corner, others at the mouse pointer.
        if (w && w->widget) at = w->widget->mapToGlobal(QPoint(0, w->widget->height()));
        Open(hwnd, at);
        return Answer(TRUE);
    }
    case MM_ENDMENUMODE:
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        return Answer(TRUE);
    case WM_DESTROY:
        // Submenus go with their menu.
        for (const Item& it : s->items)
            if ((it.item.afStyle & MIS_SUBMENU) && it.item.hwndSubMenu) {
                Window* sub = FromHandle(it.item.hwndSubMenu);
                // Skips a submenu already being destroyed, and one that is this menu's own child,
                // as the system menu's pull-down is.
                if (sub && !sub->destroying && sub->parent != FromHandle(hwnd))
                    WinDestroyWindow(it.item.hwndSubMenu);
            }
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

namespace {

struct StandardItem {
    USHORT id;
    USHORT style;
    WindowText text;      // for MIS_TEXT
    std::string_view key; // the accelerator shown after a tab, or empty
};

// The system menu's pull-down, top to bottom, in the layer's language.
constexpr StandardItem SystemItems[] = {
    {SC_RESTORE, MIS_TEXT | MIS_SYSCOMMAND, WindowText::SysRestore, "Alt+F5"},
    {SC_MOVE, MIS_TEXT | MIS_SYSCOMMAND, WindowText::SysMove, "Alt+F7"},
    {SC_SIZE, MIS_TEXT | MIS_SYSCOMMAND, WindowText::SysSize, "Alt+F8"},
    {SC_MINIMIZE, MIS_TEXT | MIS_SYSCOMMAND, WindowText::SysMinimize, "Alt+F9"},
    {0, MIS_SEPARATOR, {}, {}},
    {SC_FONT, MIS_TEXT | MIS_SYSCOMMAND, WindowText::SysFont, {}},
    {0, MIS_SEPARATOR, {}, {}},
    {SC_CLOSE, MIS_TEXT | MIS_SYSCOMMAND, WindowText::SysClose, "Alt+F4"},
};

} // namespace

void CreateSystemMenu(HWND frame) {
    HWND menu = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_TITLEBUTTON, 0, 0, 0, 0,
                                frame, HWND_TOP, FID_SYSMENU, nullptr, nullptr);
    if (!menu) return;
    // A child of the button menu but owned by the frame. Without MS_TITLEBUTTON it gets no widget
    // of its own.
    HWND pullDown = WinCreateWindow(menu, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP,
                                    SC_SYSMENU, nullptr, nullptr);
    for (const StandardItem& s : SystemItems) {
        std::string text;
        if (s.style & MIS_TEXT) {
            // The text is copied in the language current now; a later change of language does not
            // reach this menu.
            text = LayerText(s.text);
            // Gives, for example, "~Close", a tab and "Alt+F4"; the host shows the part after the
            // tab in the shortcut column.
            if (!s.key.empty()) text.append("\t").append(s.key);
        }
        AppendMenuItem(pullDown, s.style, 0, s.id, nullptr, text.empty() ? nullptr : text.c_str());
    }
    // Becomes item 0 of the button menu, where Open looks for the pull-down.
    AppendMenuItem(menu, MIS_SUBMENU | MIS_SYSCOMMAND, 0, SC_SYSMENU, pullDown, "");
}

} // namespace numora::pm
