// SPDX-License-Identifier: GPL-3.0-or-later
// The widget of a window whose class brings none: host paint, mouse, wheel, key and focus
// events become the window's messages.
#pragma once

#include "platform/pm/pm.h"

#include <QPoint>
#include <QWidget>

namespace numora::pm {

struct KeyMessage {
    USHORT fs = 0; // KC_
    UCHAR repeat = 1;
    UCHAR scan = 0;
    USHORT ch = 0; // code-page byte
    USHORT vk = 0; // VK_
};

// The WM_CHAR of a host key event; false for a key the layer does not report.
bool TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool release,
                  bool autoRepeat, quint32 nativeScanCode, KeyMessage& out);
MPARAM KeyMp1(const KeyMessage& k);
MPARAM KeyMp2(const KeyMessage& k);

// The KC_ flags of the shift keys held.
USHORT ShiftFlags(Qt::KeyboardModifiers modifiers);

class Canvas : public QWidget {
  public:
    Canvas(HWND hwnd, QWidget* parent);
    HWND hwnd() const { return hwnd_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

  private:
    void Key(QKeyEvent* e, bool release);
    void TakeFocusIfNoneInWindow();
    MPARAM Position(QPointF p) const;
    HWND hwnd_;
    bool pressed1_ = false;
    bool motion1_ = false;
    bool pressed2_ = false;
    bool motion2_ = false;
    QPoint press1_;
    QPoint press2_;
};

} // namespace numora::pm
