// SPDX-License-Identifier: GPL-3.0-or-later
// Runs on a real X display (the test starts it on Xvfb): puts a text on
// the clipboard through the layer and lets xclip, another X client, read it.
// Exit status 0 when xclip reads exactly the text in UTF-8; 10 when it reads
// something else, 11 when the layer refuses the text, 12 without a display.

#include "platform/os/codepage.h"
#include "platform/os/sharedmem.h"
#include "platform/pm/pm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    SetProcessCodePage(CP850);
    HAB hab = WinInitialize(0);
    if (!WinCreateMsgQueue(hab, 0)) {
        std::fprintf(stderr, "no display\n");
        return 12;
    }
    const char text[] = "Gr\x81\xE1"
                        "e 0xFF";
    void* block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, sizeof text, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) !=
        NO_ERROR)
        return 1;
    std::memcpy(block, text, sizeof text);
    if (!WinOpenClipbrd(hab) || !WinEmptyClipbrd(hab) ||
        !WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(block), CF_TEXT, CFI_POINTER) ||
        !WinCloseClipbrd(hab)) {
        std::fprintf(stderr, "the layer refused the text\n");
        return 11;
    }

    // The clipboard owner must keep answering while xclip asks.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    QElapsedTimer clock;
    clock.start();
    while (xclip.state() != QProcess::NotRunning && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QByteArray got = xclip.readAllStandardOutput();
    const QByteArray expected = QByteArray("Grüße 0xFF");
    if (got != expected) {
        std::fprintf(stderr, "xclip read \"%s\"\n", got.constData());
        return 10;
    }
    return 0;
}
