#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own dialogs and standard buttons (the print dialog, "OK"/"Cancel") in the operator's
// language: Qt's translations for the host's language index (1 Portuguese, 2 Spanish; English is
// Qt's own), from the system's Qt translations folder. The translator installed (owned by `app`),
// or null when there is none to install: when the language's file is missing Qt speaks English,
// and the host says so on stderr.
QTranslator* InstalaTraducaoQt(QCoreApplication& app, int idioma);
