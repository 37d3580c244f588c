#pragma once

// What the roads of a screen need when another station keeps the plant database busy: the
// station's wait given to the library's connections as DBSync gives it, and the real error
// translator, whose window is answered by a modal script and whose texts are kept.

#include "support/ExpectedExceptions.h"
#include "support/RoteiroModal.h"

#include "frame/EsperaBanco.h"
#include "frame/EventGuard.h"
#include "frame/StationSettings.h"
#include "frame/U_Erro.h"

#include <QPlainTextEdit>
#include <QStringList>

// The station's bound (database/wait_seconds) on every connection of the module's session, with
// the wait cursor, for the life of the object.
class EsperaBancoDaEstacao {
public:
    explicit EsperaBancoDaEstacao(int segundos)
    {
        StationSettings::setValue(QStringLiteral("database/wait_seconds"), segundos);
        AplicaEsperaBanco();
    }
    ~EsperaBancoDaEstacao() { RetiraEsperaBanco(); }
    EsperaBancoDaEstacao(const EsperaBancoDaEstacao&) = delete;
    EsperaBancoDaEstacao& operator=(const EsperaBancoDaEstacao&) = delete;
};

// The library's error translator in place for the life of the object; the test provokes errors
// that reach it.
class TradutorGravado {
public:
    TradutorGravado()
    {
        testsupport::ExpectExceptions();
        F_Erro = new TF_Erro;
        InstallErrorTranslator();
    }
    ~TradutorGravado()
    {
        SetApplicationExceptionHandler({});
        delete F_Erro;
        F_Erro = nullptr;
    }
    TradutorGravado(const TradutorGravado&) = delete;
    TradutorGravado& operator=(const TradutorGravado&) = delete;

    // The answer to the translator's window: its text kept, then "&OK".
    RoteiroModal::Acao Ok()
    {
        return [this](QWidget* w) {
            EXPECT_EQ(w, F_Erro) << w->windowTitle().toStdString();
            if (w == F_Erro)
                textos << F_Erro->Memo1->toPlainText();
            acao::clica(w, "SpeedButton1");
        };
    }

    QStringList textos;
};

// The plant's wording of a database busy past the wait.
inline const QString kRegistroEmUso = QStringLiteral("Registro em uso por outro usuário. Tente novamente.");
