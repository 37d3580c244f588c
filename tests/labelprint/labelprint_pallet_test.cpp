// Pallets on the production line on the stand-in, through a recording screen: the open pallet
// found, created, handed back or renewed when full (closed, addressed, labelled), one per item or
// per station, F4 and F6. Then on the production-exit screen in-process, weighing into a
// loopback printer: the box that fills the pallet, a multiple-label run that fills one, and a
// pallet layout found inactive.

#include "ImpressaoFixture.h"
#include "ImpressoraFixture.h"

#include "frame/EventGuard.h"
#include "frame/NumEdit.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/TelaPalletGravada.h"
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"
#include "support/CorridaEstacoes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class PalletLinha : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, 10001)"));
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "SITUACAO, IMPRIME_ETIQUETA_PALLET, QUANTIDADE_PRODUZIDA_PALLET, UNIDADE_PRODUZIDA_PALLET, "
            "PALLET_DISTINTO) VALUES (11, 1, 1, 'A', 1, 4, 'C', 0)"));
    }

public:
    void pallet(int id, const QString& situacao, const QString& terminal = kEstacao)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SITUACAO, ORIGEM, ID_ITEM_TABELA_PCP, NOME_TERMINAL) "
                "VALUES (%1, '%2', 'P', 11, :T)")
                .arg(id)
                .arg(situacao),
            {{QStringLiteral("T"), plantdb::BindType::Text, terminal}});
    }
    // `n` boxes of the item on a pallet; `extras` marks them (cancelled...).
    void caixas(int pallet, int n, const QString& extras = QString())
    {
        static int proxima = 1000;
        for (int i = 0; i < n; ++i) {
            const int id = ++proxima;
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_PALLET, ID_ITEM_TABELA_PCP, PESO) "
                    "VALUES (%1, %2, 11, 20)")
                    .arg(id)
                    .arg(pallet));
            if (extras == QLatin1String("estornada"))
                // As the screen's reversal leaves it: through the boxes' package.
                sql(QStringLiteral("BEGIN ZEFRA_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA(%1, 3); END;").arg(id));
            else if (!extras.isEmpty())
                sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET %1 WHERE ID_LOTE_ENTRADA = %2")
                        .arg(extras)
                        .arg(id));
        }
    }
    QString situacao(int id)
    {
        return valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1").arg(id)).toString();
    }
    int abertos(const QString& terminal = QString())
    {
        return valor(QStringLiteral(
                         "SELECT COUNT(*) FROM ZEFRA_PCP.PALLET WHERE SITUACAO = 'I' AND ID_ITEM_TABELA_PCP = 11")
                     + (terminal.isEmpty() ? QString() : QStringLiteral(" AND NOME_TERMINAL = '%1'").arg(terminal)))
            .toInt();
    }
};

TEST_F(PalletLinha, ThePanelShowsTheItemsOpenPalletCreatingOrHandingBackAsNeeded)
{
    const struct {
        const char* nome;
        std::function<void(PalletLinha&)> planta;
        bool estorno;
        QString produzido, saldo;
        int palletNaLinha; // 0: a new pallet
        int anterior;      // F6 offers this pallet (0: none)
    } casos[] = {
        {"no open pallet: one is created", [](PalletLinha&) {}, false, "0", "4", 0, 0},
        {"an open pallet with boxes (a cancelled and a reversed box do not count)",
         [](PalletLinha& t) {
             t.pallet(500, "I");
             t.caixas(500, 2);
             t.caixas(500, 1, QStringLiteral("CANCELADO = 1"));
             t.caixas(500, 1, QStringLiteral("estornada"));
         },
         false, "2", "2", 500, 0},
        {"an empty pallet after a closed one: F6 offers it",
         [](PalletLinha& t) {
             t.pallet(400, "C");
             t.caixas(400, 4);
             t.pallet(500, "I");
         },
         false, "0", "4", 500, 400},
        {"a given-up pallet is not offered",
         [](PalletLinha& t) {
             t.pallet(400, "E");
             t.pallet(500, "I");
         },
         false, "0", "4", 500, 0},
        {"reversal mode with room on the previous pallet: the line goes back to it, counters and all",
         [](PalletLinha& t) {
             t.pallet(400, "C");
             t.caixas(400, 3);
             t.pallet(500, "I");
         },
         true, "3", "1", 400, 0},
        {"reversal mode, the previous pallet full: the empty one stays",
         [](PalletLinha& t) {
             t.pallet(400, "C");
             t.caixas(400, 4);
             t.pallet(500, "I");
         },
         true, "0", "4", 500, 400},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA"));
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PALLET"));
        c.planta(*this);
        TelaPallet tela;
        tela.estorno = c.estorno;
        TEstadoPalletLinha estado;
        TPalletLinha linha(tela, estado);
        linha.habilitarPallet(1);
        EXPECT_TRUE(tela.painel);
        EXPECT_EQ(tela.unidade, QStringLiteral("Cx"));
        EXPECT_EQ(tela.programado, QStringLiteral("4"));
        EXPECT_EQ(tela.produzido, c.produzido);
        EXPECT_EQ(tela.saldo, c.saldo);
        EXPECT_EQ(abertos(), 1) << "one open pallet per item";
        const int naLinha = c.palletNaLinha
            ? c.palletNaLinha
            : valor(QStringLiteral("SELECT MAX(ID_PALLET) FROM ZEFRA_PCP.PALLET")).toInt();
        EXPECT_EQ(estado.nId_Pallet, naLinha);
        EXPECT_EQ(situacao(naLinha), QStringLiteral("I"));
        EXPECT_EQ(tela.pallet, QString::number(naLinha));
        EXPECT_EQ(estado.nId_PalletAnterior, c.anterior);
        EXPECT_EQ(tela.reabrir, c.anterior != 0);
        if (c.anterior) {
            EXPECT_EQ(tela.caption, QStringLiteral("<F6> Reabrir %1").arg(c.anterior));
        }
        EXPECT_TRUE(tela.etiquetas.isEmpty());
    }

    sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PALLET"));
    TelaPallet cria;
    TEstadoPalletLinha estadoCria;
    TPalletLinha criando(cria, estadoCria);
    criando.habilitarPallet(1);
    const plantdb::ResultSet novo = sql(QStringLiteral(
        "SELECT ORIGEM, NOME_TERMINAL, CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO, TIPO FROM ZEFRA_PCP.PALLET"
        " WHERE ID_PALLET = (SELECT MAX(ID_PALLET) FROM ZEFRA_PCP.PALLET)"));
    ASSERT_EQ(novo.rows.size(), 1u);
    EXPECT_EQ(novo.rows[0][0].toString(), QStringLiteral("P"));
    EXPECT_EQ(novo.rows[0][1].toString(), kEstacao);
    EXPECT_EQ(novo.rows[0][2].toInt(), 10);
    EXPECT_EQ(novo.rows[0][3].toInt(), 1);
    EXPECT_EQ(novo.rows[0][4].toString(), QStringLiteral("N"));
    TelaPallet tela;
    TEstadoPalletLinha estado;
    TPalletLinha linha(tela, estado);
    linha.habilitarPallet(0);
    EXPECT_FALSE(tela.painel);
}

TEST_F(PalletLinha, AnItemWithoutAPalletQuantityGetsNoPallet)
{
    // The panel may be asked for by a line's other order (the operator may choose among them)
    // while the item in work has no pallet quantity: a pallet of nothing would be full at once,
    // closed and labelled empty, again at every call.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET IMPRIME_ETIQUETA_PALLET = NULL, "
                       "QUANTIDADE_PRODUZIDA_PALLET = NULL WHERE ID_ITEM_TABELA_PCP = 11"));
    TelaPallet tela;
    tela.painel = true;
    TEstadoPalletLinha estado;
    TPalletLinha linha(tela, estado);
    linha.habilitarPallet(1);
    linha.habilitarPallet(1);
    EXPECT_FALSE(tela.painel);
    EXPECT_EQ(estado.nId_Pallet, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.PALLET")).toInt(), 0);
    EXPECT_TRUE(tela.etiquetas.isEmpty());
}

TEST_F(PalletLinha, AFullPalletIsClosedAddressedLabelledAndExactlyOneNextIsOpened)
{
    sql(QStringLiteral("INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO, "
                       "ATIVO, TIPO_ENDERECO) VALUES (70, 7, 'A01', 1, 'L')"));
    sql(QStringLiteral(
        "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ENDERECAR_AUTOMATICAMENTE = 1, ID_ENDERECO_ALMOXARIFADO = 70"));
    pallet(500, "I");
    caixas(500, 4);
    TelaPallet tela;
    TEstadoPalletLinha estado;
    TPalletLinha linha(tela, estado);
    linha.habilitarPallet(1);
    EXPECT_EQ(situacao(500), QStringLiteral("C"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_ENDERECO_ALMOXARIFADO || '/' || ID_CAMARA FROM ZEFRA_PCP.PALLET "
                                   "WHERE ID_PALLET = 500"))
                  .toString(),
              QStringLiteral("70/7"));
    EXPECT_EQ(tela.etiquetas, QList<int>{500});
    EXPECT_EQ(abertos(), 1);
    EXPECT_GT(estado.nId_Pallet, 500);
    EXPECT_EQ(tela.produzido, QStringLiteral("0"));
    EXPECT_EQ(tela.saldo, QStringLiteral("4"));
    EXPECT_EQ(estado.nId_PalletAnterior, 500) << "the closed pallet may be reopened";
}

TEST_F(PalletLinha, OnePalletPerStationWhenTheItemSaysSo)
{
    for (int distinto : {1, 0}) {
        SCOPED_TRACE(distinto);
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PALLET"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET PALLET_DISTINTO = %1").arg(distinto));
        pallet(500, "I", QStringLiteral("ESTACAO08"));
        TelaPallet tela;
        TEstadoPalletLinha estado;
        TPalletLinha linha(tela, estado);
        linha.habilitarPallet(1);
        if (distinto) {
            EXPECT_NE(estado.nId_Pallet, 500);
            EXPECT_EQ(abertos(kEstacao), 1);
            EXPECT_EQ(abertos(QStringLiteral("ESTACAO08")), 1);
        } else {
            EXPECT_EQ(estado.nId_Pallet, 500) << "all stations share it";
            EXPECT_EQ(abertos(), 1);
        }
    }
}

// Two stations share the item's pallet and set up its panel at the same moment while a third
// holds the write lock: both find the pallet missing (or full) before the lock and wait for it.
// One pallet is opened (or closed and labelled) once, and both stations go on with the same next one.
struct PalletLinhaSimultaneo {
    const char* nome;
    int caixasNo500; // -1: the item has no pallet yet; else pallet 500 open with that many boxes
    int etiquetas;   // pallet labels printed, all stations together
};

void PrintTo(const PalletLinhaSimultaneo& c, std::ostream* os)
{
    *os << c.nome;
}

class CorridaPalletLinha : public PalletLinha, public ::testing::WithParamInterface<PalletLinhaSimultaneo> { };

TEST_P(CorridaPalletLinha, OnePalletOpenedOrClosedOnceForBothStations)
{
    const PalletLinhaSimultaneo& c = GetParam();
    if (c.caixasNo500 >= 0) {
        pallet(500, "I");
        caixas(500, c.caixasNo500);
    }
    double naLinha[2] = {0, 0};
    QList<int> etiquetas[2];
    const auto estacao = [&](int i, const QString& terminal) {
        return [&, i, terminal](const std::function<void()>& largada) {
            TelaPallet tela(11, terminal);
            TEstadoPalletLinha estado;
            TPalletLinha linha(tela, estado);
            tela.OrdemProducao();
            largada();
            linha.habilitarPallet(1);
            naLinha[i] = estado.nId_Pallet;
            etiquetas[i] = tela.etiquetas;
        };
    };
    ASSERT_TRUE(CorridaEstacoes::Corre(arquivo, {estacao(0, kEstacao), estacao(1, QStringLiteral("ESTACAO08"))}));

    EXPECT_EQ(abertos(), 1);
    EXPECT_GT(naLinha[0], 500);
    EXPECT_EQ(naLinha[0], naLinha[1]) << "both stations go on with the same pallet";
    EXPECT_EQ(situacao(int(naLinha[0])), QStringLiteral("I"));
    EXPECT_EQ(etiquetas[0].size() + etiquetas[1].size(), c.etiquetas);
    if (c.caixasNo500 >= 0) {
        EXPECT_EQ(situacao(500), QStringLiteral("C"));
    }
}

INSTANTIATE_TEST_SUITE_P(DuasEstacoes, CorridaPalletLinha,
                         ::testing::Values(PalletLinhaSimultaneo{"NoPalletYet", -1, 0},
                                           PalletLinhaSimultaneo{"FullPallet", 4, 1}),
                         [](const ::testing::TestParamInfo<PalletLinhaSimultaneo>& i) {
                             return std::string(i.param.nome);
                         });

TEST_F(PalletLinha, AStationGoesOnWithThePalletAnotherStationOpenedAfterClosingTheSharedOne)
{
    pallet(500, "I");
    caixas(500, 2);
    TelaPallet tela;
    TEstadoPalletLinha estado;
    TPalletLinha linha(tela, estado);
    linha.habilitarPallet(1);
    ASSERT_EQ(estado.nId_Pallet, 500);
    // Another station closed it early (F4) and opened the next one.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'C' WHERE ID_PALLET = 500"));
    pallet(501, "I", QStringLiteral("ESTACAO08"));
    linha.ReabreBuscaPallet(); // as after this station's next label
    EXPECT_EQ(estado.nId_Pallet, 501) << "no box of this station may go onto the closed pallet";
    EXPECT_EQ(tela.pallet, QStringLiteral("501"));
    EXPECT_TRUE(tela.etiquetas.isEmpty());
}

TEST_F(PalletLinha, F6GivesNothingBackOnceAnotherStationPutABoxOnTheEmptyPallet)
{
    pallet(500, "C");
    caixas(500, 2);
    pallet(501, "I");
    TelaPallet tela;
    TEstadoPalletLinha estado;
    TPalletLinha linha(tela, estado);
    linha.habilitarPallet(1);
    ASSERT_EQ(estado.nId_PalletAnterior, 500);
    ASSERT_TRUE(tela.reabrir);
    caixas(501, 1); // labelled at another station meanwhile
    linha.b_reabrirpalletClick();
    EXPECT_EQ(situacao(501), QStringLiteral("I")) << "a pallet with a box is never given up";
    EXPECT_EQ(situacao(500), QStringLiteral("C"));
    EXPECT_EQ(estado.nId_Pallet, 501);
    EXPECT_EQ(tela.produzido, QStringLiteral("1"));
    EXPECT_FALSE(tela.reabrir);
}

TEST_F(PalletLinha, F4ClosesOnlyAStartedPalletAndF6GivesBackAnEmptyOne)
{
    pallet(500, "I");
    TelaPallet tela;
    TEstadoPalletLinha estado;
    TPalletLinha linha(tela, estado);
    linha.habilitarPallet(1);
    EXPECT_FALSE(Guard([&] { linha.b_palletClick(); }));
    EXPECT_EQ(tela.mensagens,
              QStringList{
                  QStringLiteral("Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!")});
    EXPECT_EQ(situacao(500), QStringLiteral("I"));

    caixas(500, 2);
    linha.habilitarPallet(1);
    tela.sim = false;
    linha.b_palletClick();
    EXPECT_EQ(tela.perguntas.value(0), QStringLiteral("Deseja encerrar o Pallet: 500 e emitir a etiqueta do mesmo?"));
    EXPECT_EQ(situacao(500), QStringLiteral("I")) << "No closes nothing";
    tela.sim = true;
    linha.b_palletClick();
    EXPECT_EQ(situacao(500), QStringLiteral("C"));
    EXPECT_EQ(tela.etiquetas, QList<int>{500});
    const int novo = int(estado.nId_Pallet);
    EXPECT_GT(novo, 500);
    EXPECT_EQ(estado.nId_PalletAnterior, 500);

    // F6: the new empty pallet is given up and the closed one is open again.
    linha.b_reabrirpalletClick();
    EXPECT_EQ(tela.perguntas.last(), QStringLiteral("Deseja reabrir o Pallet: 500 ?"));
    EXPECT_EQ(situacao(novo), QStringLiteral("E"));
    EXPECT_EQ(situacao(500), QStringLiteral("I"));
    EXPECT_EQ(estado.nId_Pallet, 500);
    EXPECT_EQ(tela.pallet, QStringLiteral("500"));
    EXPECT_EQ(tela.produzido, QStringLiteral("2"));
    EXPECT_FALSE(tela.reabrir);
    EXPECT_EQ(abertos(), 1);
}

// ---------------------------------------------------------------------------------------------

constexpr int kLayoutCaixa = 701;
constexpr int kLayoutPallet = 702;

class PalletTela : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral(
            "UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 2, QUANTIDADE_MAX_ETIQ_MULTIPLA = 0"));
        // One line each: the box number; for the pallet what its label was started with (no box
        // number) and the pallet.
        plantdb::test::PlantRows linhas(*conexao);
        const std::pair<int, QString> layouts[] = {
            {kLayoutCaixa, QStringLiteral("SELECT :NUMERO_CAIXA V FROM DUAL")},
            {kLayoutPallet, QStringLiteral("SELECT :NUMERO_CAIXA || ' PALLET ' || :ID_PALLET V FROM DUAL")},
        };
        for (const auto& [id, sqlLayout] : layouts) {
            linhas.labelLayout({.id = id, .description = QStringLiteral("ETIQUETA"), .sql = sqlLayout});
            linhas.layoutRegister(id, id, 1, 0);
            linhas.layoutField({id, 1, QStringLiteral("V"), QStringLiteral("V")});
        }
        ProdutoDaOrdem(*conexao, kLayoutCaixa);
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO, "
            "ATIVO, TIPO_ENDERECO) VALUES (70, 7, 'A01', 1, 'L')"));
        // Two boxes fill a pallet, which is then addressed to A01 of chamber 7.
        sql(QStringLiteral(
            "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET IMPRIME_ETIQUETA_PALLET = 1, ID_LAYOUT_ETIQUETA_PALLET = 702, "
            "QUANTIDADE_PRODUZIDA_PALLET = 2, UNIDADE_PRODUZIDA_PALLET = 'C', PALLET_DISTINTO = 0, "
            "ENDERECAR_AUTOMATICAMENTE = 1, ID_ENDERECO_ALMOXARIFADO = 70 WHERE ID_ITEM_TABELA_PCP = 11"));
    }
    void TearDown() override
    {
        FechaTelaEmProducao();
        ImpressaoTest::TearDown();
    }

    // The screen in production on line 1 with product 10001 of order 1 named.
    TF_ImpressaoEtiquetas* mostra() { return TelaEmProducao(LoginNaLinha()); }
    // The printer's jobs once it has `n` of them, the event loop running meanwhile: the worker
    // talks to the screen through it (the pallet panel after each box). Fewer when the bound
    // passes first: the callers check the count.
    std::vector<QByteArray> impressos(size_t n)
    {
        std::vector<QByteArray> jobs;
        (void)QTest::qWaitFor([&] { return (jobs = impressora->waitForJobs(n, 0)).size() >= n; }, 20000);
        return jobs;
    }
    // One weighing confirmed with F5; waits until the printer has `jobs` labels in all and the
    // last run has ended.
    std::vector<QByteArray> pesa(TF_ImpressaoEtiquetas* t, size_t jobs)
    {
        t->BitBtn3->setEnabled(true);
        guitest::pressKey(t, Qt::Key_F5);
        const std::vector<QByteArray> recebidos = impressos(jobs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
        return recebidos;
    }
    QVariant pallet(const QString& coluna, double id)
    {
        return valor(
            QStringLiteral("SELECT %1 FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %2").arg(coluna).arg(qlonglong(id)));
    }
    QList<int> abertos()
    {
        QList<int> ids;
        for (const auto& l :
             sql(QStringLiteral("SELECT ID_PALLET FROM ZEFRA_PCP.PALLET WHERE SITUACAO = 'I' ORDER BY 1")).rows)
            ids << l.front().toInt();
        return ids;
    }
    int caixasNoPallet(double id)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = %1")
                         .arg(qlonglong(id)))
            .toInt();
    }

    std::unique_ptr<TcpPrinterSink> impressora;
};

TEST_F(PalletTela, TheBoxThatFillsThePalletClosesAddressesAndLabelsItAndTheNextOneOpens)
{
    TF_ImpressaoEtiquetas* t = mostra();
    ASSERT_TRUE(t->PnlPallet->isVisible());
    const double primeiro = t->nId_Pallet;
    ASSERT_GT(primeiro, 0);
    EXPECT_EQ(t->lb_Pallet->text(), QString::number(qlonglong(primeiro)));
    EXPECT_EQ(t->lb_Programado->text(), QStringLiteral("2"));
    EXPECT_EQ(t->lb_Produzido->text(), QStringLiteral("0"));
    EXPECT_EQ(t->lb_Saldo->text(), QStringLiteral("2"));
    EXPECT_EQ(t->lb_UndSaldo->text(), QStringLiteral("Cx"));

    pesa(t, 1);
    EXPECT_EQ(caixasNoPallet(primeiro), 1);
    EXPECT_EQ(t->lb_Produzido->text(), QStringLiteral("1"));
    EXPECT_EQ(t->lb_Saldo->text(), QStringLiteral("1"));
    EXPECT_EQ(pallet(QStringLiteral("SITUACAO"), primeiro).toString(), QStringLiteral("I"));

    // The second box fills it: closed, addressed, its label printed after the box's.
    const std::vector<QByteArray> jobs = pesa(t, 3);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(QString::fromUtf8(jobs[2]).trimmed(), QStringLiteral("ISENTO PALLET %1").arg(qlonglong(primeiro)));
    EXPECT_EQ(caixasNoPallet(primeiro), 2);
    EXPECT_EQ(pallet(QStringLiteral("SITUACAO"), primeiro).toString(), QStringLiteral("C"));
    EXPECT_EQ(pallet(QStringLiteral("ID_ENDERECO_ALMOXARIFADO || '/' || ID_CAMARA"), primeiro).toString(),
              QStringLiteral("70/7"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = 'ISENTO'")).toInt(), 0)
        << "a pallet label records no box";

    // Exactly one next pallet, on the line and on the panel; F6 offers the full one back.
    const QList<int> abertosAgora = abertos();
    ASSERT_EQ(abertosAgora.size(), 1);
    const double segundo = abertosAgora.front();
    EXPECT_GT(segundo, primeiro);
    EXPECT_EQ(t->nId_Pallet, segundo);
    EXPECT_EQ(t->lb_Pallet->text(), QString::number(qlonglong(segundo)));
    EXPECT_EQ(t->lb_Produzido->text(), QStringLiteral("0"));
    EXPECT_EQ(t->lb_Saldo->text(), QStringLiteral("2"));
    EXPECT_TRUE(t->b_reabrirpallet->isVisible());
    EXPECT_EQ(t->b_reabrirpallet->text(), QStringLiteral("<F6> Reabrir %1").arg(qlonglong(primeiro)));
    EXPECT_EQ(servicos.messages.texts(), QStringList());

    // The next box goes onto it.
    pesa(t, 4);
    EXPECT_EQ(caixasNoPallet(segundo), 1);
    EXPECT_EQ(abertos(), QList<int>{int(segundo)});

    // "Etq. Pallet" prints the open pallet's label again.
    t->btnEtqPallet->click();
    const std::vector<QByteArray> depois = impressos(5);
    ASSERT_EQ(depois.size(), 5u);
    EXPECT_EQ(QString::fromUtf8(depois[4]).trimmed(), QStringLiteral("ISENTO PALLET %1").arg(qlonglong(segundo)));
}

// A box reversed on the screen (Alt+F11, through the boxes' package) no longer counts on the
// line's pallet: its room is taken by the next box, and the pallet fills with two live boxes.
TEST_F(PalletTela, AReversedBoxFreesItsRoomOnTheLinePallet)
{
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO (CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO_ESTORNO, "
        "FORMA_LEITURA) VALUES (1, 'ZEFRA', 'T', 'A')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, ID_MOTIVO_ESTORNO, "
                       "DESCRICAO) VALUES (3, 3, 'PESO INCORRETO')"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET ID_MOTIVO_ESTORNO = 3, LIMITE_TEMPO_ESTORNO_ETIQUETA = 600"));
    TF_ImpressaoEtiquetas* t = mostra();
    const double idPallet = t->nId_Pallet;
    pesa(t, 1);
    ASSERT_EQ(t->lb_Produzido->text(), QStringLiteral("1"));

    servicos.messages.clear();
    servicos.messages.answer(MsgYes);
    ASSERT_TRUE(t->b_EstornaUltimaEtiqueta->isEnabled());
    guitest::pressKey(t, Qt::Key_F11, Qt::AltModifier);
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Deseja estornar a última pesagem?")});
    ASSERT_EQ(valor(QStringLiteral("SELECT ESTORNO FROM ZEFRA_PCP.LOTE_ENTRADA")).toInt(), 1)
        << "reversed by the package";
    EXPECT_EQ(t->nId_Pallet, idPallet);
    EXPECT_EQ(t->lb_Produzido->text(), QStringLiteral("0"));
    EXPECT_EQ(t->lb_Saldo->text(), QStringLiteral("2"));

    // Production again (the reversal closed the entry): one more box leaves room for a second;
    // the second closes the pallet and prints its label.
    guitest::pressKey(t, Qt::Key_F1);
    PesagemDoProduto(t);
    pesa(t, 2);
    EXPECT_EQ(pallet(QStringLiteral("SITUACAO"), idPallet).toString(), QStringLiteral("I"));
    EXPECT_EQ(t->lb_Produzido->text(), QStringLiteral("1"));
    const std::vector<QByteArray> jobs = pesa(t, 4);
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(QString::fromUtf8(jobs[3]).trimmed(), QStringLiteral("ISENTO PALLET %1").arg(qlonglong(idPallet)));
    EXPECT_EQ(pallet(QStringLiteral("SITUACAO"), idPallet).toString(), QStringLiteral("C"));
    EXPECT_EQ(caixasNoPallet(idPallet), 2) << "the reversed box left it";
}

TEST_F(PalletTela, AnInactivePalletLayoutShowsTheErrorBoxAndPrintsNoPalletLabel)
{
    TF_ImpressaoEtiquetas* t = mostra();
    const double primeiro = t->nId_Pallet;
    pesa(t, 1);
    sql(QStringLiteral("UPDATE ZEFRA_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE ID_LAYOUT_EXP = %1").arg(kLayoutPallet));

    // F4 on the started pallet, answered Yes.
    guitest::pressKey(t, Qt::Key_F4);
    const std::vector<MessageCall> chamadas = servicos.messages.calls();
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].text,
              QStringLiteral("Deseja encerrar o Pallet: %1 e emitir a etiqueta do mesmo?").arg(qlonglong(primeiro)));
    EXPECT_EQ(chamadas[1].text, QStringLiteral("O Layout (702) encontra-se inativo! Por favor, verifique! "));
    EXPECT_EQ(chamadas[1].icon, MsgIcon::Error);
    EXPECT_EQ(pallet(QStringLiteral("SITUACAO"), primeiro).toString(), QStringLiteral("C"));
    EXPECT_EQ(impressora->waitForJobs(2, 300).size(), 1u) << "no pallet label";

    // The closed pallet takes no more boxes: the next one goes to a new pallet.
    ASSERT_EQ(abertos().size(), 1);
    const double segundo = abertos().front();
    EXPECT_EQ(t->nId_Pallet, segundo);
    pesa(t, 2);
    EXPECT_EQ(caixasNoPallet(primeiro), 1);
    EXPECT_EQ(caixasNoPallet(segundo), 1);
}

TEST_F(PalletTela, AMultipleLabelRunGoesOnOntoTheNextPalletOnceOneIsFull)
{
    TF_ImpressaoEtiquetas* t = mostra();
    const double primeiro = t->nId_Pallet;
    t->BitBtn3->setEnabled(true);
    // Offered as for a product whose standard weight allows a run (F1's lot left it off).
    t->CheckBox1->setEnabled(true);
    t->CheckBox1->click();
    ASSERT_EQ(t->replicar, 1);
    bool parouNoFim = false;
    QTimer::singleShot(0, t, [&] {
        F_ImpressaoEtiquetaQuantidade->nedQtdEtq->SetValue(3);
        F_ImpressaoEtiquetaQuantidade->SpeedButton2->click();
        // Three boxes and, after the second, the full pallet's label.
        EXPECT_EQ(impressos(4).size(), 4u);
        // The dialog follows the box run, not the pallet label's job.
        EXPECT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
        parouNoFim = t->v_gera_etiqueta && t->v_gera_etiqueta->resultado().etiquetas == 3;
        F_ImpressaoEtiquetaQuantidade->B_Sair->click();
    });
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_TRUE(parouNoFim);
    EXPECT_EQ(pallet(QStringLiteral("SITUACAO"), primeiro).toString(), QStringLiteral("C"));
    EXPECT_EQ(caixasNoPallet(primeiro), 2) << "a closed pallet takes no more boxes";
    ASSERT_EQ(abertos().size(), 1);
    EXPECT_EQ(caixasNoPallet(abertos().front()), 1);
}

} // namespace
