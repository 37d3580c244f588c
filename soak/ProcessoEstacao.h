#pragma once

// One process of a soak run as the coordinator sees it: a station (or the back office) started
// from this same program, its journal read line by line as it comes (and kept in the station's
// folder with its error output), its resident memory read from the system, and its end: by
// itself, or killed.

#include "Diario.h"

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>
#include <vector>

enum class TTipoEstacao { Leitura, Producao, Retaguarda };

// A process's resident memory in kB, and of it what is its own (heap, stacks): the rest is pages
// of files it maps (its code and libraries, the database's shared index), which the system can
// take back at any time.
struct TMemoria {
    qint64 residente = 0;
    qint64 anonima = 0;
};

class TProcessoEstacao : public QObject {
public:
    TProcessoEstacao(TTipoEstacao tipo, int numero, const QString& nome);

    // Starts the process with the station's own environment and folder.
    void Inicia(const QString& programa, const QStringList& argumentos, const QString& pasta);
    void Envia(const QByteArray& ordem);
    // SIGKILL, now; Mata also waits for the end and reads what the process wrote before it.
    void Mata();
    void MataJa();
    bool Encerrou() const { return processo_.state() == QProcess::NotRunning; }
    bool EsperaFim(int ms) { return Encerrou() || processo_.waitForFinished(ms); }
    // The resident memory now (0 once the process is gone).
    TMemoria Memoria() const;

    const TTipoEstacao tipo;
    const int numero;
    const QString nome;
    std::vector<diario::Linha> linhas;
    bool pronta = false;
    bool terminou = false;           // wrote "fim"
    bool morta = false;              // killed by the coordinator
    bool matarNaConfirmacao = false; // kill it while the label of its next confirmation is made
    static constexpr int kAtrasoMorteMs = 3;
    TMemoria memoriaInicio;
    TMemoria memoriaMeio; // at half the shift
    TMemoria memoriaFim;
    // Called for each line as it is read.
    std::function<void(TProcessoEstacao&, const diario::Linha&)> aoLer;

private:
    void Le();

    QProcess processo_;
    QFile diario_; // the journal as read, in the station's folder
};
