// Faults a station lives with, injected into real processes on a real database file: a station
// killed in the middle of a label job, and two stations reading boxes into the same pallets at
// once. The stations are fault_station child processes; the checks read the file afterwards.

#include "FaultPlant.h"
#include "support/PlantDbFixture.h"

#include "platform/plantdb/Engine.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

namespace {

using plantdb::test::PlantDbFixture;

// A station started on the database, its output read line by line.
class Estacao {
public:
    explicit Estacao(const QStringList& argumentos)
    {
        processo_.setProgram(QStringLiteral(FAULT_STATION));
        processo_.setArguments(argumentos);
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start();
    }
    ~Estacao()
    {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(30000);
        }
    }
    bool iniciou() { return processo_.waitForStarted(30000); }

    // The next line, or an empty one when the process ended (or 60 s went by in silence).
    QString linha()
    {
        while (!processo_.canReadLine()) {
            if (processo_.state() == QProcess::NotRunning || !processo_.waitForReadyRead(60000)) {
                if (processo_.canReadLine())
                    break;
                return QString();
            }
        }
        const QString l = QString::fromLocal8Bit(processo_.readLine()).trimmed();
        linhas << l;
        return l;
    }
    // Every line up to the end of the process; true when it ended by itself with status 0.
    bool ateOFim()
    {
        while (!linha().isEmpty()) {
        }
        processo_.waitForFinished(60000);
        return processo_.exitStatus() == QProcess::NormalExit && processo_.exitCode() == 0;
    }
    void mata()
    {
        ::kill(pid_t(processo_.processId()), SIGKILL);
        processo_.waitForFinished(30000);
    }

    QStringList linhas;

private:
    QProcess processo_;
};

QSet<int> Valores(const QStringList& linhas, const QString& prefixo, int campo)
{
    QSet<int> v;
    for (const QString& l : linhas)
        if (l.startsWith(prefixo))
            v.insert(l.split(QLatin1Char(' ')).value(campo).toInt());
    return v;
}

// SQLite's own check of the file, beneath the plant database's dialect.
QString Integridade(plantdb::Connection& c)
{
    QString resultado;
    const auto guarda = [](void* r, int, char** valores, char**) {
        *static_cast<QString*>(r) += QString::fromUtf8(valores[0]);
        return 0;
    };
    sqlite3_exec(c.engine().handle(), "PRAGMA integrity_check", guarda, &resultado, nullptr);
    return resultado;
}

// Killed after 1, 7 and 23 stored labels, with the next box id handed out, the station leaves the
// database file whole, and the next job never hands out a box id handed out before the kill,
// stored or not.
TEST(StationKilledMidJob, NoBoxIdOrSequenceValueComesBack)
{
    for (const int ponto : {1, 7, 23}) {
        SCOPED_TRACE(testing::Message() << "killed after label " << ponto);
        PlantDbFixture base;
        std::unique_ptr<plantdb::Connection> fechar;
        const QString arquivo = base.path();

        Estacao morta({QStringLiteral("boxes"), arquivo, QStringLiteral("1000")});
        ASSERT_TRUE(morta.iniciou());
        for (QString l = morta.linha(); !l.startsWith(QStringLiteral("label %1 ").arg(ponto)); l = morta.linha())
            ASSERT_FALSE(l.isEmpty()) << "the station ended before label " << ponto;
        // Killed once the next label's box id is handed out, before its row is stored.
        ASSERT_TRUE(morta.linha().startsWith(QStringLiteral("drawn ")));
        morta.mata();
        const QSet<int> antes = Valores(morta.linhas, QStringLiteral("drawn "), 1);

        auto c = base.openAnother();
        EXPECT_EQ(Integridade(*c), QStringLiteral("ok"));
        const int guardadas =
            c->execute(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA")).rows.at(0).at(0).toInt();
        EXPECT_GE(guardadas, ponto);

        Estacao seguinte({QStringLiteral("boxes"), arquivo, QStringLiteral("5")});
        ASSERT_TRUE(seguinte.iniciou());
        ASSERT_TRUE(seguinte.ateOFim()) << seguinte.linhas.join(QLatin1Char('\n')).toStdString();
        const QSet<int> depois = Valores(seguinte.linhas, QStringLiteral("drawn "), 1);
        EXPECT_EQ(depois.size(), 5);
        EXPECT_FALSE(depois.intersects(antes)) << "a sequence value handed out before the kill came back";

        EXPECT_EQ(Integridade(*c), QStringLiteral("ok"));
        const auto r = c->execute(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT NUMERO_CAIXA) FROM ZEFRA_PCP.LOTE_ENTRADA"));
        EXPECT_EQ(r.rows.at(0).at(0).toInt(), guardadas + 5);
        EXPECT_EQ(r.rows.at(0).at(1).toInt(), guardadas + 5) << "a box number stored twice";
        std::printf("killed after label %d: %d box rows stored, %d values drawn before the kill, %d of them "
                    "drawn again\n", ponto, guardadas, int(antes.size()), int((depois & antes).size()));
    }
}

// Two stations read boxes into the same few pallets at once: every pallet's weight is the sum
// of its boxes, no pallet takes more boxes than it closes at, and every read that added nothing
// was answered with a message.
TEST(TwoStationsOneDatabase, PalletsStayWholeAndEveryRefusalIsTold)
{
    constexpr int Pallets = 30;
    constexpr int Caixas = 150;
    constexpr int Leituras = 500;
    PlantDbFixture base;
    faults::PreparaPlanta(base.db(), Pallets, Caixas);

    Estacao a({QStringLiteral("reads"), base.path(), QString::number(Leituras), QStringLiteral("11"),
               QString::number(Pallets), QString::number(Caixas)});
    Estacao b({QStringLiteral("reads"), base.path(), QString::number(Leituras), QStringLiteral("29"),
               QString::number(Pallets), QString::number(Caixas)});
    ASSERT_TRUE(a.iniciou());
    ASSERT_TRUE(b.iniciou());
    ASSERT_TRUE(a.ateOFim()) << a.linhas.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(b.ateOFim()) << b.linhas.join(QLatin1Char('\n')).toStdString();

    int silenciosas = 0;
    int lidas = 0;
    int aceitas = 0;
    for (const QString& l : a.linhas + b.linhas) {
        if (!l.startsWith(QStringLiteral("read ")))
            continue;
        ++lidas;
        aceitas += l.endsWith(QStringLiteral(" ok"));
        silenciosas += l.endsWith(QStringLiteral(" silent"));
    }
    EXPECT_EQ(lidas, 2 * Leituras);
    EXPECT_EQ(silenciosas, 0) << a.linhas.mid(0, 30).join(QLatin1Char('\n')).toStdString();

    plantdb::Connection& c = base.db();
    EXPECT_EQ(Integridade(c), QStringLiteral("ok"));
    const auto pallets = c.execute(QStringLiteral(
        "SELECT P.ID_PALLET, NVL(P.PESO, 0), "
        "(SELECT NVL(SUM(L.PESO), 0) FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_PALLET = P.ID_PALLET), "
        "(SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_PALLET = P.ID_PALLET) "
        "FROM ZEFRA_PCP.PALLET P ORDER BY 1"));
    int comCaixas = 0;
    for (const auto& p : pallets.rows) {
        SCOPED_TRACE(testing::Message() << "pallet " << p.at(0).toInt());
        EXPECT_NEAR(p.at(1).toDouble(), p.at(2).toDouble(), 1e-6);
        EXPECT_LE(p.at(3).toInt(), faults::CaixasPorPallet);
        comCaixas += p.at(3).toInt() > 0;
    }
    EXPECT_GT(comCaixas, 0) << "no read added a box: the run proves nothing";
    std::printf("two stations: %d reads, %d taken, %d answered with a message, %d silent; %d pallets checked\n",
                lidas, aceitas, lidas - aceitas - silenciosas, silenciosas, int(pallets.rows.size()));
}

} // namespace
