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
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <map>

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
        browser_ = new QTextBrowser(this);
        browser_->setAccessibleName(HostPlainLayerText(WindowText::NameHelpText));
        browser_->setOpenLinks(false);
        layout->addWidget(browser_);
        connect(browser_, &QTextBrowser::anchorClicked, this,
                [this](const QUrl& url) { FollowLink(url); });
        browser_->installEventFilter(this);
    }

    // The browser lays the text out only when the help is first shown: doing it
    // while the program starts would keep its window blank for that long.
    void SetLibrary(const HelpLibrary& library) {
        markdown_ = library.markdown;
        laidOut_ = false;
    }

    void ShowTop() {
        LayOut();
        QTextCursor cursor(browser_->document());
        browser_->setTextCursor(cursor);
        browser_->verticalScrollBar()->setValue(0);
        browser_->setFocus();
    }

    bool ShowAnchor(const std::string& anchor) {
        LayOut();
        auto it = anchors_.find(anchor);
        if (it == anchors_.end()) return false;
        QTextBlock block = browser_->document()->findBlock(it->second);
        QTextCursor cursor(block);
        browser_->setTextCursor(cursor);
        // The heading goes to the top of the view, not just into it.
        QRectF where = browser_->document()->documentLayout()->blockBoundingRect(block);
        browser_->verticalScrollBar()->setValue(static_cast<int>(where.top()));
        return true;
    }

  protected:
    // Esc closes the help window wherever the focus is inside it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            SendFromHost(hwnd_, HM_DISMISS_WINDOW, MPVOID, MPVOID);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            SendFromHost(hwnd_, HM_DISMISS_WINDOW, MPVOID, MPVOID);
        else
            QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        // Closing only hides: the instance lives until WinDestroyHelpInstance.
        event->ignore();
        SendFromHost(hwnd_, HM_DISMISS_WINDOW, MPVOID, MPVOID);
    }

  private:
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
        if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment())
            ShowAnchor(url.fragment(QUrl::FullyDecoded).toStdString());
    }

    HWND hwnd_;
    QTextBrowser* browser_ = nullptr;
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
