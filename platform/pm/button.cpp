// SPDX-License-Identifier: GPL-3.0-or-later
// Push buttons (WC_BUTTON, BS_PUSHBUTTON). A click, the space bar on the focused
// button and BM_CLICK each send WM_COMMAND (id, CMDSRC_PUSHBUTTON) to the owner.
// The "~" of the caption underlines the next letter; the letter is only drawn,
// never made a host shortcut, because the owner decides what Alt+letter does.

#include "platform/pm/control_classes.h"
#include "platform/pm/controls.h"
#include "platform/pm/layer.h"
#include "platform/pm/window.h"

#include <QKeyEvent>
#include <QPen>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <set>

namespace numora::pm {

namespace {

// The focus frame: the highlight colour where it stands out from the button's face (3:1, what a
// control's outline needs), the text colour where the palette's highlight is too close to it.
QColor FocusFrameColour(const QPalette& palette) {
    constexpr double Visible = 3.0;
    const QColor face = palette.color(QPalette::Button);
    const QColor highlight = palette.color(QPalette::Highlight);
    return Contrast(highlight, face) >= Visible ? highlight : palette.color(QPalette::ButtonText);
}

void SendCommand(HWND hwnd, bool fromPointer) {
    Window* w = FromHandle(hwnd);
    if (!w) return;
    SendToOwner(*w, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(w->id)),
                MPFROM2SHORT(CMDSRC_PUSHBUTTON, fromPointer ? TRUE : FALSE));
}

constexpr int FocusFrameWidth = 2;
constexpr int FocusFrameInset = 2; // from the button's edge

class PushButton : public QPushButton {
  public:
    PushButton(HWND hwnd, QWidget* parent) : QPushButton(parent), hwnd_(hwnd) {
        connect(this, &QPushButton::clicked, this, [this] { SendCommand(hwnd_, byPointer_); });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        Window* w = FromHandle(hwnd_);
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = w ? HostMnemonicText(w->text) : QString();
        // The focus mark whenever the button has the keyboard: the layer moves the focus between
        // tab stops itself, so the host never learns that the keyboard moved it.
        if (hasFocus()) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        painter.drawControl(QStyle::CE_PushButton, option);
        // The style's own mark is a faint dotted line in some styles and palettes: a solid frame
        // inside the button's edge shows on any palette.
        if (hasFocus()) {
            painter.setPen(QPen(FocusFrameColour(palette()), FocusFrameWidth));
            painter.setBrush(Qt::NoBrush);
            const int in = FocusFrameInset + FocusFrameWidth / 2;
            painter.drawRect(rect().adjusted(in, in, -in - 1, -in - 1));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        byPointer_ = true;
        QPushButton::mousePressEvent(event);
    }

    // The button uses the space bar; Tab moves to the next tab stop, and every
    // other key goes to the button's window, which hands it to the owner. A
    // key's release goes where its press went.
    void keyPressEvent(QKeyEvent* event) override {
        bool forward = true;
        if (IsSpace(event)) {
            byPointer_ = false;
            QPushButton::keyPressEvent(event);
            used_.insert(event->key());
        } else if (IsTabKey(event, forward) && MoveToTabStop(hwnd_, forward)) {
            used_.insert(event->key());
        } else {
            ForwardKey(hwnd_, event, false);
        }
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (used_.erase(event->key()) == 0)
            ForwardKey(hwnd_, event, true);
        else if (event->key() == Qt::Key_Space)
            QPushButton::keyReleaseEvent(event);
    }
    // Tab is handled above, not by the host's focus chain.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    static bool IsSpace(const QKeyEvent* event) {
        return event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier);
    }

    HWND hwnd_;
    bool byPointer_ = false;
    std::set<int> used_; // keys whose press the button used
};

} // namespace

QWidget* CreateButtonWidget(Window& window, QWidget* parentWidget, const CREATESTRUCT& cs) {
    auto* button = new PushButton(window.hwnd, parentWidget);
    // Tab stops take the focus from the keyboard; every button takes it from a click.
    button->setFocusPolicy((cs.flStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    button->setAutoDefault(false);
    // The host's accessible name, without the mnemonic marker.
    QString plain = ToHostText(cs.pszText ? cs.pszText : "");
    plain.remove(QLatin1Char('~'));
    button->setAccessibleName(plain);
    return button;
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case BM_CLICK:
        SendCommand(hwnd, false);
        return MRFROMLONG(TRUE);
    case WM_SETWINDOWPARAMS: {
        MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (Window* w = FromHandle(hwnd); w && w->widget) {
            QString plain = ToHostText(w->text);
            plain.remove(QLatin1Char('~'));
            w->widget->setAccessibleName(plain);
            w->widget->update();
        }
        return result;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace numora::pm
