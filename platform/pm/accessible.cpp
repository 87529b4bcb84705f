// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns about the layer's windows, over the host's
// accessibility bridge (AT-SPI on Linux).
//
// Every window gets a role from its class or frame id, a name from its text
// (the frame's buttons, which have none, from the layer's texts), and a client
// that draws text exposes it: the strings of its paints are kept, and each
// labelled row becomes a child of its own, read as the label beside it and its
// text ("Hex, FF"). A paint that changes a row's text announces the change
// once, as a name and a text change of that row.

#include "platform/pm/control_classes.h"
#include "platform/pm/layer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

namespace numora::pm {

namespace {

// One string drawn by a paint: its text and where it stands (host coordinates
// of the window's widget).
struct DrawnRun {
    QString text;
    QRect rect;
};

// A labelled row of drawn text.
struct Row {
    HWND label = nullptr; // the window whose text names the row; null: a line of its own
    int line = 0;         // for an unlabelled row: its baseline
    QString text;
    QRect rect;             // where its text stands, or its label while it has none
    QAccessible::Id id = 0; // its interface, once a reader has asked for it
};

struct DrawnTexts {
    std::vector<DrawnRun> runs;
    std::vector<Row> rows;
};

std::map<HWND, DrawnTexts>& Drawn() {
    static std::map<HWND, DrawnTexts> drawn;
    return drawn;
}

QString PlainText(const std::string& codePage) {
    QString text = ToHostText(codePage);
    text.remove(QLatin1Char('~'));
    return text;
}

// The windows that label a row beside them: visible buttons and static texts
// with a text of their own.
bool IsLabel(const Window& w) {
    if (!w.cls || w.text.empty() || !w.widget || w.widget->isHidden()) return false;
    return w.cls->name == WC_BUTTON || w.cls->name == WC_STATIC;
}

// A row's text: its runs left to right, a blank between them.
void TakeRuns(std::vector<const DrawnRun*> runs, Row& row) {
    std::sort(runs.begin(), runs.end(),
              [](const DrawnRun* a, const DrawnRun* b) { return a->rect.x() < b->rect.x(); });
    for (const DrawnRun* r : runs) {
        row.text += (row.text.isEmpty() ? QString() : QStringLiteral(" ")) + r->text;
        row.rect |= r->rect;
    }
}

// The rows of a window, top to bottom, from its runs and its children:
// a run belongs to the label whose height holds its middle and that stands to
// its right or left; runs no label claims form lines of their own.
std::vector<Row> RowsOf(const Window& w, const std::vector<DrawnRun>& runs) {
    std::vector<Row> rows;
    std::vector<const Window*> labels;
    for (const Window* c : w.children)
        if (IsLabel(*c)) labels.push_back(c);
    std::vector<bool> claimed(runs.size(), false);
    struct Placed {
        int top;
        Row row;
    };
    std::vector<Placed> placed;
    for (const Window* label : labels) {
        const QRect band = HostGeometry(*label);
        std::vector<const DrawnRun*> mine;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const QRect& r = runs[i].rect;
            const int middle = r.center().y();
            if (claimed[i] || middle < band.top() || middle > band.bottom()) continue;
            if (r.intersects(band)) continue;
            claimed[i] = true;
            mine.push_back(&runs[i]);
        }
        Row row;
        row.label = label->hwnd;
        TakeRuns(mine, row);
        if (mine.empty()) row.rect = band;
        placed.push_back({band.top(), row});
    }
    std::map<int, std::vector<const DrawnRun*>> lines;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!claimed[i]) lines[runs[i].rect.bottom()].push_back(&runs[i]);
    for (const auto& [baseline, line] : lines) {
        Row row;
        row.line = baseline;
        TakeRuns(line, row);
        placed.push_back({row.rect.top(), row});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.top < b.top; });
    for (Placed& p : placed)
        rows.push_back(std::move(p.row));
    return rows;
}

bool SameRow(const Row& a, const Row& b) {
    return a.label ? a.label == b.label : !b.label && a.line == b.line;
}

// A read-only text over a string the subclass supplies.
class ReadOnlyText : public QAccessibleTextInterface {
  public:
    virtual QString Content() const = 0;
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString all = Content();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Content().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
};

QWidget* WidgetOf(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? w->widget.data() : nullptr;
}

const Row* FindRow(HWND window, HWND label, int line) {
    auto it = Drawn().find(window);
    if (it == Drawn().end()) return nullptr;
    Row key;
    key.label = label;
    key.line = line;
    for (const Row& r : it->second.rows)
        if (SameRow(r, key)) return &r;
    return nullptr;
}

// A row of a client, a child of the client's interface that the layer owns.
class RowAccessible : public QAccessibleInterface, public ReadOnlyText {
  public:
    RowAccessible(HWND window, HWND label, int line)
        : window_(window), label_(label), line_(line) {}

    bool isValid() const override { return FindRow(window_, label_, line_) && WidgetOf(window_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QWidget* w = WidgetOf(window_);
        return w && w->window() ? w->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        QWidget* w = WidgetOf(window_);
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        const QString label = Label();
        const QString content = Content();
        if (label.isEmpty()) return content;
        return content.isEmpty() ? label : label + QStringLiteral(", ") + content;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QWidget* w = WidgetOf(window_);
        const Row* row = FindRow(window_, label_, line_);
        if (!w || !row) return {};
        return QRect(w->mapToGlobal(row->rect.topLeft()), row->rect.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        QWidget* w = WidgetOf(window_);
        s.invisible = !w || !w->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }
    QString Content() const override {
        const Row* row = FindRow(window_, label_, line_);
        return row ? row->text : QString();
    }

  private:
    QString Label() const {
        Window* l = FromHandle(label_);
        return l ? PlainText(l->text) : QString();
    }
    HWND window_;
    HWND label_;
    int line_;
};

QAccessibleInterface* RowInterface(HWND window, Row& row) {
    if (row.id) {
        if (QAccessibleInterface* i = QAccessible::accessibleInterface(row.id)) return i;
    }
    auto* iface = new RowAccessible(window, row.label, row.line);
    row.id = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

void DropRowInterfaces(DrawnTexts& d) {
    for (Row& r : d.rows)
        if (r.id) QAccessible::deleteAccessibleInterface(r.id), r.id = 0;
}

// ---- Menus, read through the menu window's own messages, open or not: a menu
// node for a WC_MENU window and an item node for each of its positions; a
// submenu item holds the node of its submenu.

struct MenuNodeKey {
    HWND menu;
    int position; // -1: the menu itself
    auto operator<=>(const MenuNodeKey&) const = default;
};

std::map<MenuNodeKey, QAccessible::Id>& MenuNodes() {
    static std::map<MenuNodeKey, QAccessible::Id> nodes;
    return nodes;
}

// Who holds a menu node: a widget's interface (the system-menu button) or an item node.
std::map<HWND, std::pair<HWND, int>>& MenuHolders() {
    static std::map<HWND, std::pair<HWND, int>> holders; // menu -> (holder hwnd, item position)
    return holders;
}

QAccessibleInterface* MenuNode(HWND menu, int position);

bool QueryMenuItem(HWND menu, int position, MENUITEM& item, std::string& text) {
    // By position: separators and a help item all have id 0.
    return MenuItemAt(menu, position, item, text);
}

class MenuNodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuNodeAccessible(HWND menu, int position) : menu_(menu), position_(position) {}

    bool isValid() const override {
        MENUITEM item;
        std::string text;
        return FromHandle(menu_) && (position_ < 0 || QueryMenuItem(menu_, position_, item, text));
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* p = parent();
        return p ? p->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        if (position_ >= 0) return MenuNode(menu_, -1);
        auto it = MenuHolders().find(menu_);
        if (it == MenuHolders().end()) return nullptr;
        const auto [holder, at] = it->second;
        if (at >= 0) return MenuNode(holder, at);
        Window* w = FromHandle(holder);
        return w && w->widget ? QAccessible::queryAccessibleInterface(w->widget.data()) : nullptr;
    }
    int childCount() const override {
        if (position_ < 0)
            return FromHandle(menu_) ? LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMCOUNT, 0, 0)) : 0;
        return Submenu() ? 1 : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (position_ < 0) return MenuNode(menu_, index);
        HWND sub = Submenu();
        MenuHolders()[sub] = {menu_, position_};
        return MenuNode(sub, -1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        if (position_ < 0) {
            // A menu is named after the item that opens it.
            QAccessibleInterface* p = parent();
            return t == QAccessible::Name && p ? p->text(QAccessible::Name) : QString();
        }
        MENUITEM item;
        std::string text;
        if (!QueryMenuItem(menu_, position_, item, text)) return {};
        const std::size_t tab = text.find('\t');
        if (t == QAccessible::Name) return PlainText(text.substr(0, tab));
        if (t == QAccessible::Accelerator && tab != std::string::npos)
            return ToHostText(text.substr(tab + 1));
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QAccessibleInterface* p = parent();
        return p ? p->rect() : QRect();
    }
    QAccessible::Role role() const override {
        if (position_ < 0) return QAccessible::PopupMenu;
        MENUITEM item;
        std::string text;
        QueryMenuItem(menu_, position_, item, text);
        return (item.afStyle & MIS_SEPARATOR) ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (position_ < 0) return s;
        MENUITEM item;
        std::string text;
        QueryMenuItem(menu_, position_, item, text);
        s.disabled = (item.afAttribute & MIA_DISABLED) != 0;
        s.checkable = s.checked = (item.afAttribute & MIA_CHECKED) != 0;
        s.hasPopup = (item.afStyle & MIS_SUBMENU) != 0;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && position_ >= 0 && !Submenu()
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Choosing an item from the reader's view does what choosing it from the menu does.
    void doAction(const QString& name) override {
        MENUITEM item;
        std::string text;
        Window* m = FromHandle(menu_);
        if (name != pressAction() || !m || !QueryMenuItem(menu_, position_, item, text)) return;
        if (item.afStyle & (MIS_SEPARATOR | MIS_SUBMENU | MIS_STATIC)) return;
        if (item.afAttribute & MIA_DISABLED) return;
        Window* owner = m->owner;
        if (!owner) return;
        const ULONG msg = (item.afStyle & MIS_SYSCOMMAND) ? WM_SYSCOMMAND
                          : (item.afStyle & MIS_HELP)     ? WM_HELP
                                                          : WM_COMMAND;
        WinPostMsg(owner->hwnd, msg, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }

  private:
    HWND Submenu() const {
        MENUITEM item;
        std::string text;
        if (position_ < 0 || !QueryMenuItem(menu_, position_, item, text)) return nullptr;
        return (item.afStyle & MIS_SUBMENU) && FromHandle(item.hwndSubMenu) ? item.hwndSubMenu
                                                                            : nullptr;
    }
    HWND menu_;
    int position_;
};

QAccessibleInterface* MenuNode(HWND menu, int position) {
    if (!FromHandle(menu)) return nullptr;
    QAccessible::Id& id = MenuNodes()[{menu, position}];
    if (id)
        if (QAccessibleInterface* i = QAccessible::accessibleInterface(id)) return i;
    auto* node = new MenuNodeAccessible(menu, position);
    id = QAccessible::registerAccessibleInterface(node);
    return node;
}

void ForgetMenuNodes(HWND menu) {
    for (auto it = MenuNodes().begin(); it != MenuNodes().end();) {
        if (it->first.menu == menu) {
            if (it->second) QAccessible::deleteAccessibleInterface(it->second);
            it = MenuNodes().erase(it);
        } else {
            ++it;
        }
    }
    MenuHolders().erase(menu);
}

// The pull-down a title-button menu opens: its first item's submenu.
HWND PullDownOf(const Window& w) {
    if (!(w.style & MS_TITLEBUTTON)) return nullptr;
    MENUITEM item{};
    const LONG id = LONGFROMMR(WinSendMsg(w.hwnd, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), 0));
    if (id == MIT_ERROR ||
        !WinSendMsg(w.hwnd, MM_QUERYITEM, MPFROM2SHORT(static_cast<USHORT>(id), FALSE), &item))
        return nullptr;
    return (item.afStyle & MIS_SUBMENU) && FromHandle(item.hwndSubMenu) ? item.hwndSubMenu
                                                                        : nullptr;
}

// The name of a window that shows no text of its own, from what it does.
QString NameOf(const Window& w) {
    if (w.id == FID_MINMAX) return HostPlainLayerText(WindowText::NameMinimize);
    if (w.id == FID_SYSMENU && (w.style & MS_TITLEBUTTON))
        return HostPlainLayerText(WindowText::NameSystemMenu);
    // A combination box's text is what the user typed, not its name.
    if (w.cls && w.cls->name == WC_COMBOBOX) return HostPlainLayerText(WindowText::NameInputLine);
    if (!w.text.empty()) return PlainText(w.text);
    // A client is named after its frame.
    if (w.id == FID_CLIENT && w.parent && !w.parent->text.empty()) return PlainText(w.parent->text);
    return {};
}

QAccessible::Role RoleOf(const Window& w) {
    const std::string_view cls = w.cls ? std::string_view(w.cls->name) : std::string_view();
    if (w.id == FID_MINMAX) return QAccessible::Button;
    if (w.id == FID_SYSMENU && (w.style & MS_TITLEBUTTON)) return QAccessible::ButtonMenu;
    if (cls == WC_FRAME)
        return w.parent && !w.parent->isDesktop() ? QAccessible::Pane : QAccessible::Window;
    if (cls == WC_TITLEBAR) return QAccessible::TitleBar;
    if (cls == WC_COMBOBOX) return QAccessible::ComboBox;
    if (cls == WC_STATIC) return QAccessible::StaticText;
    if (cls == WC_MENU) return QAccessible::MenuBar;
    if (w.widget && w.widget->isWindow()) return QAccessible::Window;
    return QAccessible::Client;
}

// A layer window shown by a plain widget of the layer (a client, the frame and
// its buttons, the combination box's container).
class WindowAccessible : public QAccessibleWidget, public ReadOnlyText {
  public:
    WindowAccessible(QWidget* widget, HWND hwnd)
        : QAccessibleWidget(widget, QAccessible::Client), hwnd_(hwnd) {}

    QAccessible::Role role() const override {
        const Window* w = FromHandle(hwnd_);
        return w ? RoleOf(*w) : QAccessible::Client;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const Window* w = FromHandle(hwnd_);
        if (w && w->cls && w->cls->name == WC_COMBOBOX) {
            s.expandable = true;
            s.expanded = ComboListShown(hwnd_);
            s.collapsed = !s.expanded;
        }
        return s;
    }
    QString text(QAccessible::Text t) const override {
        const Window* w = FromHandle(hwnd_);
        if (!w) return {};
        if (t == QAccessible::Name) return NameOf(*w);
        if (t == QAccessible::Value && RoleOf(*w) == QAccessible::StaticText)
            return PlainText(w->text);
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return QAccessibleWidget::childCount() + Extra(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) return nullptr;
        if (HWND pull = PullDown()) {
            if (index == 0) {
                MenuHolders()[pull] = {hwnd_, -1};
                return MenuNode(pull, -1);
            }
            return QAccessibleWidget::child(index - 1);
        }
        auto it = Drawn().find(hwnd_);
        const int rows = static_cast<int>(Rows().size());
        if (index < rows) return RowInterface(hwnd_, it->second.rows[index]);
        return QAccessibleWidget::child(index - rows);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        int inWidgets = QAccessibleWidget::indexOfChild(child);
        if (HWND pull = PullDown()) {
            if (child == MenuNode(pull, -1)) return 0;
            return inWidgets < 0 ? -1 : inWidgets + 1;
        }
        const std::vector<Row>& rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id && QAccessible::accessibleInterface(rows[i].id) == child)
                return static_cast<int>(i);
        return inWidgets < 0 ? -1 : inWidgets + static_cast<int>(rows.size());
    }
    QStringList actionNames() const override {
        const Window* w = FromHandle(hwnd_);
        if (w && (w->id == FID_MINMAX || (w->id == FID_SYSMENU && (w->style & MS_TITLEBUTTON))))
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        const Window* w = FromHandle(hwnd_);
        if (!w || name != pressAction()) return QAccessibleWidget::doAction(name);
        if (w->id == FID_MINMAX && w->parent)
            WinPostMsg(w->parent->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        else if (w->id == FID_SYSMENU)
            WinPostMsg(w->hwnd, MM_STARTMENUMODE, MPFROMLONG(TRUE), nullptr);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && Drawn().contains(hwnd_))
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // All the text the window drew, a row a line.
    QString Content() const override {
        QStringList lines;
        for (const Row& r : Rows())
            if (!r.text.isEmpty()) lines << r.text;
        return lines.join(QLatin1Char('\n'));
    }

  private:
    HWND PullDown() const {
        const Window* w = FromHandle(hwnd_);
        return w && w->cls && w->cls->name == WC_MENU ? PullDownOf(*w) : nullptr;
    }
    // Children that no widget shows: the rows of drawn text, or a title button's menu.
    int Extra() const { return PullDown() ? 1 : static_cast<int>(Rows().size()); }
    const std::vector<Row>& Rows() const {
        static const std::vector<Row> none;
        auto it = Drawn().find(hwnd_);
        return it == Drawn().end() ? none : it->second.rows;
    }
    HWND hwnd_;
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Only the widgets that show a window themselves; Qt's own controls keep their own.
    if (widget->metaObject() != &QWidget::staticMetaObject) return nullptr;
    Window* w = WindowOfWidget(widget);
    if (!w || w->widget != widget) return nullptr;
    return new WindowAccessible(widget, w->hwnd);
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}

void BeginDrawnTexts(Window& w, const QRegion& region) {
    auto it = Drawn().find(w.hwnd);
    if (it == Drawn().end()) {
        Drawn()[w.hwnd];
        return;
    }
    std::erase_if(it->second.runs, [&](const DrawnRun& r) { return region.intersects(r.rect); });
}

void NoteDrawnText(Window& w, const QString& text, const QRect& rect) {
    if (text.trimmed().isEmpty()) return;
    Drawn()[w.hwnd].runs.push_back({text, rect});
}

void EndDrawnTexts(Window& w) {
    auto it = Drawn().find(w.hwnd);
    if (it == Drawn().end()) return;
    DrawnTexts& d = it->second;
    std::vector<Row> rows = RowsOf(w, d.runs);
    // Rows keep their interfaces; those that went lose them.
    std::vector<std::pair<QAccessible::Id, QString>> changed; // id, old text
    for (Row& row : rows) {
        for (Row& old : d.rows) {
            if (!SameRow(old, row)) continue;
            row.id = std::exchange(old.id, 0);
            if (row.id && old.text != row.text) changed.emplace_back(row.id, old.text);
            break;
        }
    }
    DropRowInterfaces(d);
    d.rows = std::move(rows);
    if (!QAccessible::isActive()) return;
    for (const auto& [id, oldText] : changed) {
        QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
        if (!iface) continue;
        QAccessibleEvent name(iface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        QAccessibleTextUpdateEvent text(iface, 0, oldText,
                                        static_cast<RowAccessible*>(iface)->Content());
        QAccessible::updateAccessibility(&text);
    }
}

void ForgetDrawnTexts(HWND hwnd) {
    ForgetMenuNodes(hwnd);
    auto it = Drawn().find(hwnd);
    if (it == Drawn().end()) return;
    DropRowInterfaces(it->second);
    Drawn().erase(it);
}

} // namespace numora::pm
