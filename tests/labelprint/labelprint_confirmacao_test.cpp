// The weighing confirmation through a recording screen on the stand-in: every exit with its
// message, font and sound, whether a job starts, and which of the lot lookup, the field
// clearing and the pre-label reading follow; the on-demand scale's request and answer, the
// multiple-label run and the full line pallet.

#include "ImpressaoFixture.h"
#include "support/PrintTo.h"

#include "frame/U_ZEFRA.h"
#include "labelprint/ConfirmacaoPesagem.h"
#include "labelprint/ConsultasImpressaoEtiquetas.h"

#include <QRegularExpression>

namespace {

// The screen methods that matter to a test write one line each to log, in the order they are
// called, so a whole confirmation can be compared as a QStringList. Methods with an empty body are
// calls these tests do not observe. The getters return plain fields, which a test changes before
// it clicks.
class TelaGravada : public TTelaConfirmacaoPesagem {
public:
    // Opens the queries on literal rows, so the order and product come from the SQL text and not
    // from tables. imprimePallet is pasted into the order's SQL here, so a test that changes it
    // must call Inicia again.
    void Inicia()
    {
        linha.setSql(QStringLiteral("SELECT 1 CODIGO_EMPRESA FROM DUAL"));
        linha.open();
        ordem.setSql(
            QStringLiteral("SELECT 50 ID_TABELA_PCP, 501 ID_ITEM_TABELA_PCP, %1 IMPRIME_ETIQUETA_PALLET FROM DUAL")
                .arg(imprimePallet));
        DefineDetalhe(QString());
        consultas.AbreParametros(1);
    }
    // Replaces the product row and reopens it. extras holds further columns in SELECT form, such
    // as "1 LOTE_ABATE_ETIQUETA", and the comma before them is added only when there are some. The
    // fixed columns give the variable window used below: 2.000 - 0.100 = 1.9 up to 2.000 + 0.200 =
    // 2.2.
    void DefineDetalhe(const QString& extras)
    {
        detalhes.close();
        detalhes.setSql(
            QStringLiteral("SELECT 10001 CODIGO_PRODUTO, 2.000 PESO_LIQUIDO, 0.100 VARIACAO_PESO_PADRAO_MINIMO, "
                           "0.200 VARIACAO_PESO_PADRAO_MAXIMO%1 FROM DUAL")
                .arg(extras.isEmpty() ? QString() : QStringLiteral(", ") + extras));
        detalhes.open();
    }

    db::Query& Linha() override { return linha; }
    QString TipoLinha() override { return tipo; }
    QString ArquivoBalanca() override { return QString(); }
    QString ModeloBalanca() override { return modelo; }
    db::Query& Parametros() override { return consultas.Q_Parametros; }
    db::Query& OrdemProducao() override { return ordem; }
    db::Query& DetalhesProduto() override { return detalhes; }
    // Ignores the weights it is given and runs the same SQL again, so the columns added by
    // DefineDetalhe survive a reopening during the confirmation.
    void ReabreDetalhesProduto(double, double, const QString&) override
    {
        detalhes.close();
        detalhes.open();
    }
    bool PortaBalancaAberta() override { return true; }
    // The command is logged as its number, because a control character would be unreadable in a
    // failed comparison: command 5 becomes "Comando 5".
    void EnviaComandoBalanca(char c) override { log << QStringLiteral("Comando %1").arg(int(c)); }
    void LimpaBufferBalanca() override { }
    bool PesoPadrao() override { return pesoPadrao; }
    bool PesoPadraoAtivo() override { return pesoPadrao; }
    bool PesoPadraoVariavel() override { return variavel; }
    bool PesagemAutomatica() override { return false; }
    bool PararVisivel() override { return false; }
    bool ConfirmaLotePodeFoco() override { return false; }
    bool ConfirmacaoHabilitada() override { return habilitada; }
    // Keeps the state instead of logging it. A test can therefore read whether the button was left
    // enabled, and must set it again before a second confirmation.
    void HabilitaConfirmacao(bool h) override { habilitada = h; }
    void Led(bool) override { }
    void Liga(bool) override { }
    void HabilitaLiga(bool) override { }
    void ParaLeituraArquivo() override { }
    void MostraAguardandoPesagem() override { log << QStringLiteral("Aguardando"); }
    void DesmarcaMultiplas() override { log << QStringLiteral("DesmarcaMultiplas"); }
    // The callback runs while the confirmation is still inside this call, which lets a test
    // inspect and change the state as the open dialog would.
    void MostraMultiplasEtiquetas() override
    {
        log << QStringLiteral("Multiplas");
        if (aoMostrarMultiplas)
            aoMostrarMultiplas();
    }
    QString TextoProduto() override { return produto; }
    void FocaProduto() override { }
    void LimpaProduto() override { log << QStringLiteral("LimpaProduto"); }
    void FocaData() override { }
    void FocaPesoPadrao() override { }
    QDate DataImpressao() override { return data; }
    int QuantidadePecas() override { return pecas; }
    // Gross is derived from the two other weights, so the three agree: with the defaults 2.05 +
    // 0.3 = 2.35.
    double PesoBrutoExibido() override { return liquido + tara; }
    double TaraExibida() override { return tara; }
    double PesoLiquidoExibido() override { return liquido; }
    void ReiniciaPorcionado() override { }
    void Aviso(const QString& t) override { log << QStringLiteral("Aviso ") + t; }
    // Logs font and sound ahead of the text, as in "Mensagem 18 1 ..." for font 18 with sound. The
    // text is appended after the arg calls, so a percent sign in it cannot be taken for a place
    // marker.
    void Mensagem(const QString& t, int fonte, bool som) override
    {
        log << QStringLiteral("Mensagem %1 %2 ").arg(fonte).arg(som) + t;
    }
    void IniciaPausa(int ms) override { log << QStringLiteral("Pausa %1").arg(ms); }
    void VerificaPrateleira() override { }
    // Logs the quantity and the flag, so "Etiqueta 1 0" is one label with somente false, and
    // returns a fixed label code.
    QString ImprimeEtiqueta(int qtd, const QString&, bool somente) override
    {
        log << QStringLiteral("Etiqueta %1 %2").arg(qtd).arg(somente);
        return QStringLiteral("000000001001");
    }

    db::Query linha;
    db::Query ordem;
    db::Query detalhes;
    TConsultasImpressaoEtiquetas consultas;
    QString tipo = QStringLiteral("D");
    QString modelo = QStringLiteral("GEN");
    QString produto = QStringLiteral("10001");
    int imprimePallet = 0;
    bool pesoPadrao = false;
    bool variavel = false;
    bool habilitada = true;
    QDate data;
    int pecas = 0;
    // The default net weight lies inside the window of 1.9 to 2.2, so a case that only turns the
    // variable weight on still prints.
    double liquido = 2.05;
    double tara = 0.3;
    std::function<void()> aoMostrarMultiplas;
    QStringList log;
};

// One confirmation with its recording screen, state and steps.
struct Cenario {
    // confirmacao is built from the three members before it, so it is declared last and destroyed
    // first.
    TelaGravada tela;
    TEstadoImpressaoEtiquetas estado;
    TPassosImpressaoEtiquetas passos;
    std::unique_ptr<TConfirmacaoPesagem> confirmacao;

    // What followed the confirmation, in order, without the messages.
    QStringList seguiu() const
    {
        QStringList r;
        // Messages are compared on their own, so both kinds are dropped here and the remaining
        // entries keep their order.
        for (const QString& l : tela.log)
            if (!l.startsWith(QLatin1String("Mensagem")) && !l.startsWith(QLatin1String("Aviso")))
                r << l;
        return r;
    }
};

// Holds one fresh scenario per test in c. SetUp can be run again within a test to start over,
// which the table of exits does for each of its cases.
class ConfirmacaoTest : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        // The parameters are written before NovoCenario, because Inicia opens the parameters
        // query. A limit of 2 days makes the accepted print dates run from two days before today
        // to two days after.
        sql(QStringLiteral(
            "UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 2, CONFIRMAR_PRODUTO_SAIDA_PROD = 1"));
        c = NovoCenario();
    }

    std::unique_ptr<Cenario> NovoCenario()
    {
        auto n = std::make_unique<Cenario>();
        // The steps capture this raw pointer and not the unique_ptr, which is moved out to the
        // caller. The scenario stays at the same heap address, so the pointer holds for as long as
        // the scenario lives.
        Cenario* c = n.get();
        c->tela.Inicia();
        // Today is taken from the server, the same source the tests use for their expected date
        // window, so a differing local clock does not shift the cases at its edges.
        c->tela.data = DataHoraServidor().date();
        // These ids repeat the literals of the order and product rows opened by Inicia: order 50,
        // item 501, product 10001.
        c->estado.vIdTabelaPcP = 50;
        c->estado.codigo_produto_new = QStringLiteral("10001");
        c->estado.id_item_tabela_pcp_old = QStringLiteral("501");
        c->estado.vAumomatizarLeituraPreEtiquetaSaidaProducao = true;
        // Closing and opening runs whatever SQL the order query holds by then, so a case can
        // change the order by calling setSql alone.
        c->passos.AbreOrdemProducao = [c] {
            c->tela.ordem.close();
            c->tela.ordem.open();
        };
        c->passos.BuscaLote = [c] { c->tela.log << QStringLiteral("BuscaLote"); };
        c->passos.btnLerPreEtiquetaClick = [c] { c->tela.log << QStringLiteral("PreEtiqueta"); };
        // Agrees with the PESO_LIQUIDO of 2.000 in the product row, whatever code is asked for.
        c->passos.PesoLiquidoProduto = [](const QString&) { return 2.0; };
        c->confirmacao = std::make_unique<TConfirmacaoPesagem>(c->tela, c->estado, c->passos);
        return n;
    }

public:
    std::unique_ptr<Cenario> c;
};

TEST_F(ConfirmacaoTest, EveryExitWithItsMessageAndWhatFollows)
{
    const QString imprime = QStringLiteral("Etiqueta 1 0");
    // The closing steps shared by the exits that get as far as readying the screen for the next
    // product. Exits that stop earlier expect an empty list, so the product code stays for another
    // try.
    const QStringList fechamento{QStringLiteral("LimpaProduto"), QStringLiteral("PreEtiqueta")};
    const QStringList tudo = QStringList{imprime, QStringLiteral("BuscaLote")} + fechamento;
    const QDate hoje = DataHoraServidor().date();

    // Each case changes one thing in a scenario that would otherwise print. prepara receives the
    // fixture and reaches the scenario through it, because SetUp replaces c before each case and a
    // captured scenario would be gone.
    const struct Caso {
        const char* nome;
        std::function<void(ConfirmacaoTest&)> prepara;
        QString mensagem; // empty: none
        QStringList seguiu;
        bool validou;
    } casos[] = {
        {"weighed", [](ConfirmacaoTest&) {}, QString(), tudo, true},
        {"internal labels missing",
         [](ConfirmacaoTest& t) { t.c->tela.DefineDetalhe(QStringLiteral("1 EXIGE_ETIQUETA_INTERNA")); },
         QStringLiteral("Mensagem 18 1 ") + TConfirmacaoPesagem::TextoEtiquetasInternas(),
         {},
         false},
        {"internal labels read",
         [](ConfirmacaoTest& t) {
             t.c->tela.DefineDetalhe(QStringLiteral("1 EXIGE_ETIQUETA_INTERNA"));
             // The same product flag as in the case before; one label read is enough to let the
             // job print.
             t.c->passos.EtiquetasLidas = [] { return 1; };
         },
         QString(), tudo, true},
        {"slaughter lots missing",
         [](ConfirmacaoTest& t) {
             t.c->tela.DefineDetalhe(QStringLiteral("1 LOTE_ABATE_ETIQUETA"));
             // The flag on the product alone does not decide this exit; the step reporting empty
             // lots goes with it.
             t.c->passos.LotesAbateVazios = [] { return true; };
         },
         QStringLiteral("Mensagem 18 1 ") + TConfirmacaoPesagem::TextoLotesAbate(),
         {},
         false},
        {"item closed",
         [](ConfirmacaoTest& t) {
             // The product row is needed to tie the closed item to code 10001: the item refers to
             // SEQUENCIAL_PRODUTO 1, and its ids 501 and 50 are those in the state.
             t.sql(QStringLiteral(
                 "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, 10001)"));
             t.sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
                                  "SEQUENCIAL_PRODUTO, SITUACAO) VALUES (501, 50, 1, 'C')"));
             // Only the SQL is set; it takes effect when AbreOrdemProducao reopens the query. With
             // the order's item NULL and the new id cleared, id_item_tabela_pcp_old is the one
             // place in the scenario that still names item 501.
             t.c->tela.ordem.setSql(QStringLiteral("SELECT 50 ID_TABELA_PCP, NULL ID_ITEM_TABELA_PCP FROM DUAL"));
             t.c->estado.id_item_tabela_pcp_new.clear();
         },
         QStringLiteral("Mensagem 18 1 ") + TConfirmacaoPesagem::TextoItemConcluido(),
         {},
         false},
        {"no order",
         [](ConfirmacaoTest& t) { t.c->estado.vIdTabelaPcP = 0; },
         QStringLiteral("Mensagem 18 1 ") + TConfirmacaoPesagem::TextoOrdemInvalida(),
         {},
         false},
        {"day limit 0",
         [](ConfirmacaoTest& t) {
             // An empty limit is handled as a limit of 0: it gives a plain notice and nothing
             // follows, although the print date is today.
             t.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = NULL"));
         },
         QStringLiteral("Aviso ") + TConfirmacaoPesagem::TextoDiasLimite(),
         {},
         false},
        {"print date n days before", [hoje](ConfirmacaoTest& t) { t.c->tela.data = hoje.addDays(-2); }, QString(), tudo,
         true},
        {"print date n days after", [hoje](ConfirmacaoTest& t) { t.c->tela.data = hoje.addDays(2); }, QString(), tudo,
         true},
        {"print date n + 1 days after", [hoje](ConfirmacaoTest& t) { t.c->tela.data = hoje.addDays(3); },
         QStringLiteral("Aviso ") + TConfirmacaoPesagem::TextoDataForaJanela(hoje.addDays(-2), hoje.addDays(2), 2),
         QStringList{QStringLiteral("BuscaLote")} + fechamento, false},
        {"print date n + 1 days before", [hoje](ConfirmacaoTest& t) { t.c->tela.data = hoje.addDays(-3); },
         QStringLiteral("Aviso ") + TConfirmacaoPesagem::TextoDataForaJanela(hoje.addDays(-2), hoje.addDays(2), 2),
         QStringList{QStringLiteral("BuscaLote")} + fechamento, false},
        {"negative net",
         [](ConfirmacaoTest& t) { t.c->tela.liquido = -0.1; },
         QStringLiteral("Mensagem 18 1 ") + TConfirmacaoPesagem::TextoPesoNegativo(),
         {},
         true},
        {"pre-label missing",
         [](ConfirmacaoTest& t) { t.c->estado.vUtilizaPrePesagem = true; },
         QStringLiteral("Mensagem 18 1 ") + TConfirmacaoPesagem::TextoPreEtiqueta(),
         {},
         true},
        {"inside the variable window", [](ConfirmacaoTest& t) { t.c->tela.variavel = true; }, QString(), tudo, true},
        {"outside the variable window",
         [](ConfirmacaoTest& t) {
             t.c->tela.variavel = true;
             // 0.001 above the upper limit of 2.2. No label is printed, yet the lot lookup and the
             // closing steps still run, and the message uses font 20 instead of 18.
             t.c->tela.liquido = 2.201;
         },
         QStringLiteral("Mensagem 20 1 ") + TConfirmacaoPesagem::TextoPesoPadraoVariavel(1.9, 2.2),
         QStringList{QStringLiteral("BuscaLote")} + fechamento, false},
        {"raw material per piece",
         [](ConfirmacaoTest& t) {
             t.c->tela.DefineDetalhe(QStringLiteral("1 RETORNO_MP_ETIQUETA_POR_PECA"));
             // With the flag on the product the piece count becomes the label quantity, hence
             // "Etiqueta 3 0" in the expected steps.
             t.c->tela.pecas = 3;
         },
         QString(), QStringList{QStringLiteral("Etiqueta 3 0"), QStringLiteral("BuscaLote")} + fechamento, true},
        {"button disabled",
         [](ConfirmacaoTest& t) {
             // With the product on file the disabled button stays silent. The next case leaves
             // this row out and gets the message about the code instead.
             t.sql(QStringLiteral(
                 "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, 10001)"));
             t.c->tela.habilitada = false;
         },
         QString(), fechamento, false},
        {"button disabled, a code no product has", [](ConfirmacaoTest& t) { t.c->tela.habilitada = false; },
         QStringLiteral("Mensagem 15 1 Produto não localizado. Verifique o código GTIN-13 informado."), fechamento,
         false},
    };
    for (const Caso& caso : casos) {
        // The test framework has already run SetUp once, so each round first tears that down and
        // then builds its own. The last SetUp is matched by the framework's final TearDown.
        TearDown();
        SetUp();
        caso.prepara(*this);
        c->confirmacao->BitBtn31Click(false);
        // The whole list is compared, so a second message fails the case just as a wrong text
        // does.
        const QStringList mensagens = c->tela.log.filter(QRegularExpression(QStringLiteral("^(Mensagem|Aviso)")));
        EXPECT_EQ(mensagens, caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem}) << caso.nome;
        EXPECT_EQ(c->seguiu(), caso.seguiu) << caso.nome;
        // validou is compared where one label or a message is expected. The run of three labels
        // and the silent disabled button are outside this condition.
        if (caso.seguiu.contains(QStringLiteral("Etiqueta 1 0")) || !caso.mensagem.isEmpty()) {
            EXPECT_EQ(c->estado.validou, caso.validou) << caso.nome;
        }
        // Whatever the exit, the confirmation has to hand back the state in which the next
        // weighing can start: continuing, weighing active and not busy.
        EXPECT_TRUE(c->estado.vContinuar) << caso.nome;
        EXPECT_TRUE(c->estado.pesagemAtiva) << caso.nome;
        EXPECT_FALSE(c->confirmacao->Ocupada()) << caso.nome;
    }
}

TEST_F(ConfirmacaoTest, TheWeightsOfTheScreenAreWhatIsRecorded)
{
    // These values differ from the screen's defaults of 2.05 and 0.3, so a match shows that they
    // were read at the moment of the click.
    c->tela.liquido = 1.95;
    c->tela.tara = 0.35;
    c->tela.pecas = 4;
    c->confirmacao->BitBtn31Click(false);
    EXPECT_DOUBLE_EQ(c->estado.Peso_Gravar, 1.95);
    EXPECT_DOUBLE_EQ(c->estado.p_tara, 0.35);
    EXPECT_DOUBLE_EQ(c->estado.p_quantidade, 4);
    // Outside the variable weight mode there is no separate real weight to keep, so it stays 0.
    EXPECT_DOUBLE_EQ(c->estado.vPesoPadraoReal, 0);

    // Inside the variable window the label carries the product's registered weight and the
    // one read is kept.
    c->tela.variavel = true;
    c->tela.habilitada = true; // the next stable weight enables the button again
    c->confirmacao->BitBtn31Click(false);
    // The scale read 1.95, which is between 1.9 and 2.2. The registered 2.0 is recorded and the
    // reading moves to vPesoPadraoReal.
    EXPECT_DOUBLE_EQ(c->estado.Peso_Gravar, 2.0);
    EXPECT_DOUBLE_EQ(c->estado.vPesoPadraoReal, 1.95);
}

TEST_F(ConfirmacaoTest, AnOnDemandScaleIsAskedAndItsAnswerConfirms)
{
    c->estado.parametroPeriferico.protocoloBalancaPrix = 1;
    c->estado.parametroPeriferico.ComandoLeituraPrix = 5;
    c->estado.parametrizado = true;

    // The first click only sends the reading command. No label and no lot lookup follow, and
    // Nova_Pesagem stays set until the answer arrives.
    c->confirmacao->BitBtn31Click(false);
    EXPECT_EQ(c->seguiu(),
              (QStringList{QStringLiteral("Comando 5"), QStringLiteral("LimpaProduto"),
                           QStringLiteral("PreEtiqueta")}));
    EXPECT_TRUE(c->estado.Nova_Pesagem);

    c->tela.log.clear();
    c->tela.produto = QStringLiteral("10001");
    // The argument true marks the scale's answer. It prints, clears Nova_Pesagem and starts a
    // pause of 4000 ms before the fields are cleared.
    c->confirmacao->BitBtn31Click(true);
    EXPECT_EQ(c->seguiu(),
              (QStringList{QStringLiteral("Etiqueta 1 0"), QStringLiteral("BuscaLote"), QStringLiteral("Pausa 4000"),
                           QStringLiteral("LimpaProduto"), QStringLiteral("PreEtiqueta")}));
    EXPECT_FALSE(c->estado.Nova_Pesagem);
    // The recording screen runs no timer, so the confirmation stays busy until the test calls
    // FimPausa itself.
    EXPECT_TRUE(c->confirmacao->Ocupada());

    // During the pause nothing confirms; afterwards the button waits for the next weighing.
    c->tela.log.clear();
    // Both the scale's answer and an ordinary click are tried, because neither may print a second
    // label during the pause.
    c->confirmacao->BitBtn31Click(true);
    c->confirmacao->BitBtn31Click(false);
    EXPECT_TRUE(c->tela.log.isEmpty());
    c->confirmacao->FimPausa();
    EXPECT_EQ(c->tela.log, QStringList{QStringLiteral("Aguardando")});
    EXPECT_TRUE(c->tela.habilitada);
    EXPECT_FALSE(c->confirmacao->Ocupada());

    // With the standard weight the scale is not asked.
    c->tela.log.clear();
    // The on-demand settings are still in force, so the label printed by an ordinary click comes
    // from the standard weight taking precedence over asking the scale.
    c->tela.pesoPadrao = true;
    c->confirmacao->BitBtn31Click(false);
    EXPECT_TRUE(c->tela.log.contains(QStringLiteral("Etiqueta 1 0")));
}

TEST_F(ConfirmacaoTest, AConfirmationInsideAnotherIsIgnored)
{
    c->tela.pesoPadrao = true;
    c->estado.parametrizado = true;
    // The post-label order check confirms again with automatic weighing.
    c->passos.TrataPesagemConcluida = [this] { c->confirmacao->BitBtn31Click(false); };
    c->confirmacao->BitBtn31Click(false);
    // The nested click happens while the first confirmation is still running. One label in the log
    // shows that it was dropped and not queued; without that guard each confirmation would start
    // the next.
    EXPECT_EQ(c->tela.log.filter(QStringLiteral("Etiqueta 1")).size(), 1);
}

TEST_F(ConfirmacaoTest, AMultipleLabelRunOpensTheDialogAndLeavesItsStateBehind)
{
    c->estado.replicar = 1;
    c->estado.pesagemAtiva = true;
    // These checks run while the dialog is open: weighing is suspended and the weights of the
    // screen have been copied for the run, with gross 2.05 + 0.3 = 2.35.
    c->tela.aoMostrarMultiplas = [this] {
        EXPECT_FALSE(c->estado.pesagemAtiva);
        EXPECT_DOUBLE_EQ(c->estado.peso_liq_repl, 2.05);
        EXPECT_DOUBLE_EQ(c->estado.tara_repl, 0.3);
        EXPECT_DOUBLE_EQ(c->estado.peso_bruto_repl, 2.35);
        // Plays the dialog's part by leaving a label code behind, so the empty value checked after
        // the run shows that it was cleared and not merely never set.
        c->estado.clausula_in = QStringLiteral("'000000001001'");
    };
    c->confirmacao->BitBtn31Click(false);
    // The dialog does the printing in this mode, so neither a single label nor the lot lookup or
    // field clearing may appear.
    EXPECT_EQ(c->seguiu(), (QStringList{QStringLiteral("Multiplas"), QStringLiteral("DesmarcaMultiplas")}));
    EXPECT_EQ(c->estado.replicar, 0);
    EXPECT_TRUE(c->estado.clausula_in.isEmpty());
    EXPECT_DOUBLE_EQ(c->estado.peso_liq_repl, 0);
    EXPECT_TRUE(c->estado.pesagemAtiva);
    // Weighing is active again, but the button stays disabled after the run.
    EXPECT_FALSE(c->tela.habilitada);
}

TEST_F(ConfirmacaoTest, AFullLinePalletIsClosedAndLabelledBeforeTheBox)
{
    c->tela.imprimePallet = 1;
    // SetUp already opened the order with IMPRIME_ETIQUETA_PALLET 0. The second call rebuilds its
    // SQL with 1.
    c->tela.Inicia();
    // The step answers with the id of the full pallet, and 0 means that none is full, as in the
    // second half of the test.
    c->passos.PalletLinhaCompleto = [] { return 77.0; };
    c->passos.ConcluirPallet = [this](double id) {
        c->tela.log << QStringLiteral("Concluir %1").arg(id);
        return true;
    };
    c->passos.ImprimeEtiquetaPallet = [this](double id) { c->tela.log << QStringLiteral("EtiquetaPallet %1").arg(id); };
    c->passos.habilitarPallet = [this](bool a) { c->tela.log << QStringLiteral("Habilitar %1").arg(a); };
    c->confirmacao->BitBtn31Click(false);
    // Only the first four steps matter here. The pallet must be closed and labelled, and
    // habilitarPallet called, before the box label, so that the new box does not count towards the
    // full pallet.
    EXPECT_EQ(c->seguiu().mid(0, 4),
              (QStringList{QStringLiteral("Concluir 77"), QStringLiteral("EtiquetaPallet 77"),
                           QStringLiteral("Habilitar 1"), QStringLiteral("Etiqueta 1 0")}));

    // A pallet with room left stays open.
    c->tela.log.clear();
    // The first confirmation leaves the button disabled, and a disabled button would end the
    // second one before any label.
    c->tela.habilitada = true;
    c->passos.PalletLinhaCompleto = [] { return 0.0; };
    c->confirmacao->BitBtn31Click(false);
    // With the box label as the first entry, no pallet was closed or labelled ahead of it.
    EXPECT_EQ(c->seguiu().first(), QStringLiteral("Etiqueta 1 0"));
}

} // namespace
