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

// The values of one column of a table, as text.
QSet<QString> Coluna(plantdb::Connection& c, const QString& coluna, const QString& tabela)
{
    QSet<QString> v;
    for (const auto& r : c.execute(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(coluna, tabela)).rows)
        v.insert(r.at(0).toString());
    return v;
}

// A station killed in the middle of a label job (after 1, 7 and 23 labels were through, while
// the next one is under way) leaves the database file whole, and the next job never uses again a
// box number or a sequence value that any row holds, nor puts a box number on two boxes.
TEST(StationKilledMidJob, NoBoxNumberOrSequenceValueComesBack)
{
    for (const int ponto : {1, 7, 23}) {
        SCOPED_TRACE(testing::Message() << "killed after label " << ponto);
        PlantDbFixture base;
        faults::PreparaEtiquetas(base.db());
        const QString arquivo = base.path();

        Estacao morta({QStringLiteral("labels"), arquivo, QStringLiteral("1000")});
        ASSERT_TRUE(morta.iniciou());
        for (QString l = morta.linha(); !l.startsWith(QStringLiteral("label %1 ").arg(ponto)); l = morta.linha())
            ASSERT_FALSE(l.isEmpty()) << "the station ended before label " << ponto;
        morta.mata();

        auto c = base.openAnother();
        EXPECT_EQ(Integridade(*c), QStringLiteral("ok"));
        const QString caixas = QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA");
        const QString producao = QStringLiteral("ZEFRA_PCP.PRODUCAO_AUTOMATICA");
        const QSet<QString> ids = Coluna(*c, QStringLiteral("ID_LOTE_ENTRADA"), caixas);
        const QSet<QString> numeros = Coluna(*c, QStringLiteral("NUMERO_CAIXA"), caixas);
        const QSet<QString> registros = Coluna(*c, QStringLiteral("ID_PRODUCAO_AUTOMATICA"), producao);
        EXPECT_GE(ids.size(), ponto);
        EXPECT_EQ(numeros.size(), ids.size()) << "a box number on two boxes";
        for (const QString& l : morta.linhas)
            if (l.startsWith(QStringLiteral("label "))) {
                EXPECT_TRUE(ids.contains(l.section(QLatin1Char(' '), 2, 2))) << "a label reported through has no box";
            }

        Estacao seguinte({QStringLiteral("labels"), arquivo, QStringLiteral("5")});
        ASSERT_TRUE(seguinte.iniciou());
        ASSERT_TRUE(seguinte.ateOFim()) << seguinte.linhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(seguinte.linhas.filter(QStringLiteral("label ")).size(), 5)
            << seguinte.linhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(seguinte.linhas.filter(QStringLiteral("message ")).isEmpty());

        EXPECT_EQ(Integridade(*c), QStringLiteral("ok"));
        const QSet<QString> novosIds = Coluna(*c, QStringLiteral("ID_LOTE_ENTRADA"), caixas) - ids;
        const QSet<QString> novosNumeros = Coluna(*c, QStringLiteral("NUMERO_CAIXA"), caixas) - numeros;
        const QSet<QString> novosRegistros = Coluna(*c, QStringLiteral("ID_PRODUCAO_AUTOMATICA"), producao) - registros;
        EXPECT_EQ(novosIds.size(), 5) << "a box id stored before the kill came back";
        EXPECT_EQ(novosNumeros.size(), 5) << "a box number stored before the kill came back";
        EXPECT_EQ(novosRegistros.size(), 5) << "a log id stored before the kill came back";
        const auto r
            = c->execute(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT NUMERO_CAIXA), COUNT(DISTINCT ID_PALLET)"
                                        " FROM ZEFRA_PCP.LOTE_ENTRADA"));
        EXPECT_EQ(r.rows.at(0).at(0).toInt(), ids.size() + 5);
        EXPECT_EQ(r.rows.at(0).at(1).toInt(), ids.size() + 5) << "a box number on two boxes";
        EXPECT_EQ(r.rows.at(0).at(2).toInt(), 1);
        std::printf("killed after label %d: %d boxes stored before the kill, next job 5 labels, %d box ids, %d box "
                    "numbers and %d log ids used again\n",
                    ponto, int(ids.size()), 5 - int(novosIds.size()), 5 - int(novosNumeros.size()),
                    5 - int(novosRegistros.size()));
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
    const auto pallets = c.execute(
        QStringLiteral("SELECT P.ID_PALLET, NVL(P.PESO, 0), "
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
    std::printf("two stations: %d reads, %d taken, %d answered with a message, %d silent; %d pallets checked\n", lidas,
                aceitas, lidas - aceitas - silenciosas, silenciosas, int(pallets.rows.size()));
}

} // namespace
