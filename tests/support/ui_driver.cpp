// SPDX-License-Identifier: GPL-3.0-or-later
// Host input for the window tests. This file is the only one of the window
// tests that sees Qt: it finds the widgets the layer shows and sends them the
// events a user's keyboard and mouse would.

#include "tests/support/ui_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace uitest {

namespace {

// Declared ahead of its definition because Focused falls back on it.
QLineEdit* InputEdit();

// Where a key goes: the focused widget, or, when the offscreen platform has not
// activated the window, the input line that the window gave the focus to.
QWidget* Focused() {
    QWidget* w = QApplication::focusWidget();
    if (!w) w = InputEdit();
    return w;
}

// Looks through the visible top-level windows in turn. An editable combo box's line comes before a
// plain line edit, and a combo box without one falls through to the line edit search. The result
// is null when no visible window holds either.
QLineEdit* InputEdit() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* combo = top->findChild<QComboBox*>())
            if (combo->lineEdit()) return combo->lineEdit();
        if (auto* edit = top->findChild<QLineEdit*>()) return edit;
    }
    return nullptr;
}

// A point of a window (y upwards) on the host screen (y downwards).
QPoint GlobalOf(HWND hwnd, POINTL p) {
    POINTL screen = p;
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &screen, 1);
    const LONG height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The bottom row is 0 in one system and height - 1 in the other: on a screen 800 high, y = 0
    // becomes 799 and y = 799 becomes 0.
    return QPoint(screen.x, height - 1 - screen.y);
}

QPoint LocalIn(QWidget* w, HWND hwnd, POINTL p) {
    return w->mapFromGlobal(GlobalOf(hwnd, p));
}

// Client coordinates (y upwards) to a host widget and its own coordinates.
QWidget* HostAt(HWND client, POINTL p, QPoint& local) {
    QPoint global = GlobalOf(client, p);
    QWidget* w = QApplication::widgetAt(global);
    if (!w) {
        // The offscreen platform may not hit-test; fall back to the frame's child there.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            QPoint inTop = top->mapFromGlobal(global);
            if (!top->rect().contains(inTop)) continue;
            // childAt gives null where the window has no child at that point; the window itself
            // then takes the event.
            w = top->childAt(inTop);
            if (!w) w = top;
            break;
        }
    }
    if (w) local = w->mapFromGlobal(global);
    return w;
}

} // namespace

void Settle() {
    // Host events post messages and messages cause host events: go round until
    // two rounds in a row find nothing posted.
    int quiet = 0;
    // The cap of 100 rounds ends the loop even if messages and events keep producing each other.
    for (int round = 0; round < 100 && quiet < 2; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QMSG m{};
        bool any = false;
        while (WinPeekMsg(nullptr, &m, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            // A quit message ends the settling at once and is not dispatched.
            if (m.msg == WM_QUIT) return;
            WinDispatchMsg(nullptr, &m);
        }
        // One busy round starts the count again: busy, quiet, busy, quiet, quiet ends after the
        // fifth round.
        quiet = any ? 0 : quiet + 1;
    }
}

void TypeText(std::string_view ascii) {
    for (char c : ascii) {
        // The target is looked up anew for each character, since settling after the previous one
        // may have moved the focus.
        QTest::keyClicks(Focused(), QString(QChar::fromLatin1(c)));
        Settle();
    }
}

void PressEnter() {
    QTest::keyClick(Focused(), Qt::Key_Return);
    Settle();
}

// The keys go out back to back and are settled once at the end, unlike TypeText, which settles
// after each character.
void PressBackspace(int times) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(Focused(), Qt::Key_Backspace);
    Settle();
}

void PressAlt(char letter) {
    // Qt numbers its letter keys in sequence from Key_A, so 'c' is raised to 'C', gives offset 2
    // and becomes Key_C. This holds for the letters A to Z in either case.
    QTest::keyClick(
        Focused(),
        static_cast<Qt::Key>(Qt::Key_A + (QChar::fromLatin1(letter).toUpper().unicode() - 'A')),
        Qt::AltModifier);
    Settle();
}

void PressCtrl(char letter) {
    QTest::keyClick(
        Focused(),
        static_cast<Qt::Key>(Qt::Key_A + (QChar::fromLatin1(letter).toUpper().unicode() - 'A')),
        Qt::ControlModifier);
    Settle();
}

void PressCtrlKeypad(char key) {
    // Any key other than '+' and '-' is taken as a digit: '7' gives offset 7 from Key_0. The
    // keypad modifier below is what tells these keys from the main block's.
    const Qt::Key k = key == '+'   ? Qt::Key_Plus
                      : key == '-' ? Qt::Key_Minus
                                   : static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
    QTest::keyClick(Focused(), k, Qt::ControlModifier | Qt::KeypadModifier);
    Settle();
}

void PressUp() {
    QTest::keyClick(Focused(), Qt::Key_Up);
    Settle();
}

void PressDown() {
    QTest::keyClick(Focused(), Qt::Key_Down);
    Settle();
}

namespace {

// Probes a point just inside the frame's lower-left corner and climbs from the widget there to its
// top-level window; null when nothing is found at that point.
QWidget* FrameWidgetOf(HWND frame) {
    QPoint local;
    QWidget* w = HostAt(frame, POINTL{2, 2}, local);
    return w ? w->window() : nullptr;
}

} // namespace

void SwitchAwayAndBack(HWND frame) {
    // Found before the other window opens, because the lookup goes by screen position and the new
    // window could cover that point.
    QWidget* own = FrameWidgetOf(frame);
    QLineEdit other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.show();
    other.activateWindow();
    (void)QTest::qWaitForWindowActive(&other);
    Settle();
    // Asks for the focus widget directly: the fallback in Focused could choose the frame's own
    // input line.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    Settle();
    if (own) {
        own->activateWindow();
        (void)QTest::qWaitForWindowActive(own);
    }
    Settle();
}

void RestoreFromTaskbar(HWND frame) {
    if (QWidget* own = FrameWidgetOf(frame)) {
        own->showNormal();
        own->activateWindow();
        (void)QTest::qWaitForWindowActive(own);
    }
    Settle();
}

void AnswerFontDialog(const std::function<void()>& fn, bool makeBoldItalic,
                      const std::function<void(bool bold, bool italic)>& seen) {
    // A modal dialog runs its own event loop while fn waits for it, so the answer has to come from
    // a timer that this loop serves. The lambda's references stay valid because the timer is
    // stopped before the function returns.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QFont font = dialog->currentFont();
        // Reported before any change, so seen gets the style the dialog opened with.
        seen(font.bold(), font.italic());
        if (makeBoldItalic) {
            // As a user picks it: the family's bold italic style in the list.
            for (const QString& style : QFontDatabase::styles(font.family())) {
                // The first style that is both bold and italic is taken at the current point size;
                // a family without one leaves the dialog's font unchanged.
                QFont candidate = QFontDatabase::font(font.family(), style, font.pointSize());
                if (candidate.bold() && candidate.italic()) {
                    dialog->setCurrentFont(candidate);
                    break;
                }
            }
        }
        dialog->accept();
    });
    timer.start(20);
    fn();
    timer.stop();
}

void Drag(HWND client, POINTL from, POINTL to) {
    QPoint local;
    QWidget* w = HostAt(client, from, local);
    if (!w) return;
    // The widget that takes the press also gets every move and the release, even when the path
    // leaves its bounds.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, local);
    Settle();
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the integer steps even: from 10 to 50 the points are
        // 15, 20 and so on, and step 8 lands exactly on 50.
        POINTL p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        QTest::mouseMove(w, LocalIn(w, client, p));
        Settle();
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, LocalIn(w, client, to));
    Settle();
}

void Click(HWND client, POINTL at) {
    QPoint local;
    QWidget* w = HostAt(client, at, local);
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, local);
    Settle();
}

void DoubleClick(HWND client, POINTL at) {
    QPoint local;
    QWidget* w = HostAt(client, at, local);
    if (!w) return;
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, local);
    Settle();
}

std::string ClipboardText() {
    return QApplication::clipboard()->text().toStdString();
}

void SetClipboardText(const std::string& utf8) {
    QApplication::clipboard()->setText(QString::fromStdString(utf8));
    Settle();
}

// Gives -1 when there is no input line.
int CursorPosition() {
    QLineEdit* edit = InputEdit();
    return edit ? edit->cursorPosition() : -1;
}

void AnswerBoxes(const std::function<void()>& fn, const std::function<void(std::string)>& seen) {
    // The timer needs a host application; the window layer takes this one
    // over when it connects.
    if (!QCoreApplication::instance()) {
        // QApplication keeps referring to argc and argv for its whole life, so they are static.
        static int argc = 1;
        static char name[] = "numora-test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The text is read before the box closes. The timer keeps running, so a box that opens
            // after this one is answered on a later tick.
            seen(box->text().toStdString());
            box->done(QMessageBox::Ok);
        }
    });
    timer.start(20);
    fn();
    timer.stop();
}

int DarkPixels(HWND hwnd, RECTL r) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || qobject_cast<QMessageBox*>(top)) continue;
        QImage image = top->grab().toImage();
        // Corners of the rectangle: the pixel rows and columns it covers.
        QPoint a = top->mapFromGlobal(GlobalOf(hwnd, POINTL{r.xLeft, r.yTop - 1}));
        // The right and top edges are exclusive, hence the - 1 on each: x from 10 to 20 and y from
        // 5 to 15 cover columns 10 to 19 and rows 5 to 14. The top row becomes the smaller host y,
        // so the loops run from a to b inclusive.
        QPoint b = top->mapFromGlobal(GlobalOf(hwnd, POINTL{r.xRight - 1, r.yBottom}));
        int dark = 0;
        for (int y = a.y(); y <= b.y(); ++y)
            for (int x = a.x(); x <= b.x(); ++x)
                if (image.valid(x, y) && qGray(image.pixel(x, y)) < 110) ++dark;
        return dark;
    }
    return -1;
}

namespace {

class PaintWatcher : public QObject {
  public:
    PaintWatcher(HWND hwnd, std::function<void(const std::vector<RECTL>&)> seen)
        : hwnd_(hwnd), seen_(std::move(seen)) {}
    // Turns each rectangle of the paint region y-up with exclusive right and top edges: in a
    // widget 100 high, top 10 and height 20 become yBottom 70 and yTop 90. Returning false lets
    // the widget go on to paint.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const int height = static_cast<QWidget*>(watched)->height();
            std::vector<RECTL> rects;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                rects.push_back(RECTL{r.left(), height - (r.top() + r.height()),
                                      r.left() + r.width(), height - r.top()});
            seen_(rects);
        }
        return false;
    }

  private:
    HWND hwnd_;
    std::function<void(const std::vector<RECTL>&)> seen_;
};

} // namespace

void WatchPaints(HWND hwnd, std::function<void(const std::vector<RECTL>&)> seen) {
    static QPointer<PaintWatcher> watcher;
    // Deleting the old watcher also removes it as an event filter, and deleting null does nothing.
    // This comes before the widget search, so a call that finds no widget leaves no watcher at
    // all.
    delete watcher.data();
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    // The window's own widget is the one at its lower-left corner, or one that holds it there.
    QPoint local;
    QWidget* widget = HostAt(hwnd, POINTL{1, 1}, local);
    // Climbs until a widget has the window's own height, or stops at the topmost one.
    while (widget && widget->parentWidget() && widget->height() != swp.cy)
        widget = widget->parentWidget();
    if (!widget) return;
    watcher = new PaintWatcher(hwnd, std::move(seen));
    widget->installEventFilter(watcher);
}

bool SaveFrameImage(HWND frame, const std::string& path) {
    (void)frame;
    // Saves the first visible top-level window that is not a message box; false when there is none
    // or the image cannot be written.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || qobject_cast<QMessageBox*>(top)) continue;
        return top->grab().save(QString::fromStdString(path), "PNG");
    }
    return false;
}

} // namespace uitest
