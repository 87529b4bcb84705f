// SPDX-License-Identifier: GPL-3.0-or-later
// A query through KRunner's matching engine, the library the KRunner window
// runs its runners with: it finds Numora's runner by its dbusplugins file,
// asks it over the session bus, prints each match, then runs the match whose
// text is given (KRunner's Enter), with a stand-in for Plasma's clipboard
// service that prints what it is asked to copy.
// Usage: krunner_probe QUERY [TEXT_TO_RUN]

#include <QDBusConnection>
#include <QGuiApplication>
#include <QTimer>

#include <KRunner/QueryMatch>
#include <KRunner/RunnerManager>

#include <cstdio>

class Klipper : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.klipper.klipper")
  public:
    using QObject::QObject;
  public Q_SLOTS:
    Q_SCRIPTABLE void setClipboardContents(const QString& text) {
        std::printf("copied\t%s\n", qPrintable(text));
        std::fflush(stdout);
        QCoreApplication::quit();
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString query = QString::fromUtf8(argv[1]);
    const QString toRun = argc > 2 ? QString::fromUtf8(argv[2]) : QString();

    Klipper klipper;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/klipper", &klipper, QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService("org.kde.klipper"))
        return 3;

    Plasma::RunnerManager manager;
    for (const KPluginMetaData& runner : manager.runnerMetaDataList())
        std::printf("runner\t%s\n", qPrintable(runner.pluginId()));
    QObject::connect(&manager, &Plasma::RunnerManager::queryFinished, &app, [&] {
        Plasma::QueryMatch chosen(nullptr);
        for (const Plasma::QueryMatch& m : manager.matches()) {
            std::printf("match\t%s\t%s\n", qPrintable(m.text()), qPrintable(m.subtext()));
            if (m.text() == toRun) chosen = m;
        }
        std::fflush(stdout);
        if (toRun.isEmpty() || !chosen.isValid())
            QCoreApplication::quit();
        else
            manager.run(chosen);
    });
    manager.launchQuery(query);
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}

#include "krunner_probe.moc"
