// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's host window and the pieces of the frame that other files of the layer use.
#pragma once

#include "platform/pm/canvas.h"
#include "platform/pm/window.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>

namespace numora::pm {

// Creates a frame's system menu (FID_SYSMENU): a menu shown as the title-bar button whose item
// at position 0 carries the pull-down with the standard items (menu.cpp).
void CreateSystemMenu(HWND frame);

// A minimised frame came back: it and its client are laid out again.
void FrameRestored(Window& frame);

// Paints the title-bar strip behind a title-bar button and the button's raised face (sunken
// while down); answers the face, on which the caller draws its mark (frame.cpp).
QRect PaintTitleButtonFace(QPainter& p, const QWidget& button, bool down);

class FrameWidget : public QWidget {
  public:
    explicit FrameWidget(HWND hwnd);
    void RequestGeometry(const QRect& g);
    // A press of the left button that moves the frame (or sizes it at edges) once the pointer
    // moves with the button held: a click alone hands nothing to the host, whose move would
    // otherwise wait for a release that already happened.
    void PressToMove(QPoint globalPos, Qt::Edges edges = {});
    void StartMove(QPoint globalPos);
    void StartResize(Qt::Edges edges, QPoint globalPos);
    void StartKeyTracking(bool size);
    void ForwardDrag(QMouseEvent* e);
    void ForwardRelease(QMouseEvent* e);

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    enum class Drag { None, Pressed, Move, Resize };
    int Border() const;
    bool Sizable() const;
    void SyncFromHost();
    void KeyTrack(QKeyEvent* e);
    void SettleBackingStore();

    HWND hwnd_;
    Drag drag_ = Drag::None;
    Qt::Edges edges_;
    QPoint pressGlobal_;
    QRect startGeometry_;
    QRect requested_;
    bool awaiting_ = false;
    QElapsedTimer requestClock_;
    bool keyTracking_ = false;
    bool keySize_ = false;
    SWP keyStart_{};
    bool settlePending_ = false;
};

} // namespace numora::pm
