// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's own texts and the host translation that goes with them.

#include "platform/pm/layer_texts.h"

#include "platform/pm/layer.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

using numora::pm::ToHostText;

// The one record of the layer's language, shared by the functions below. The translator belongs to
// the host application; the guarded pointer turns null when the application deletes it, so that a
// later change of language does not delete it twice.
struct LayerLanguage {
    WindowTextSet texts;
    std::string code;
    QPointer<QTranslator> translator; // installed in the host application
};

// Made on first use with the built-in English, so texts can be asked for before SetLayerTexts was
// ever called.
LayerLanguage& Current() {
    static LayerLanguage language = [] {
        LayerLanguage l;
        for (const WindowTextRow& row : WindowTexts)
            l.texts[static_cast<int>(row.id)] = row.english;
        return l;
    }();
    return language;
}

} // namespace

void SetLayerTexts(const WindowTextSet& texts, std::string_view language) {
    LayerLanguage& l = Current();
    l.texts = texts;
    l.code = language;
    numora::pm::InstallHostTranslation();
}

// The reference points into the shared record, where the next SetLayerTexts overwrites the string;
// copy a text that must outlast a change of language.
const std::string& LayerText(WindowText id) {
    return Current().texts[static_cast<int>(id)];
}

namespace numora::pm {

QString HostMnemonicText(std::string_view codePage) {
    QString host = ToHostText(codePage);
    QString out;
    bool marked = false;
    for (QChar c : host) {
        if (c == QLatin1Char('&')) {
            out += QStringLiteral("&&");
        } else if (c == QLatin1Char('~') && !marked) {
            out += QLatin1Char('&');
            marked = true;
        } else {
            out += c;
        }
    }
    return out;
}

QString HostLayerText(WindowText id) {
    return HostMnemonicText(LayerText(id));
}

QString HostPlainLayerText(WindowText id) {
    QString text = ToHostText(LayerText(id));
    text.remove(QLatin1Char('~'));
    return text;
}

void InstallHostTranslation() {
    LayerLanguage& l = Current();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return; // the host application installs it when it starts
    // The old translator goes before the check for English below, so that switching back to
    // English also removes it.
    if (l.translator) {
        app->removeTranslator(l.translator);
        delete l.translator;
    }
    if (l.code.empty() || l.code == "en" || l.code.starts_with("en_")) return;
    auto* translator = new QTranslator(app);
    // "qtbase_de_DE" falls back to "qtbase_de" by itself.
    if (translator->load(QStringLiteral("qtbase_") + QString::fromStdString(l.code),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app->installTranslator(translator);
        l.translator = translator;
    } else {
        delete translator;
    }
}

} // namespace numora::pm
