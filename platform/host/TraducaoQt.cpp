/*
 * Maps the host's language index to one of Qt's catalogues, loads it and installs it for the whole
 * application.
 */
#include "platform/host/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

QTranslator* InstalaTraducaoQt(QCoreApplication& app, int idioma)
{
    const char* nome = nullptr;
    switch (idioma) {
    case 1: nome = "qt_pt_BR"; break;
    case 2: nome = "qt_es"; break;
    default: return nullptr;
    }
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* traducao = new QTranslator(&app);
    if (!traducao->load(QLatin1String(nome), pasta)) {
        // Deleted here because its parent, the application, would otherwise keep the unused
        // translator until exit.
        delete traducao;
        std::fprintf(stderr, "plant-host: Qt's translation %s is not installed in %s\n", nome, qPrintable(pasta));
        return nullptr;
    }
    QCoreApplication::installTranslator(traducao);
    return traducao;
}
