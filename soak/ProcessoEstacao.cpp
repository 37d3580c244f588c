/*
 * Runs one child process and turns its standard output into journal lines. Inicia prepares the
 * folder, the environment and the output files and then starts the program; from there Le is
 * driven by the output signal, storing each raw line, parsing it and passing it to aoLer. Orders
 * go the other way, through standard input. The kill can come from the caller or from Le itself,
 * when it reads a confirmation it was told to wait for.
 */
#include "ProcessoEstacao.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <csignal>

TProcessoEstacao::TProcessoEstacao(TTipoEstacao tipo_, int numero_, const QString& nome_)
    : tipo(tipo_)
    , numero(numero_)
    , nome(nome_)
{
    connect(&processo_, &QProcess::readyReadStandardOutput, this, [this] { Le(); });
}

void TProcessoEstacao::Inicia(const QString& programa, const QStringList& argumentos, const QString& pasta)
{
    QDir().mkpath(pasta);
    // The station's private folder must be its own alone, as a session's runtime folder is.
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PLANTFLOOR_STATION_FILE"), pasta + QStringLiteral("/station.ini"));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta);
    ambiente.insert(QStringLiteral("ClientName"), nome);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    processo_.setProcessEnvironment(ambiente);
    processo_.setStandardErrorFile(pasta + QStringLiteral("/stderr.log"));
    diario_.setFileName(pasta + QStringLiteral("/journal.log"));
    // The journal is opened before the process starts, so its first output has somewhere to go; a
    // previous run's journal in the same folder is emptied.
    diario_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    processo_.start(programa, argumentos);
}

void TProcessoEstacao::Envia(const QByteArray& ordem)
{
    // An order sent before the process runs or after it ends is dropped silently. The newline
    // marks where the order ends.
    if (processo_.state() == QProcess::Running)
        processo_.write(ordem + '\n');
}

void TProcessoEstacao::Mata()
{
    MataJa();
    processo_.waitForFinished(30000);
    // Picks up the complete lines still buffered when the process ended.
    Le();
}

void TProcessoEstacao::MataJa()
{
    morta = true;
    ::kill(pid_t(processo_.processId()), SIGKILL);
}

TMemoria TProcessoEstacao::Memoria() const
{
    TMemoria m;
    QFile status(QStringLiteral("/proc/%1/status").arg(processo_.processId()));
    if (processo_.state() != QProcess::Running || !status.open(QIODevice::ReadOnly))
        return m;
    // Takes the first word after the colon: "VmRSS:  51200 kB" gives 51200.
    const auto kb = [](const QByteArray& linha) {
        return linha.mid(linha.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    };
    for (const QByteArray& l : status.readAll().split('\n')) {
        if (l.startsWith("VmRSS:"))
            m.residente = kb(l);
        else if (l.startsWith("RssAnon:"))
            m.anonima = kb(l);
    }
    return m;
}

void TProcessoEstacao::Le()
{
    // A line still without its newline stays in the buffer until the rest arrives.
    while (processo_.canReadLine()) {
        const QByteArray bruta = processo_.readLine();
        // The raw text is kept before parsing, so lines skipped below still reach the file.
        diario_.write(bruta);
        diario_.flush();
        const diario::Linha l = diario::Le(QString::fromUtf8(bruta));
        if (l.tipo().isEmpty())
            continue;
        linhas.push_back(l);
        // The label of that weighing is in the worker's hands: the kill lands in the middle of it.
        if (matarNaConfirmacao && l.tipo() == QLatin1String("confirmacao")) {
            // Cleared at once, so a further confirmation read before the timer fires schedules no
            // second kill.
            matarNaConfirmacao = false;
            QTimer::singleShot(kAtrasoMorteMs, this, [this] { MataJa(); });
        }
        if (aoLer)
            aoLer(*this, linhas.back());
    }
}
