// The production label through the production-exit screen in-process: F1, a product with its
// order, a weight shown, F5, and the label worker printing into a loopback printer; a
// multiple-label run through the real dialog; the order's GRF packages and their button.

#include "ImpressaoFixture.h"
#include "ImpressoraFixture.h"
#include "support/BancoOcupado.h"
#include "support/PrintTo.h"
#include "support/TravaEscrita.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/DeteccaoOcioso.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/LotesAbateTela.h"
#include "labelprint/TaraTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/QueryTableModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kLayout = 701;

class EtiquetaTela : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral(
            "UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 2, QUANTIDADE_MAX_ETIQ_MULTIPLA = 0"));
        // Product 10001 in order 1 with a layout that prints the box number.
        LayoutDeUmaLinha(*conexao, kLayout, QStringLiteral("SELECT :NUMERO_CAIXA NUMERO_CAIXA FROM DUAL"),
                         QStringLiteral("NUMERO_CAIXA"));
        ProdutoDaOrdem(*conexao, kLayout);
    }
    void TearDown() override
    {
        RegistraDialogoGrfProducao({});
        FechaTelaEmProducao();
        ImpressaoTest::TearDown();
    }

    // The screen shown on line 1 after the login, production started, product 10001 of order
    // 1 named, and 12.500 kg net on the scale.
    TF_ImpressaoEtiquetas* mostra()
    {
        TF_ImpressaoEtiquetas* t = TelaEmProducao(LoginNaLinha());
        t->BitBtn3->setEnabled(true);
        return t;
    }

    std::unique_ptr<TcpPrinterSink> impressora;
};

TEST_F(EtiquetaTela, F5PrintsTheBoxLabelOfTheWeighing)
{
    TF_ImpressaoEtiquetas* t = mostra();
    ASSERT_EQ(t->vIdTabelaPcP, 1);
    guitest::pressKey(t, Qt::Key_F5);
    ASSERT_TRUE(t->v_gera_etiqueta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    EXPECT_EQ(servicos.messages.texts(), QStringList());

    const std::vector<QByteArray> jobs = impressora->waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    // The box number: the sequence in nine digits and the line's factory code.
    const QString caixa = QString::fromUtf8(jobs.front()).trimmed();
    EXPECT_EQ(caixa.size(), 12);
    EXPECT_TRUE(caixa.endsWith(QStringLiteral("001")));
    // The worker recorded the box with the weighing's values.
    const plantdb::ResultSet caixas = sql(QStringLiteral(
        "SELECT NUMERO_CAIXA, PESO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, NOME_TERMINAL FROM ZEFRA_PCP.LOTE_ENTRADA"));
    ASSERT_EQ(caixas.rows.size(), 1u);
    EXPECT_EQ(caixas.rows[0][0].toString(), caixa);
    EXPECT_DOUBLE_EQ(caixas.rows[0][1].toDouble(), 12.5);
    EXPECT_EQ(caixas.rows[0][2].toInt(), 1);
    EXPECT_EQ(caixas.rows[0][3].toInt(), 11);
    EXPECT_EQ(caixas.rows[0][4].toString(), kEstacao);
    // The button waits for the next weighing.
    EXPECT_FALSE(t->BitBtn3->isEnabled());
    EXPECT_TRUE(t->pesagemAtiva);
    EXPECT_DOUBLE_EQ(t->Peso_Gravar, 12.5);
    EXPECT_DOUBLE_EQ(t->p_tara, 0.3);

    // Another F5 without a new weighing does nothing.
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(impressora->waitForJobs(2, 300).size(), 1u);
}

TEST_F(EtiquetaTela, TheConfirmedBoxGetsItsSlaughterLotsAndItsInternalLabels)
{
    // Order 1 names the slaughter lots of its boxes; its raw material came from the lots of
    // sequences 11 and 12. Labels 1 and 2 were read for the box, 3 is another's.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET LOTE_ABATE_ETIQUETA = 1 WHERE ID_TABELA_PCP = 1"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (1, 1)"));
    for (int seq : {11, 12}) {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, NUMERO_LOTE) VALUES (%1, %1, 'LA-%1')")
                .arg(seq));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO_LOTE (ID_ORDEM_PRODUCAO_LOTE, ID_ORDEM_PRODUCAO, "
                           "ID_LOTE_ABATE) VALUES (%1, 1, %1)")
                .arg(seq));
    }
    for (int id : {1, 2, 3})
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, CODIGO_BARRA) VALUES (%1, '%1')")
                .arg(id));

    TF_ImpressaoEtiquetas* t = mostra();
    t->Passos.ExibePainelLoteAbate();
    ASSERT_TRUE(t->pnlLoteAbate->isVisibleTo(t));
    t->Passos.CarregaLotesAbateOrdem(1);
    TLotesAbate& lotes = t->Comportamento<TLotesAbateTela>()->Lotes;
    for (const auto& [sequencia, pecas] : {std::pair{"11", 3}, std::pair{"12", 5}}) {
        lotes.Insere();
        lotes.SetSequencia(QLatin1String(sequencia));
        lotes.SetQuantidade(pecas);
        lotes.Post();
    }
    t->Passos.b_confirmaLoteClick();
    ASSERT_EQ(t->TavrelSpinEdit1->value(), 8);
    t->etiquetaInterna
        = {TEtiquetaInterna{1, 10001, QStringLiteral("1")}, TEtiquetaInterna{2, 10001, QStringLiteral("2")}};
    t->BitBtn3->setEnabled(true);

    guitest::pressKey(t, Qt::Key_F5);
    ASSERT_TRUE(t->v_gera_etiqueta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    EXPECT_EQ(servicos.messages.texts(), QStringList());
    const QVariant caixa = valor(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA"));
    ASSERT_FALSE(caixa.isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM ZEFRA_PCP.LOTE_ENTRADA")).toInt(), 8);
    const plantdb::ResultSet lotesDaCaixa = sql(QStringLiteral(
        "SELECT ID_LOTE_ENTRADA, ID_LOTE_ABATE, QUANTIDADE_PECA FROM ZEFRA_PCP.LOTE_ENTRADA_LOTE_ABATE ORDER BY ID_LOTE_ABATE"));
    ASSERT_EQ(lotesDaCaixa.rows.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lotesDaCaixa.rows[i][0].toDouble(), caixa.toDouble());
        EXPECT_EQ(lotesDaCaixa.rows[i][1].toInt(), i == 0 ? 11 : 12);
        EXPECT_EQ(lotesDaCaixa.rows[i][2].toInt(), i == 0 ? 3 : 5);
    }
    const plantdb::ResultSet etiquetas
        = sql(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.ETIQUETA_INTERNA ORDER BY ID_ETIQUETA_INTERNA"));
    ASSERT_EQ(etiquetas.rows.size(), 3u);
    EXPECT_EQ(etiquetas.rows[0][0].toDouble(), caixa.toDouble());
    EXPECT_EQ(etiquetas.rows[1][0].toDouble(), caixa.toDouble());
    EXPECT_TRUE(etiquetas.rows[2][0].isNull());

    // The summary's lot panel shows the new box's lots, the last recorded first.
    ASSERT_TRUE(t->pnlResumoLote->isVisibleTo(t));
    const QAbstractItemModel* resumoLote = t->DBCtrlGrid2->Model();
    ASSERT_EQ(resumoLote->rowCount(), 2);
    EXPECT_EQ(resumoLote->index(0, 0).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(resumoLote->index(0, 1).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(resumoLote->index(1, 0).data().toString(), QStringLiteral("11"));
    EXPECT_EQ(resumoLote->index(1, 1).data().toString(), QStringLiteral("3"));

    // Moving in the summary shows the lots of the row moved to: none for a box put on top
    // before its row is read back, the two again for the recorded one.
    ui::QueryTableModel* resumo = t->DBCtrlGrid1->Model();
    resumo->insertRowAt(0, std::vector<QVariant>(resumo->resultColumns().size()));
    t->DBCtrlGrid1->SetCurrentRow(0);
    EXPECT_EQ(resumoLote->rowCount(), 0);
    t->DBCtrlGrid1->SetCurrentRow(1);
    EXPECT_EQ(resumoLote->rowCount(), 2);
}

TEST_F(EtiquetaTela, TheBoxIsRecordedWithTheRecipientAndRodsOfTheTarePanel)
{
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET UTILIZA_RECIPIENTE_INDUSTRIAL = 1, TARA_VARA = 0.2"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.RECIPIENTE_INDUSTRIAL (ID_RECIPIENTE_INDUSTRIAL, CODIGO, DESCRICAO, PESO) "
        "VALUES (21, 'R1', 'CARRINHO', 1.5)"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.RECIPIENTE_INDUSTRIAL (ID_RECIPIENTE_INDUSTRIAL, CODIGO, DESCRICAO, PESO) "
        "VALUES (22, 'R2', 'GANCHEIRA MOVEL', 4)"));
    TF_ImpressaoEtiquetas* t = mostra();
    auto* tara = t->Comportamento<TTaraTela>();
    ASSERT_TRUE(tara);
    t->Passos.ConfiguraRecipienteIndustrial();
    t->Passos.SugereRecipienteIndustrial();
    ASSERT_TRUE(tara->pnlTaraRecipienteIndustrial->isVisible());
    tara->cmbRecipienteIndustrial->Choose(1);
    tara->edtVaras->SetValue(3);
    t->Passos.CalculaTaraRecipiente();
    MostraPesoExibido(t->lblPesoLiq, 12.5);

    guitest::pressKey(t, Qt::Key_F5);
    ASSERT_TRUE(t->v_gera_etiqueta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    const plantdb::ResultSet caixas = sql(QStringLiteral(
        "SELECT ID_RECIPIENTE_INDUSTRIAL, PESO_RECIPIENTE, QTDE_VARA, TARA_TOTAL_VARA FROM ZEFRA_PCP.LOTE_ENTRADA"));
    ASSERT_EQ(caixas.rows.size(), 1u);
    EXPECT_EQ(caixas.rows[0][0].toInt(), 22);
    EXPECT_DOUBLE_EQ(caixas.rows[0][1].toDouble(), 4);
    EXPECT_DOUBLE_EQ(caixas.rows[0][2].toDouble(), 3);
    EXPECT_NEAR(caixas.rows[0][3].toDouble(), 0.6, 1e-9);
}

TEST_F(EtiquetaTela, TheConfirmationRunsThePieceCountChecksAndStopsOnTheirRefusal)
{
    TF_ImpressaoEtiquetas* t = mostra();
    int verificacoes = 0;
    bool recusa = true;
    SetExitHandler(t->TavrelSpinEdit1, [&] {
        ++verificacoes;
        if (recusa)
            Abort();
    });
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(verificacoes, 1);
    EXPECT_FALSE(t->v_gera_etiqueta) << "a refused piece count prints nothing";

    recusa = false;
    t->BitBtn3->setEnabled(true);
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(verificacoes, 2);
    ASSERT_TRUE(t->v_gera_etiqueta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
}

// Counts the "weighing confirmed" events that reach an object.
class ContaPesagensConfirmadas : public QObject {
public:
    int eventos = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == TDeteccaoOcioso::EventoPesagemConfirmada())
            ++eventos;
        return false;
    }
};

TEST_F(EtiquetaTela, AConfirmationCountsAsActivityWhileStopsAreControlled)
{
    for (const bool paradas : {true, false}) {
        SCOPED_TRACE(paradas ? "stops controlled" : "no stop control");
        TF_ImpressaoEtiquetas* t = mostra();
        t->pnlParar->setVisible(paradas);
        ContaPesagensConfirmadas contador;
        t->installEventFilter(&contador);
        guitest::pressKey(t, Qt::Key_F5);
        QCoreApplication::sendPostedEvents(t);
        EXPECT_EQ(contador.eventos, paradas ? 1 : 0);
        t->removeEventFilter(&contador);
        ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
        FechaTelaEmProducao();
    }
}

TEST_F(EtiquetaTela, AWeightCaptionIsReadTheSameUnderEitherSeparator)
{
    TF_ImpressaoEtiquetas* t = mostra();
    // The piece checks compute the tare again before the label: only the captions are read here.
    SetExitHandler(t->TavrelSpinEdit1, [] {});
    // A caption written as text by another routine, with the comma.
    t->lblPesoLiq->setText(QStringLiteral("7,250"));
    t->lblTara->setText(QStringLiteral("Aguardando pesagem..."));
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_DOUBLE_EQ(t->Peso_Gravar, 7.25);
    EXPECT_DOUBLE_EQ(t->p_tara, 0);
}

TEST_F(EtiquetaTela, MultipleLabelsRunThroughTheDialogAndTheBoxIsUncheckedAfterwards)
{
    TF_ImpressaoEtiquetas* t = mostra();
    // Offered as for a product whose standard weight allows a run (F1's lot left it off).
    t->CheckBox1->setEnabled(true);
    t->CheckBox1->click();
    ASSERT_EQ(t->replicar, 1);
    bool mostrou = false;
    QTimer::singleShot(0, t, [&] {
        mostrou = F_ImpressaoEtiquetaQuantidade->isVisible();
        EXPECT_FALSE(t->pesagemAtiva);
        F_ImpressaoEtiquetaQuantidade->nedQtdEtq->SetValue(3);
        F_ImpressaoEtiquetaQuantidade->SpeedButton2->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
        EXPECT_EQ(F_ImpressaoEtiquetaQuantidade->Gauge1->value(), 3);
        // The run's first box number, quoted.
        EXPECT_TRUE(t->clausula_in.startsWith(QLatin1Char('\''))) << t->clausula_in.toStdString();
        F_ImpressaoEtiquetaQuantidade->B_Sair->click();
    });
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(impressora->waitForJobs(3).size(), 3u);
    EXPECT_FALSE(t->CheckBox1->isChecked());
    EXPECT_EQ(t->replicar, 0);
    EXPECT_TRUE(t->clausula_in.isEmpty());
    EXPECT_FALSE(t->multiplas_etiquetas);
    EXPECT_TRUE(t->pesagemAtiva);
}

TEST_F(EtiquetaTela, AnOrderWithGrfPackagesShowsTheButtonWhoseClickWritesKey99)
{
    TF_ImpressaoEtiquetas* t = mostra();
    t->Passos.ReabreGRF();
    EXPECT_FALSE(t->btnCarregarGRF->isVisible());

    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PACOTE_GRF (ID_PACOTE_GRF, DESCRICAO) VALUES (1, 'LOGO')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP_GRF (ID_LAYOUT_EXP, ID_PACOTE_GRF) VALUES (701, 1)"));
    t->Passos.ReabreGRF();
    EXPECT_TRUE(t->btnCarregarGRF->isVisible());

    QStringList chave99;
    RegistraDialogoGrfProducao([&](QWidget* dono) {
        EXPECT_EQ(dono, t);
        for (const auto& l :
             sql(QStringLiteral("SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 99 ORDER BY NUMERO")).rows)
            chave99 << l.front().toString();
    });
    t->btnCarregarGRF->click();
    EXPECT_EQ(chave99,
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("701")}));
}

// Another station holds the plant file's write lock: the confirmation's own reads go on, and
// its label job waits and prints once the lock is free; past the station's bound the job fails
// whole with the database's text once, and the next confirmation prints.
class EtiquetaBancoOcupado : public EtiquetaTela {
protected:
    void SetUp() override
    {
        EtiquetaTela::SetUp();
        esperaBanco = std::make_unique<EsperaBancoDaEstacao>(60);
        tela = mostra();
    }
    void TearDown() override
    {
        esperaBanco.reset();
        EtiquetaTela::TearDown();
    }

    // F5, and the label job it started run to its end.
    void confirma()
    {
        guitest::pressKey(tela, Qt::Key_F5);
        ASSERT_TRUE(tela->v_gera_etiqueta);
        ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*tela); }, 60000));
    }
    QStringList caixas()
    {
        QStringList l;
        for (const auto& r :
             sql(QStringLiteral("SELECT NUMERO_CAIXA, PESO FROM ZEFRA_PCP.LOTE_ENTRADA ORDER BY 1")).rows)
            l << r[0].toString() + QLatin1Char(' ') + r[1].toString();
        return l;
    }

    std::unique_ptr<EsperaBancoDaEstacao> esperaBanco;
    TF_ImpressaoEtiquetas* tela = nullptr;
};

TEST_F(EtiquetaBancoOcupado, AConfirmacaoEsperaAOutraEstacaoEAEtiquetaSaiDepois)
{
    {
        // Whether a label came out while the lock was held is kept.
        TravaEscrita outra(arquivo, {.ms = 8000, .observa = [this] { return !impressora->waitForJobs(1, 0).empty(); }});
        confirma();
        EXPECT_FALSE(outra.observou()) << "a label printed before its box was recorded";
    }
    EXPECT_EQ(impressora->waitForJobs(1).size(), 1u);
    EXPECT_EQ(caixas().size(), 1);
    EXPECT_EQ(servicos.messages.texts(), QStringList());
}

TEST_F(EtiquetaBancoOcupado, PassadoOLimiteAConfirmacaoFalhaInteiraEASeguinteImprime)
{
    esperaBanco = std::make_unique<EsperaBancoDaEstacao>(2);
    const QStringList antes = caixas();
    {
        // 6 s: the label is undone after the failure with a wait of its own, longer than the
        // bound, so that nothing half-made stays.
        TravaEscrita outra(arquivo, {.ms = 6000});
        confirma();
    }
    const QStringList textos = servicos.messages.texts();
    ASSERT_EQ(textos.size(), 1) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \rORA-00054")))
        << textos[0].toStdString();
    EXPECT_EQ(caixas(), antes);
    EXPECT_TRUE(impressora->waitForJobs(1, 300).empty());

    servicos.messages.clear();
    tela->BitBtn3->setEnabled(true);
    confirma();
    EXPECT_EQ(impressora->waitForJobs(1).size(), 1u);
    EXPECT_EQ(caixas().size(), 1);
    EXPECT_EQ(servicos.messages.texts(), QStringList());
}

} // namespace
