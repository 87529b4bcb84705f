// SPDX-License-Identifier: GPL-3.0-or-later
// The help manager. A help instance is a window of the layer whose widget is
// the help window: a top-level text browser that shows the library's Markdown,
// follows links between its sections, and hides on Esc.

#include "platform/pm/control_classes.h"
#include "platform/pm/help_html.h"
#include "platform/pm/help_library.h"
#include "platform/pm/layer.h"
#include "platform/pm/window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

namespace numora::pm {

namespace {

constexpr LONG HelpWidth = 640;
constexpr LONG HelpHeight = 520;

class HelpWindow;

struct HelpState : ControlState {
    HelpLibrary library;
    std::string libraryName;
    HelpWindow* window = nullptr;
    ActivationReturn returnTo; // the window active when the help came up
};

// What WinCreateHelpInstance hands to the new window as its control data.
struct HelpCreateData {
    HelpLibrary* library;
    const char* libraryName;
};

class HelpWindow : public QWidget {
  public:
    explicit HelpWindow(HWND hwnd) : hwnd_(hwnd) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        browser_ = new QTextBrowser(this);
        browser_->setAccessibleName(HostPlainLayerText(WindowText::NameHelpText));
        browser_->setOpenLinks(false);
        layout->addWidget(browser_);
        connect(browser_, &QTextBrowser::anchorClicked, this,
                [this](const QUrl& url) { FollowLink(url); });
        browser_->installEventFilter(this);
        browser_->viewport()->installEventFilter(this);

        // The find bar below the text: Ctrl+F shows it, Esc hides it again.
        findBar_ = new QWidget(this);
        auto* bar = new QHBoxLayout(findBar_);
        bar->setContentsMargins(4, 4, 4, 4);
        findField_ = new QLineEdit(findBar_);
        findField_->setPlaceholderText(HostPlainLayerText(WindowText::HelpFind));
        findField_->setAccessibleName(HostPlainLayerText(WindowText::HelpFind));
        findField_->installEventFilter(this);
        bar->addWidget(findField_, 1);
        auto button = [&](Qt::ArrowType arrow, WindowText name, bool backward) {
            auto* b = new QToolButton(findBar_);
            b->setArrowType(arrow);
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAccessibleName(HostPlainLayerText(name));
            connect(b, &QToolButton::clicked, this, [this, backward] { Find(backward, true); });
            bar->addWidget(b);
        };
        button(Qt::UpArrow, WindowText::NameFindPrevious, true);
        button(Qt::DownArrow, WindowText::NameFindNext, false);
        connect(findField_, &QLineEdit::textEdited, this, [this] { Find(false, false); });
        layout->addWidget(findBar_);
        findBar_->hide();
    }

    // The browser lays the text out only when the help is first shown: doing it
    // while the program starts would keep its window blank for that long.
    void SetLibrary(const HelpLibrary& library) {
        markdown_ = library.markdown;
        laidOut_ = false;
        back_.clear();
        forward_.clear();
    }

    void ShowTop() {
        LayOut();
        back_.clear();
        forward_.clear();
        GoTo({0, 0});
        browser_->setFocus();
    }

    bool ShowAnchor(const std::string& anchor) {
        LayOut();
        auto it = anchors_.find(anchor);
        if (it == anchors_.end()) return false;
        QTextBlock block = browser_->document()->findBlock(it->second);
        // The heading goes to the top of the view, not just into it.
        QRectF where = browser_->document()->documentLayout()->blockBoundingRect(block);
        GoTo({static_cast<int>(where.top()), block.position()});
        return true;
    }

    // Finds the field's text after the selection (backward: before it), round
    // the end of the text when nothing follows; again: past the match shown,
    // otherwise from its start, so that typing grows the same match.
    bool Find(bool backward, bool again) {
        const QString text = findField_->text();
        if (text.isEmpty()) {
            MarkFound(true);
            return false;
        }
        QTextCursor from = browser_->textCursor();
        if (!again && !backward) from.setPosition(from.selectionStart());
        QTextDocument::FindFlags flags;
        if (backward) flags |= QTextDocument::FindBackward;
        QTextDocument* document = browser_->document();
        QTextCursor found = document->find(text, from, flags);
        if (found.isNull()) {
            QTextCursor edge(document);
            if (backward) edge.movePosition(QTextCursor::End);
            found = document->find(text, edge, flags);
        }
        MarkFound(!found.isNull());
        if (found.isNull()) return false;
        browser_->setTextCursor(found);
        browser_->ensureCursorVisible();
        return true;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            // The mouse's own back and forward buttons.
            const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
            if (b == Qt::BackButton || b == Qt::ForwardButton) {
                Step(b == Qt::BackButton);
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress && Key(watched, static_cast<QKeyEvent*>(event)))
            return true;
        return QWidget::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!Key(nullptr, event)) QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        // Closing only hides: the instance lives until WinDestroyHelpInstance.
        event->ignore();
        SendFromHost(hwnd_, HM_DISMISS_WINDOW, MPVOID, MPVOID);
    }

  private:
    // Where the reader is: the view's scroll position and the text cursor.
    struct Place {
        int scroll = 0;
        int cursor = 0;
    };

    // The help window's keys, wherever the focus is inside it; false: not one of them.
    bool Key(QObject* watched, QKeyEvent* e) {
        const bool inField = watched == findField_;
        const auto mods = e->modifiers() & ~Qt::KeypadModifier;
        if (e->key() == Qt::Key_Escape) {
            if (inField) {
                findBar_->hide();
                browser_->setFocus();
            } else {
                SendFromHost(hwnd_, HM_DISMISS_WINDOW, MPVOID, MPVOID);
            }
            return true;
        }
        if (e->matches(QKeySequence::Find)) {
            findBar_->show();
            findField_->setFocus();
            findField_->selectAll();
            return true;
        }
        if (e->matches(QKeySequence::FindNext) || e->matches(QKeySequence::FindPrevious)) {
            if (!findBar_->isVisible() || findField_->text().isEmpty()) {
                findBar_->show();
                findField_->setFocus();
                return true;
            }
            Find(e->matches(QKeySequence::FindPrevious), true);
            return true;
        }
        if (inField && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            Find(mods & Qt::ShiftModifier, true);
            return true;
        }
        if (mods == Qt::AltModifier && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
            Step(e->key() == Qt::Key_Left);
            return true;
        }
        if (!inField && mods == Qt::ControlModifier &&
            (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
            const bool end = e->key() == Qt::Key_End;
            QTextCursor cursor(browser_->document());
            if (end) cursor.movePosition(QTextCursor::End);
            browser_->setTextCursor(cursor);
            QScrollBar* bar = browser_->verticalScrollBar();
            bar->setValue(end ? bar->maximum() : bar->minimum());
            return true;
        }
        return false;
    }

    Place Here() const {
        return {browser_->verticalScrollBar()->value(), browser_->textCursor().position()};
    }
    void GoTo(Place place) {
        QTextCursor cursor(browser_->document());
        cursor.setPosition(std::clamp(place.cursor, 0, browser_->document()->characterCount() - 1));
        browser_->setTextCursor(cursor);
        browser_->verticalScrollBar()->setValue(place.scroll);
    }
    // Back (true) or forward along the links followed.
    void Step(bool back) {
        std::vector<Place>& from = back ? back_ : forward_;
        std::vector<Place>& to = back ? forward_ : back_;
        if (from.empty()) return;
        to.push_back(Here());
        GoTo(from.back());
        from.pop_back();
    }
    void MarkFound(bool found) {
        QPalette palette = QApplication::palette(findField_);
        if (!found) {
            // A red tint that the text stays readable on, light palette or dark.
            const QColor base = palette.color(QPalette::Base);
            const QColor red(220, 40, 40);
            palette.setColor(QPalette::Base, QColor((base.red() * 3 + red.red()) / 4,
                                                    (base.green() * 3 + red.green()) / 4,
                                                    (base.blue() * 3 + red.blue()) / 4));
        }
        findField_->setPalette(palette);
        findField_->setProperty("numoraFound", found);
    }

    // The whole library is built into a document of its own, which the
    // browser lays out once when it is handed over: filled inside the browser,
    // the document would be laid out again after every piece, in a time that
    // grows with the square of the text.
    void LayOut() {
        if (laidOut_) return;
        laidOut_ = true;
        auto* document = new QTextDocument(browser_);
        document->setUndoRedoEnabled(false);
        document->setDefaultFont(browser_->font());
        document->setHtml(QString::fromStdString(HelpHtml(markdown_)));
        // The browser deletes the document it had: a child of its own.
        browser_->setDocument(document);
        // Anchors from the headings as the browser laid them out, so that
        // each one names the block that shows it.
        anchors_.clear();
        HelpAnchors names;
        for (QTextBlock block = browser_->document()->begin(); block.isValid();
             block = block.next()) {
            if (block.blockFormat().headingLevel() == 0) continue;
            anchors_.emplace(names.Add(block.text().toStdString()), block.position());
        }
    }

    void FollowLink(const QUrl& url) {
        // Only links inside the library are followed; nothing is opened outside.
        if (!url.scheme().isEmpty() || !url.path().isEmpty() || !url.hasFragment()) return;
        const Place before = Here();
        if (!ShowAnchor(url.fragment(QUrl::FullyDecoded).toStdString())) return;
        back_.push_back(before);
        forward_.clear();
    }

    HWND hwnd_;
    QTextBrowser* browser_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findField_ = nullptr;
    std::vector<Place> back_, forward_;
    std::string markdown_;
    bool laidOut_ = false;
    std::map<std::string, int> anchors_;
};

HelpState* StateOf(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || !w->cls || w->cls->name != HelpClassName) return nullptr;
    return dynamic_cast<HelpState*>(w->state.get());
}

// Frames and the help instance each of them is associated with.
std::map<HWND, HWND>& Associations() {
    static std::map<HWND, HWND> associations;
    return associations;
}

} // namespace

QWidget* CreateHelpWidget(Window& window, QWidget* /*parentWidget*/, const CREATESTRUCT& cs) {
    auto state = std::make_unique<HelpState>();
    auto* data = static_cast<const HelpCreateData*>(cs.pCtlData);
    if (data) {
        state->library = std::move(*data->library);
        state->libraryName = data->libraryName ? data->libraryName : "";
    }
    auto* widget = new HelpWindow(window.hwnd);
    widget->setWindowTitle(ToHostText(cs.pszText ? cs.pszText : ""));
    widget->SetLibrary(state->library);
    state->window = widget;
    window.state = std::move(state);
    return widget;
}

namespace {

// Shows the help window, remembering which window to go back to when it is dismissed.
void ShowHelpWindow(HWND hwnd, HelpState& state) {
    if (!state.window->isVisible() || !state.window->isActiveWindow()) {
        ActivationReturn now = NoteActivation();
        if (now.window != state.window) state.returnTo = now;
    }
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
}

MRESULT Answer(ULONG code) {
    return MRFROMLONG(code);
}

} // namespace

MRESULT HelpProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HelpState* state = StateOf(hwnd);
    switch (msg) {
    case HM_HELP_CONTENTS:
    case HM_HELP_INDEX:
        if (!state) return Answer(HMERR_INVALID_INSTANCE);
        if (state->library.markdown.empty()) return Answer(HMERR_NO_LIBRARY);
        ShowHelpWindow(hwnd, *state);
        state->window->ShowTop();
        return Answer(HMERR_NO_ERROR);
    case HM_DISPLAY_HELP: {
        // A panel is named by the anchor of its heading.
        if (!state) return Answer(HMERR_INVALID_INSTANCE);
        auto* name = static_cast<const char*>(PVOIDFROMMP(mp1));
        if (!name) return Answer(HMERR_PANEL_NOT_FOUND);
        ShowHelpWindow(hwnd, *state);
        if (!state->window->ShowAnchor(HelpAnchor(name))) return Answer(HMERR_PANEL_NOT_FOUND);
        return Answer(HMERR_NO_ERROR);
    }
    case HM_DISMISS_WINDOW: {
        // Dismissed while in use, the help hands the keyboard back.
        const bool active =
            state && (state->window->isActiveWindow() || !QApplication::activeWindow());
        WinShowWindow(hwnd, FALSE);
        if (active && (state = StateOf(hwnd))) ReturnActivation(state->returnTo);
        return Answer(HMERR_NO_ERROR);
    }
    case HM_SET_HELP_WINDOW_TITLE:
        WinSetWindowText(hwnd, static_cast<PCSZ>(PVOIDFROMMP(mp1)));
        return Answer(HMERR_NO_ERROR);
    case HM_SET_HELP_LIBRARY_NAME: {
        if (!state) return Answer(HMERR_INVALID_INSTANCE);
        auto* name = static_cast<const char*>(PVOIDFROMMP(mp1));
        auto library = LoadHelpLibrary(name);
        if (!library) return Answer(HMERR_LOAD_LIBRARY);
        state->library = std::move(*library);
        state->libraryName = name;
        state->window->SetLibrary(state->library);
        return Answer(HMERR_NO_ERROR);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace numora::pm

using namespace numora::pm;

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit) {
    if (!phinit) return nullptr;
    if (!hab || !InApplication()) {
        phinit->ulReturnCode = HMERR_INVALID_INSTANCE;
        return nullptr;
    }
    auto library = LoadHelpLibrary(phinit->pszHelpLibraryName);
    if (phinit->cb < HELPINIT_SIZE || !library) {
        phinit->ulReturnCode = HMERR_LOAD_LIBRARY;
        return nullptr;
    }
    HelpCreateData data{&*library, phinit->pszHelpLibraryName};
    LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - HelpWidth) / 2;
    LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - HelpHeight) / 2;
    PCSZ title = phinit->pszHelpWindowTitle ? phinit->pszHelpWindowTitle
                                            : LayerText(WindowText::HelpTitle).c_str();
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, HelpClassName, title, 0, x, y, HelpWidth, HelpHeight,
                                nullptr, HWND_TOP, 0, &data, nullptr);
    phinit->ulReturnCode = hwnd ? HMERR_NO_ERROR : HMERR_LOAD_LIBRARY;
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
    if (!StateOf(hwndHelpInstance)) return FALSE;
    std::erase_if(Associations(), [&](const auto& a) { return a.second == hwndHelpInstance; });
    return WinDestroyWindow(hwndHelpInstance);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
    if (!FromHandle(hwndApp)) return FALSE;
    if (!hwndHelpInstance) {
        Associations().erase(hwndApp);
        return TRUE;
    }
    if (!StateOf(hwndHelpInstance)) return FALSE;
    Associations()[hwndApp] = hwndHelpInstance;
    return TRUE;
}

HWND WinQueryHelpInstance(HWND hwndApp) {
    // The instance of the window's frame, or of any frame above it.
    for (Window* w = FromHandle(hwndApp); w && !w->isDesktop(); w = w->parent) {
        auto it = Associations().find(w->hwnd);
        if (it != Associations().end() && StateOf(it->second)) return it->second;
    }
    return nullptr;
}
