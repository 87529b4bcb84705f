// SPDX-License-Identifier: GPL-3.0-or-later
// Drop-down combination boxes (WC_COMBOBOX, CBS_DROPDOWN): an entry field with
// a list below it. The window's rectangle includes the list; while the list is
// closed only the entry field is there (the rest neither paints nor takes the
// mouse), and when it opens it fills the rectangle below the entry field, above
// the windows it overlaps and clipped by the parent like any child.
//
// The entry field is a host line edit, so it edits as users expect. Every change
// of its text, however it came, sends CBN_EFCHANGE to the owner; opening the
// list sends CBN_SHOWLIST first. The list's items are separate from the entry
// text: inserting or deleting them never changes it.

#include "platform/pm/control_classes.h"
#include "platform/pm/controls.h"
#include "platform/pm/layer.h"
#include "platform/pm/window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace numora::pm {

namespace {

// Without control data an entry field takes this many characters.
constexpr USHORT DefaultTextLimit = 32;

class ComboWidget;

struct ComboState : ControlState {
    ComboWidget* widget = nullptr;
};

ComboWidget* WidgetOf(HWND hwnd);

// Sends a notification of the box to its owner from a host event.
void NotifyFromHost(HWND hwnd, USHORT code) {
    Window* w = FromHandle(hwnd);
    if (!w || !w->owner) return;
    SendFromHost(w->owner->hwnd, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(w->id), code),
                 MPFROMHWND(hwnd));
}

// List rows exactly one text line high, so that the rows fit the rectangle
// that the owner computed from the font's line height.
class LineDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(option.fontMetrics.height());
        return size;
    }
};

// Ctrl with a character of the keypad.
bool IsCtrlKeypadCharacter(const QKeyEvent* event);

class EntryField : public QLineEdit {
  public:
    EntryField(ComboWidget* box, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    ComboWidget* box_;
    std::set<int> used_; // keys whose press the field used
};

class ComboWidget : public QWidget {
  public:
    ComboWidget(HWND hwnd, QWidget* parent, USHORT textLimit) : QWidget(parent), hwnd_(hwnd) {
        entry_ = new EntryField(this, this);
        entry_->setFrame(false);
        entry_->setMaxLength(textLimit);
        entry_->setAccessibleName(HostPlainLayerText(WindowText::NameInputLine));
        setFocusProxy(entry_);
        setFocusPolicy(Qt::StrongFocus);
        // The box paints all of itself: its own repaints (typing, the blinking cursor) never
        // make the parent window paint what lies below it.
        setAttribute(Qt::WA_OpaquePaintEvent);

        button_ = new QToolButton(this);
        button_->setArrowType(Qt::DownArrow);
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setAutoRaise(true);
        button_->setAccessibleName(HostPlainLayerText(WindowText::NameDropDown));
        connect(button_, &QToolButton::clicked, this, [this] { ToggleList(); });

        list_ = new QListWidget(this);
        list_->setItemDelegate(new LineDelegate(list_));
        list_->setAccessibleName(HostPlainLayerText(WindowText::NameList));
        list_->setFocusPolicy(Qt::NoFocus);
        list_->setUniformItemSizes(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_->hide();
        connect(list_, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Pick(list_->row(item)); });

        connect(entry_, &QLineEdit::textChanged, this, [this] { EntryChanged(); });
        ApplyMask();
    }

    ~ComboWidget() override { qApp->removeEventFilter(this); }

    HWND Handle() const { return hwnd_; }
    QLineEdit* Entry() const { return entry_; }
    QListWidget* List() const { return list_; }
    bool ListShowing() const { return list_->isVisible(); }

    // The entry field's height: one text line, a line of margin and the border.
    int EntryHeight() const {
        return std::min(height(), entry_->fontMetrics().height() + 2 * (Border + Margin));
    }

    void ShowList(bool show) {
        if (show == ListShowing()) return;
        if (show) {
            // The owner may add entries and resize the box before the list opens,
            // or even destroy it.
            const HWND hwnd = hwnd_;
            QPointer<ComboWidget> alive(this);
            NotifyFromHost(hwnd, CBN_SHOWLIST);
            if (!alive || !FromHandle(hwnd)) return;
            list_->setCurrentRow(FindEntryText());
            list_->show();
            list_->raise();
            qApp->installEventFilter(this);
        } else {
            list_->hide();
            qApp->removeEventFilter(this);
        }
        ApplyMask();
        Relayout();
        update();
    }
    void ToggleList() { ShowList(!ListShowing()); }

    // Takes list entry `row` into the entry field and closes the list.
    void Pick(int row) {
        if (row < 0 || row >= list_->count()) return;
        SetEntryText(list_->item(row)->text());
        entry_->selectAll();
        ShowList(false);
        entry_->setFocus();
    }

    void SetEntryText(const QString& text) {
        if (text != entry_->text()) entry_->setText(text);
    }

    // Keys that the box uses whether the list is open or not; false: not used.
    bool HandleKey(QKeyEvent* event) {
        const int key = event->key();
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        if ((key == Qt::Key_Down && mods == Qt::AltModifier) ||
            (key == Qt::Key_F4 && mods == Qt::NoModifier)) {
            ToggleList();
            return true;
        }
        if (key == Qt::Key_Up && mods == Qt::AltModifier) {
            ShowList(false);
            return true;
        }
        // Closed, Up and Down are the owner's: the window walks its history with them.
        if (!ListShowing()) return false;
        switch (key) {
        case Qt::Key_Escape:
            ShowList(false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (list_->currentRow() >= 0)
                Pick(list_->currentRow());
            else
                ShowList(false);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            int step = (key == Qt::Key_Up || key == Qt::Key_Down) ? 1 : VisibleRows();
            int dir = (key == Qt::Key_Up || key == Qt::Key_PageUp) ? -1 : 1;
            int row = std::clamp(list_->currentRow() + dir * step, 0, list_->count() - 1);
            if (list_->count() > 0) list_->setCurrentRow(row);
            return true;
        }
        default:
            return false;
        }
    }

    // EM_REPLACETEXT: the whole text replaced as an edit of the field's own, so that Ctrl+Z
    // takes it back. A replacement that follows one, with no other edit between, first takes
    // that one back (quietly), so that a run of them is a single edit.
    void ReplaceText(const QString& text) {
        bool undone = false;
        if (chained_) {
            QSignalBlocker quiet(entry_);
            entry_->undo();
            chained_ = false;
            undone = true;
        }
        if (entry_->text() != text) {
            replacing_ = true;
            entry_->selectAll();
            entry_->insert(text);
            replacing_ = false;
            chained_ = entry_->isUndoAvailable();
        } else if (undone) {
            EntryChanged(); // the quiet undo changed the text
        }
        entry_->end(false);
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        ApplyMask();
        Relayout();
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            ApplyMask();
            Relayout();
        }
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QRect box(0, 0, width(), EntryHeight());
        const QColor base = palette().color(hasFocus() || entry_->hasFocus() ? QPalette::Active
                                                                             : QPalette::Inactive,
                                            QPalette::Base);
        // Open, the list's frame stands on the rest of the rectangle.
        painter.fillRect(ListShowing() ? rect() : box, base);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }

    // While the list is open, a press anywhere outside the box closes it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && ListShowing()) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget != this && !isAncestorOf(widget)) ShowList(false);
        }
        if (event->type() == QEvent::ApplicationDeactivate && ListShowing()) ShowList(false);
        return false;
    }

  private:
    static constexpr int Border = 1;
    static constexpr int Margin = 1;

    int VisibleRows() const {
        int row = std::max(1, entry_->fontMetrics().height());
        return std::max(1, list_->viewport()->height() / row);
    }

    int FindEntryText() const {
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->text() == entry_->text()) return i;
        return -1;
    }

    void Relayout() {
        int h = EntryHeight();
        int inner = std::max(0, h - 2 * Border);
        int buttonWidth = std::min(inner + 2, width() / 3);
        button_->setGeometry(width() - Border - buttonWidth, Border, buttonWidth, inner);
        // The text sits in the middle of the entry, one margin from the border.
        entry_->setGeometry(Border + 2, Border, std::max(0, width() - 2 * Border - 2 - buttonWidth),
                            inner);
        list_->setGeometry(0, h, width(), std::max(0, height() - h));
    }

    // Closed, the box is only its entry field: the rest of its rectangle lets
    // the windows below show through and take the mouse.
    void ApplyMask() {
        if (ListShowing())
            clearMask();
        else
            setMask(QRegion(0, 0, width(), std::max(1, EntryHeight())));
    }

    void EntryChanged();

    HWND hwnd_;
    bool replacing_ = false; // inside ReplaceText
    bool chained_ = false;   // the last edit was a replacement
    EntryField* entry_ = nullptr;
    QToolButton* button_ = nullptr;
    QListWidget* list_ = nullptr;
    friend class EntryField;
};

EntryField::EntryField(ComboWidget* box, QWidget* parent) : QLineEdit(parent), box_(box) {}

bool IsCtrlKeypadCharacter(const QKeyEvent* event) {
    const auto mods = event->modifiers();
    return (mods & Qt::ControlModifier) && (mods & Qt::KeypadModifier) &&
           !event->text().isEmpty() && event->text().at(0).isPrint();
}

// Keys the entry field edits with stay there; the others go to the box's window
// as WM_CHAR, which hands them to the owner. A key's release goes where its
// press went.
void EntryField::keyPressEvent(QKeyEvent* event) {
    bool forward = true;
    bool used = box_->HandleKey(event);
    if (!used && IsTabKey(event, forward)) used = MoveToTabStop(box_->Handle(), forward);
    // Alt with a key belongs to the owner (mnemonics), and so does Ctrl with a character, from
    // the keypad too (the host would type Ctrl with keypad + as "+"): the entry field inserts
    // nothing for them.
    if (!used && !(event->modifiers() & Qt::AltModifier) && !IsCtrlKeypadCharacter(event)) {
        event->ignore();
        QLineEdit::keyPressEvent(event);
        used = event->isAccepted();
    }
    if (used) {
        used_.insert(event->key());
        event->accept();
    } else {
        ForwardKey(box_->Handle(), event, false);
    }
}

void EntryField::keyReleaseEvent(QKeyEvent* event) {
    if (used_.erase(event->key()) > 0)
        QLineEdit::keyReleaseEvent(event);
    else
        ForwardKey(box_->Handle(), event, true);
}

// The host's edit menu in the layer's language, open inside a modal scope so
// that posted messages keep flowing (an exception they raise waits for WinGetMsg).
void EntryField::contextMenuEvent(QContextMenuEvent* event) {
    ShowEditMenu(*this, event->globalPos());
}

// The list closes when the focus leaves the box.
void EntryField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    QWidget* now = QApplication::focusWidget();
    if (box_->ListShowing() && (!now || !box_->isAncestorOf(now)) &&
        event->reason() != Qt::PopupFocusReason)
        box_->ShowList(false);
}

// Keeps the layer's copy of the text and tells the owner. A character that the
// code page lacks becomes "?" in the field too, so that the field shows what
// the program reads.
void ComboWidget::EntryChanged() {
    if (!replacing_) chained_ = false;
    Window* w = FromHandle(hwnd_);
    if (!w) return;
    std::string bytes = FromHostText(entry_->text());
    QString shown = ToHostText(bytes);
    if (shown != entry_->text()) {
        int cursor = entry_->cursorPosition();
        entry_->setText(shown); // comes back here with the text the page can hold
        entry_->setCursorPosition(std::min<int>(cursor, shown.size()));
        return;
    }
    w->text = std::move(bytes);
    NotifyFromHost(hwnd_, CBN_EFCHANGE);
}

ComboWidget* WidgetOf(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    auto* state = dynamic_cast<ComboState*>(w->state.get());
    return state ? state->widget : nullptr;
}

} // namespace

bool ComboListShown(HWND hwnd) {
    ComboWidget* box = WidgetOf(hwnd);
    return box && box->ListShowing();
}

QWidget* CreateComboWidget(Window& window, QWidget* parentWidget, const CREATESTRUCT& cs) {
    USHORT limit = DefaultTextLimit;
    if (auto* data = static_cast<const ENTRYFDATA*>(cs.pCtlData); data && data->cb >= 8)
        limit = data->cchEditLimit;
    auto* widget = new ComboWidget(window.hwnd, parentWidget, limit);
    if (cs.pszText && *cs.pszText) {
        QSignalBlocker quiet(widget->Entry());
        widget->Entry()->setText(ToHostText(cs.pszText));
        window.text = FromHostText(widget->Entry()->text());
    }
    if (auto* data = static_cast<const ENTRYFDATA*>(cs.pCtlData); data && data->cb >= 8)
        widget->Entry()->setSelection(data->ichMinSel, data->ichMaxSel - data->ichMinSel);
    auto state = std::make_unique<ComboState>();
    state->widget = widget;
    window.state = std::move(state);
    return widget;
}

namespace {

// A list index from a message parameter: LIT_END and other negatives mean the end.
int InsertIndex(MPARAM mp, int count) {
    auto index = static_cast<SHORT>(SHORT1FROMMP(mp));
    return index < 0 || index > count ? count : index;
}

MRESULT ListMessage(ComboWidget& box, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QListWidget* list = box.List();
    const int count = list->count();
    const int index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const bool valid = index >= 0 && index < count;
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        return MRFROMLONG(static_cast<ULONG>(count));
    case LM_INSERTITEM: {
        auto* text = static_cast<const char*>(PVOIDFROMMP(mp2));
        int at = InsertIndex(mp1, count);
        list->insertItem(at, ToHostText(text ? text : ""));
        return MRFROMSHORT(static_cast<USHORT>(at));
    }
    case LM_DELETEITEM:
        if (valid) delete list->takeItem(index);
        return MRFROMLONG(static_cast<ULONG>(list->count()));
    case LM_DELETEALL:
        list->clear();
        return MRFROMLONG(TRUE);
    case LM_SETITEMTEXT:
        if (!valid) return MRFROMLONG(FALSE);
        list->item(index)->setText(ToHostText(static_cast<const char*>(PVOIDFROMMP(mp2))));
        return MRFROMLONG(TRUE);
    case LM_QUERYITEMTEXTLENGTH:
        if (!valid) return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
        return MRFROMLONG(static_cast<ULONG>(FromHostText(list->item(index)->text()).size()));
    case LM_QUERYITEMTEXT: {
        auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
        const int size = SHORT2FROMMP(mp1);
        if (!valid || !buffer || size <= 0) return MRFROMLONG(0);
        std::string text = FromHostText(list->item(index)->text());
        std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
        std::copy_n(text.data(), n, buffer);
        buffer[n] = '\0';
        return MRFROMLONG(static_cast<ULONG>(n));
    }
    case LM_SELECTITEM:
        // Selecting an entry of a combination box's list takes it into the entry field.
        if (!valid) return MRFROMLONG(FALSE);
        if (LONGFROMMP(mp2)) {
            list->setCurrentRow(index);
            box.SetEntryText(list->item(index)->text());
        } else if (list->currentRow() == index) {
            list->setCurrentRow(-1);
        }
        return MRFROMLONG(TRUE);
    case LM_QUERYSELECTION:
        return MRFROMSHORT(
            static_cast<USHORT>(list->currentRow() >= 0 ? list->currentRow() : LIT_NONE));
    case LM_SETTOPINDEX:
        if (valid) list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
        return MRFROMLONG(valid ? TRUE : FALSE);
    default:
        return MRFROMLONG(0);
    }
}

MRESULT EntryMessage(ComboWidget& box, ULONG msg, MPARAM mp1) {
    QLineEdit* entry = box.Entry();
    switch (msg) {
    case EM_SETSEL: {
        // The selection runs from start to end; the cursor stands at end.
        const int length = static_cast<int>(entry->text().size());
        const int start = std::min<int>(SHORT1FROMMP(mp1), length);
        const int end = std::min<int>(SHORT2FROMMP(mp1), length);
        if (start == end)
            entry->setCursorPosition(end);
        else
            entry->setSelection(start, end - start);
        return MRFROMLONG(TRUE);
    }
    case EM_QUERYSEL: {
        int start = entry->hasSelectedText() ? entry->selectionStart() : entry->cursorPosition();
        int end = entry->hasSelectedText() ? entry->selectionEnd() : entry->cursorPosition();
        return MRFROM2SHORT(static_cast<USHORT>(start), static_cast<USHORT>(end));
    }
    case EM_SETTEXTLIMIT:
        entry->setMaxLength(SHORT1FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case EM_QUERYCHANGED: {
        bool changed = entry->isModified();
        entry->setModified(false);
        return MRFROMLONG(changed ? TRUE : FALSE);
    }
    case EM_CUT:
        entry->cut();
        return MRFROMLONG(TRUE);
    case EM_COPY:
        entry->copy();
        return MRFROMLONG(TRUE);
    case EM_CLEAR:
        entry->del();
        return MRFROMLONG(TRUE);
    case EM_PASTE:
        entry->paste();
        return MRFROMLONG(TRUE);
    case EM_REPLACETEXT: {
        auto* text = static_cast<const char*>(PVOIDFROMMP(mp1));
        box.ReplaceText(ToHostText(text ? text : ""));
        return MRFROMLONG(TRUE);
    }
    default:
        return MRFROMLONG(0);
    }
}

} // namespace

MRESULT ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ComboWidget* box = WidgetOf(hwnd);
    if (!box) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) return ListMessage(*box, msg, mp1, mp2);
    if (msg >= EM_QUERYCHANGED && msg <= EM_REPLACETEXT) return EntryMessage(*box, msg, mp1);
    switch (msg) {
    case CBM_SHOWLIST:
        box->ShowList(LONGFROMMP(mp1) != 0);
        return MRFROMLONG(TRUE);
    case CBM_ISLISTSHOWING:
        return MRFROMLONG(box->ListShowing() ? TRUE : FALSE);
    case WM_SETWINDOWPARAMS: {
        MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
        auto* params = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
        if (params && (params->fsStatus & WPM_TEXT))
            if (Window* w = FromHandle(hwnd)) box->SetEntryText(ToHostText(w->text));
        return result;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace numora::pm
