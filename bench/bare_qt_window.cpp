// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the window's figures: the simplest Qt 6 window of the same
// shape and size as Numora's (an input line over six rows of text, 500 by 225
// pixels), with nothing behind it. Each key typed into the line sets the six
// rows to its text, so that a key changes as many pixels as in Numora.
// Started by bench/window_vs_peer.sh beside Numora and its peer.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Numora");
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit;
    layout->addWidget(line);
    std::array<QLabel*, 6> rows{};
    const char* const names[] = {"Dec", "Hex", "Bin", "Oct", "Exp", "Time"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = new QLabel(QString(names[i]) + "  0");
        layout->addWidget(rows[i]);
    }
    QObject::connect(line, &QLineEdit::textChanged, [&](const QString& text) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i]->setText(QString(names[i]) + "  " + text);
    });
    window.resize(500, 225);
    window.show();
    return app.exec();
}
