// Second copy, last-label reprint and reprocessing without a window: the rights, the company's
// limit of copies against the copies recorded and the box's mark, the record of the copy
// (layouts, language, reason, station, port), the boxes that are refused, the station's last
// box and the box taken for reprocessing. The screen and its dialogs are a recording fake; the
// database is real.

#include "support/PlantDbFixture.h"
#include "support/PlantRows.h"

#include "frame/U_ZEFRA.h"
#include "labelprint/ProdutoCaixa.h"
#include "labelprint/SegundaViaEtiqueta.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the screen behind TTelaSegundaVia: a test sets the public fields as the answers
// the code will get, and reads the recorded calls back from the others. Nothing is reset between
// two actions on the same object, so a test that runs several actions clears whatever it compares.
class TelaFalsa : public TTelaSegundaVia {
public:
    // One flag answers for all three buttons, so a test can only switch them off together.
    bool SegundaViaHabilitada() override { return habilitado; }
    bool UltimaEtiquetaHabilitada() override { return habilitado; }
    bool ReprocessamentoHabilitado() override { return habilitado; }
    // The flag starts as true, so frameFechado proves that the packets end up on, not that they
    // were ever switched off.
    void DesligaPacotesBalanca() override { pacotesLigados = false; }
    void ReligaPacotesBalanca() override { pacotesLigados = true; }
    // Marks the password dialog as open before it answers, even when the answer is empty. A
    // refused password therefore still needs LiberaSenha, or frameFechado fails on senhaAberta.
    std::optional<QString> ProvaUsuario(const QString& u) override
    {
        usuarioSugerido = u;
        senhaAberta = true;
        return usuario;
    }
    void LiberaSenha() override { senhaAberta = false; }
    // SetUp gives no employee this name, so finding it in usuarioSugerido shows that it came from
    // the login and not from the user who was proved.
    QString UsuarioLogin() override { return QStringLiteral("ZEFRA"); }
    bool PortaBalancaAberta() override { return porta; }
    bool SocketBalancaAtivo() override { return socket; }
    void FechaLeitorProduto() override { ++leitorFechado; }
    QString ArquivoBalanca() override { return arquivo; }
    void LimpaBufferBalanca() override { ++buffersLimpos; }
    // Keeps the whole sequence instead of the last state, which lets a test tell "off, then on"
    // from a single "on".
    void Habilita_Desabilita_Botoes(bool s) override { botoes.push_back(s); }
    void ControlesAposCopia() override { ++controlesApos; }
    void HabilitaProducao() override { producaoHabilitada = true; }
    void DesabilitaAcoesCopia() override { acoesDesabilitadas = true; }
    // The prefixes L1:, MP: and ADV: tell which channel a text took, while Mensagem adds none.
    // Comparing the list thus checks both the wording and the way it was shown.
    void MensagemLabel1(const QString& t) override { mensagens << QStringLiteral("L1:") + t; }
    void Mensagem(const QString& t, int fonte) override
    {
        mensagens << t;
        fontes.push_back(fonte);
    }
    void MensagemPadrao(const QString& t, int, bool) override { mensagens << QStringLiteral("MP:") + t; }
    void Advertencia(const QString& t) override { mensagens << QStringLiteral("ADV:") + t; }
    // Records the argument, which is true from the second copy and false from reprocessing. An
    // empty caixa plays the operator who cancels the dialog.
    std::optional<TCaixaCopia> PedeCaixa(bool segundaVia) override
    {
        dialogos.push_back(segundaVia);
        return caixa;
    }
    void LiberaDialogo() override { ++dialogosLiberados; }
    void FechaDetalhesProduto() override { ++detalhesFechados; }
    QVariant EmpresaLinha() override { return 1; }
    double OrdemSelecionada() override { return ordem; }
    QVariant LimiteSegundaVia() override { return limite; }
    // The blanks on both sides are deliberate input: the label's record is expected to hold
    // "LPT1", so the caller has to trim.
    QString PortaImpressora() override { return QStringLiteral(" LPT1 "); }
    bool ImprimirEtiqueta(const QString& codigo) override
    {
        produtoImpresso = codigo;
        return true;
    }
    // 77 matches none of the layout ids in the rows (900, 901, 905), so a result of 77 can only
    // come from the screen.
    double LayoutSecundario() override { return 77; }
    void BuscaLote() override { ++lotes; }
    bool ProdutoHabilitado() override { return produtoHabilitado; }
    void EntradaReprocesso(const QString& codigo) override { produtoReprocesso = codigo; }

    bool habilitado = true;
    std::optional<QString> usuario = QStringLiteral("SUPERVISOR");
    bool porta = false, socket = false;
    QString arquivo;
    std::optional<TCaixaCopia> caixa;
    double ordem = 0;
    // A QVariant and not an int, because the limit may also be null, and one case of the limit
    // test needs that.
    QVariant limite = 5;
    bool produtoHabilitado = false;

    QString usuarioSugerido, produtoImpresso, produtoReprocesso;
    bool senhaAberta = false, pacotesLigados = true, producaoHabilitada = false, acoesDesabilitadas = false;
    QStringList mensagens;
    std::vector<int> fontes;
    std::vector<bool> botoes, dialogos;
    int leitorFechado = 0, buffersLimpos = 0, controlesApos = 0, dialogosLiberados = 0, detalhesFechados = 0, lotes = 0;
};

// Joins the real database, the fake screen and one TSegundaViaEtiqueta, and collects the labels it
// wants printed in trabalhos. SetUp leaves three boxes on order 70: box 1 with an active layout,
// box 2 with an inactive one and box 3 with none.
class SegundaVia : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        // Lends the fixture's connection to the database object the code under test works through,
        // so both see the same rows. The connection stays planta's, and TearDown detaches it
        // again.
        banco->adoptHandle(&planta.db());
        estado.Origem = QStringLiteral("P");
        estado.layout_padrao = true;
        // The two rights are separate columns. SUPERVISOR has both and OPERADOR neither, so the
        // same action can be tried from each side.
        sql("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, PERMITE_IMPRESSAO_2_VIA, "
            "PERMITE_REIMPRESSAO_ETIQUETAS) VALUES (1, 'SUPERVISOR', 1, 1)");
        sql("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, PERMITE_IMPRESSAO_2_VIA, "
            "PERMITE_REIMPRESSAO_ETIQUETAS) VALUES (2, 'OPERADOR', 0, 0)");
        sql("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (1, 'CARNE')");
        linhas.product({.seq = 1, .code = 10001, .description = QStringLiteral("PICANHA"), .material = 1});
        sql("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (900, 'CAIXA', 1)");
        sql("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (901, 'VELHO', 0)");
        sql("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA) VALUES (1, 'L1', 1)");
        // Orders 70 and 71 have origin P, like estado.Origem, and 72 has origin M. No box is put
        // on 72, so a search by origin M finds nothing.
        sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO, ORIGEM) VALUES (70, 'A', 'P')");
        sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO, ORIGEM) VALUES (71, 'A', 'P')");
        sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO, ORIGEM) VALUES (72, 'A', 'M')");
        // Item 700 is the complete one, with 900 as its layout and 905 as the secondary. No
        // LAYOUT_EXP row is inserted for 905, so the tests that expect it rely on the id being
        // passed on as it stands.
        sql("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_LAYOUT_EXP, "
            "ID_LAYOUT_EXP_SECUNDARIO) VALUES (700, 70, 900, 905)");
        sql("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_LAYOUT_EXP) VALUES (701, 70, 901)");
        sql("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP) VALUES (702, 70)");
        for (int i = 1; i <= 3; ++i)
            caixa(i);
        // Has to follow the loop: caixa() puts each box on item 700, and would undo these two
        // changes if it ran later.
        sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ITEM_TABELA_PCP = 701 WHERE ID_LOTE_ENTRADA = 2");
        sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ITEM_TABELA_PCP = 702 WHERE ID_LOTE_ENTRADA = 3");
        // Takes the place of the label's creation: it keeps a copy of the record and hands back an
        // empty job. The size of trabalhos is therefore the number of labels the action wanted to
        // print.
        copia.CriarEtq = [this](const TEtiqueta& e) {
            trabalhos.push_back(e);
            return PTrabalhoEtiqueta();
        };
    }
    void TearDown() override { banco->detachHandle(); }

    void sql(const char* texto) { planta.sql(QString::fromUtf8(texto)); }
    // Pads the id to two digits after a fixed prefix: id 1 gives "000000101".
    static QString numero(int id) { return QStringLiteral("0000001%1").arg(id, 2, 10, QLatin1Char('0')); }
    // Inserts a box of product 1 and then sets the order, item, production mark and line with an
    // update. A test that wants other values must change them after this call.
    void caixa(int id)
    {
        linhas.box({.id = id, .number = numero(id), .product = 1, .weight = 10, .live = true});
        linhas.update(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"),
                      QStringLiteral(
                          "ID_TABELA_PCP = 70, ID_ITEM_TABELA_PCP = 700, PRODUCAO = 1, ID_LINHA_PRODUCAO = 1"),
                      QStringLiteral("ID_LOTE_ENTRADA"), id);
    }
    // Prepares the dialog's answer only; nothing runs until a button handler asks for the box. The
    // reason defaults to 2.
    void nomeia(int id, const QVariant& motivo = 2)
    {
        tela.caixa = TCaixaCopia{numero(id), id, motivo, QStringLiteral("10001")};
    }
    // The frame every copy leaves behind: password dialog released, scale packets back.
    void frameFechado()
    {
        EXPECT_FALSE(tela.senhaAberta);
        EXPECT_TRUE(tela.pacotesLigados);
    }

    // The order of declaration matters: linhas is built from planta.db(), and copia from tela and
    // estado, so those must exist first. Destruction runs the other way and releases banco ahead
    // of planta.
    plantdb::test::PlantDbFixture planta;
    plantdb::test::PlantRows linhas{planta.db()};
    std::unique_ptr<db::Database> banco;
    TEstadoImpressaoEtiquetas estado;
    TelaFalsa tela;
    // The same estado fills all three state parameters, so a test finds in one object whatever the
    // actions wrote through any of them.
    TSegundaViaEtiqueta copia{tela, estado, estado, estado};
    std::vector<TEtiqueta> trabalhos;
};

TEST_F(SegundaVia, TheLimitRefusesOnlyABoxAlreadyMarked)
{
    // The warning appears when the copies recorded reach the limit, and the mark decides whether
    // it also refuses. Marked with 2 of 2: warned and refused; marked with 1 of 2: printed
    // silently; unmarked with 3 of 2: warned but still printed. A null limit counts as 0, so a
    // marked box is refused even with no copy recorded.
    const struct {
        int marcada;
        int gravadas;
        QVariant limite;
        bool aviso;
        bool imprime;
    } casos[] = {
        {1, 2, 2, true, false}, {1, 1, 2, false, true},          {0, 0, 0, true, true},
        {0, 3, 2, true, true},  {1, 0, QVariant(), true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("marked %1, recorded %2, limit %3")
                         .arg(c.marcada)
                         .arg(c.gravadas)
                         .arg(c.limite.toString())
                         .toStdString());
        // All cases use box 1 in the same database, so the copies of the case before must go or
        // they would add to this count.
        planta.sql(QStringLiteral("DELETE FROM ZEFRA_PCP.SEGUNDA_VIA"));
        planta.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET SEGUNDA_VIA = %1 WHERE ID_LOTE_ENTRADA = 1")
                       .arg(c.marcada));
        for (int i = 0; i < c.gravadas; ++i)
            sql("INSERT INTO ZEFRA_PCP.SEGUNDA_VIA (ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO) VALUES (1, 1, 'X')");
        tela.limite = c.limite;
        tela.mensagens.clear();
        tela.fontes.clear();
        trabalhos.clear();
        nomeia(1);

        copia.B_SegundaViaClick();

        // The text shows a null limit as 0, the same value the comparison uses.
        const QString aviso
            = QStringLiteral("A quantidade permitida de 2° Via para etiqueta \"%1\" foi atingida. Limite: %2")
                  .arg(numero(1))
                  .arg(c.limite.isNull() ? 0 : c.limite.toInt());
        EXPECT_EQ(tela.mensagens, c.aviso ? QStringList{aviso} : QStringList{});
        if (c.aviso) {
            // The font is checked only with a warning, since without one Mensagem is never called
            // and the list stays empty.
            EXPECT_EQ(tela.fontes, std::vector<int>{15});
        }
        // Checked apart from the message, because a warning alone does not say whether the label
        // was printed.
        EXPECT_EQ(trabalhos.size(), c.imprime ? 1u : 0u);
        frameFechado();
    }
}

TEST_F(SegundaVia, TheCopysRecordCarriesTheBoxLayoutsReasonAndStation)
{
    sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_IDIOMA = 3 WHERE ID_LOTE_ENTRADA = 1");
    nomeia(1, 2);
    // An open port is enough for the second copy to suspend weighing. Without it the check that
    // weighing is active again at the end would say little.
    tela.porta = true;
    copia.B_SegundaViaClick();

    // Must be an ASSERT: front() on an empty vector is undefined, so the test has to stop here if
    // nothing was printed.
    ASSERT_EQ(trabalhos.size(), 1u);
    const TEtiqueta& e = trabalhos.front();
    // The label is marked as a second copy, and the flags that follow keep it from being treated
    // as new production: box 1 already has its LOTE_ENTRADA row, so no other may be generated.
    EXPECT_TRUE(e.seta2ViaImpressa);
    EXPECT_FALSE(e.geraLoteEntrada);
    EXPECT_FALSE(e.validaTesteira);
    EXPECT_FALSE(e.atualizaPrateleira);
    EXPECT_TRUE(e.imprimeTesteira);
    EXPECT_EQ(e.qtdEtiquetas, 1);
    EXPECT_EQ(e.numeroCaixa, numero(1));
    // The ids are variants, and comparing them as doubles keeps the test independent of the
    // numeric type the database returns.
    EXPECT_EQ(e.idLoteEntrada.toDouble(), 1);
    EXPECT_EQ(e.idMotivoSegundaVia.toDouble(), 2);
    EXPECT_EQ(e.nomeTerminal, NomeEstacao());
    EXPECT_EQ(e.portaImpressora, QStringLiteral("LPT1"));
    EXPECT_EQ(e.idLayoutImpressao, 900);
    EXPECT_EQ(e.idLayoutImpressaoSecundaria, 905);
    EXPECT_EQ(e.idIdioma.toDouble(), 3) << "the screen's language is 0: the box's";
    EXPECT_EQ(tela.produtoImpresso, QStringLiteral("10001"));
    EXPECT_EQ(estado.numero_caixa, numero(1));

    // The screen's state through the action: weighing suspended and resumed (no scale file),
    // buttons off for the dialog and on after it, production mode at the end.
    EXPECT_EQ(tela.botoes, (std::vector<bool>{false, true}));
    EXPECT_EQ(tela.controlesApos, 1);
    EXPECT_EQ(tela.dialogosLiberados, 1);
    EXPECT_EQ(tela.dialogos, std::vector<bool>{true});
    EXPECT_EQ(tela.detalhesFechados, 1);
    EXPECT_EQ(tela.leitorFechado, 1);
    EXPECT_TRUE(estado.pesagemAtiva);
    EXPECT_TRUE(estado.producao);
    EXPECT_TRUE(estado.segunda_via);
    frameFechado();
}

TEST_F(SegundaVia, LayoutsAndLanguageFollowTheScreenOrTheBox)
{
    // First case: the item gives 900 and 905, and the screen's language 2 wins over the box's 3.
    // Second: item 702 has no layout, so the screen's 0 and 77 are used, and screen language 0
    // leaves the box's 3. Third: the box has layouts, but layoutPadrao false passes them over, and
    // a null language on top of the screen's 0 gives 0.
    const struct {
        const char* caso;
        bool layoutPadrao;
        int caixa;
        double idiomaTela;
        const char* idiomaCaixa;
        double primario, secundario, idioma;
    } casos[] = {
        {"the box's own layouts, the screen's language", true, 1, 2, "3", 900, 905, 2},
        {"a box without a layout: the screen's", true, 3, 0, "3", 0, 77, 3},
        {"the screen's layouts asked for", false, 1, 0, "NULL", 0, 77, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Without a WHERE the language reaches every box, so it does not matter which one the case
        // opens.
        planta.sql(
            QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_IDIOMA = %1").arg(QLatin1String(c.idiomaCaixa)));
        db::Query produto;
        // The query is prepared first and opened for one box number afterwards; LayoutsCopia then
        // reads the row it stands on, hence the ASSERT on the opening.
        PreparaProdutoCaixa(produto);
        ASSERT_TRUE(AbreProdutoCaixa(produto, numero(c.caixa)));
        // The screen's secondary layout goes in as a function and its primary as a plain 0, so a
        // primary of 0 in the table means that the screen's value was taken.
        const TLayoutsCopia l = TSegundaViaEtiqueta::LayoutsCopia(
            produto, c.layoutPadrao, 0, [] { return 77.0; }, c.idiomaTela);
        EXPECT_EQ(l.primario, c.primario);
        EXPECT_EQ(l.secundario, c.secundario);
        EXPECT_EQ(l.idioma.toDouble(), c.idioma);
    }
}

TEST_F(SegundaVia, RightsArePerActionAndARefusedPasswordSaysNothing)
{
    nomeia(1);
    tela.usuario = QStringLiteral("OPERADOR");
    copia.B_SegundaViaClick();
    EXPECT_EQ(tela.mensagens, QStringList{QStringLiteral("L1:") + TSegundaViaEtiqueta::TextoSemDireitoSegundaVia()});
    // The box dialog was never opened, which shows that the right is checked before the operator
    // is asked for a box.
    EXPECT_TRUE(tela.dialogos.empty());
    EXPECT_TRUE(estado.producao) << "the end of the action runs after a refusal too";
    frameFechado();

    tela.mensagens.clear();
    copia.B_UltimaEtiquetaClick();
    EXPECT_EQ(tela.usuarioSugerido, QStringLiteral("ZEFRA")) << "the reprint proposes the login's user";
    // The same lack of rights takes another channel here: the reprint uses MensagemPadrao, the
    // second copy MensagemLabel1.
    EXPECT_EQ(tela.mensagens, QStringList{QStringLiteral("MP:") + TSegundaViaEtiqueta::TextoSemDireitoReimpressao()});
    frameFechado();

    tela.mensagens.clear();
    // An empty optional is a password that was not accepted. It differs from a valid user without
    // the right, who does get a message.
    tela.usuario.reset();
    copia.B_SegundaViaClick();
    copia.B_UltimaEtiquetaClick();
    EXPECT_TRUE(tela.mensagens.isEmpty());
    EXPECT_TRUE(trabalhos.empty());
    frameFechado();

    // The name as typed, in lower case: the same employee.
    tela.usuario = QStringLiteral(" supervisor");
    // The typed name also carries a leading blank, so the search for the employee has to ignore
    // blanks as well as case.
    nomeia(1);
    copia.B_SegundaViaClick();
    EXPECT_EQ(trabalhos.size(), 1u);

    // A disabled button: nothing at all (F8 and F10 reach the handlers directly).
    tela.usuario = QStringLiteral("SUPERVISOR");
    tela.habilitado = false;
    // A marker that ProvaUsuario would overwrite. If it is still "-" after the three handlers,
    // none of them reached the password.
    tela.usuarioSugerido = QStringLiteral("-");
    copia.B_SegundaViaClick();
    copia.B_UltimaEtiquetaClick();
    copia.B_ReprocessamentoClick();
    EXPECT_EQ(tela.usuarioSugerido, QStringLiteral("-"));
    // BuscaLote is part of reprocessing, so a count of 0 shows that this handler also stopped at
    // the disabled button.
    EXPECT_EQ(tela.lotes, 0);
}

TEST_F(SegundaVia, UnknownAndLayoutlessBoxesAreRefusedByEachAction)
{
    // Box 2's item layout is inactive; box 3 has no layout at all (item and material).
    const struct {
        // The two actions word their refusals differently. The second copy gives boxes 2 and 3 the
        // same text, while reprocessing names the layout id: 901 for box 2 and empty brackets for
        // box 3, whose id is null.
        const char* caso;
        QString numero;
        QVariant id;
        QString segundaVia, reprocesso;
    } casos[] = {
        {"unknown", QStringLiteral("999"), QVariant(), QStringLiteral("Número de Etiqueta inexistente!"),
         QStringLiteral("MP:Etiqueta \"999\" não localizada/disponível !")},
        {"inactive layout", numero(2), 2,
         QStringLiteral(
             "ADV:Operação não permitida! Tipo Etiqueta não informado no cadastro de Materiais, na Aba Geral!"),
         QStringLiteral(
             "ADV:Layout (901) encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com a "
             "copia!")},
        {"no layout", numero(3), 3,
         QStringLiteral(
             "ADV:Operação não permitida! Tipo Etiqueta não informado no cadastro de Materiais, na Aba Geral!"),
         QStringLiteral("ADV:Layout () encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com a "
                        "copia!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela.caixa = TCaixaCopia{c.numero, c.id, 1, QStringLiteral("10001")};
        tela.mensagens.clear();
        copia.B_SegundaViaClick();
        EXPECT_EQ(tela.mensagens, QStringList{c.segundaVia});
        tela.mensagens.clear();
        estado.id_lote_anterior = 5;
        copia.B_ReprocessamentoClick();
        EXPECT_EQ(tela.mensagens, QStringList{c.reprocesso});
        // Holds after each case: EntradaReprocesso is not called for a refused box, so no product
        // reaches the entry field.
        EXPECT_TRUE(tela.produtoReprocesso.isEmpty());
        frameFechado();
    }
    EXPECT_TRUE(trabalhos.empty());
}

TEST_F(SegundaVia, TheReprintTakesTheStationsNewestBoxOfTheOrderOrOfAny)
{
    // Gives boxes 1 to 3 this station's name and yesterday's date. The updates below then leave
    // box 1 at one day old and box 2 at two days on order 70, and box 3 the newest, on order 71.
    planta.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET NOME_TERMINAL = :E, DATA_ETIQUETA = SYSDATE - 1"),
               {{QStringLiteral("E"), plantdb::BindType::Text, NomeEstacao()}});
    sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 71, DATA_ETIQUETA = SYSDATE WHERE ID_LOTE_ENTRADA = 3");
    // Undoes the inactive and missing layouts from SetUp, so that the choice of the box depends on
    // station, order and date alone.
    sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ITEM_TABELA_PCP = 700");
    sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET DATA_ETIQUETA = SYSDATE - 2 WHERE ID_LOTE_ENTRADA = 2");
    // Added after the updates that have no WHERE, which would otherwise give it this station's
    // name. Being dated tomorrow, it would win if the station were not compared.
    caixa(4); // another station's box, printed later
    sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET NOME_TERMINAL = 'OUTRA', DATA_ETIQUETA = SYSDATE + 1 WHERE ID_LOTE_ENTRADA = 4");
    // Order 70 gives box 1, one day old against box 2's two days. Order 0 means no order is
    // selected and gives box 3, the newest on any order of origin P. Order 99 has no box, and
    // origin M matches none of the orders that have boxes.
    const struct {
        const char* caso;
        double ordem;
        QString origem;
        QString caixa; // empty: none
    } casos[] = {
        {"the selected order", 70, QStringLiteral("P"), numero(1)},
        {"no order selected: any of the line type", 0, QStringLiteral("P"), numero(3)},
        {"an order the station did not produce on", 99, QStringLiteral("P"), QString()},
        {"another line type", 0, QStringLiteral("M"), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela.ordem = c.ordem;
        estado.Origem = c.origem;
        tela.mensagens.clear();
        tela.producaoHabilitada = false;
        trabalhos.clear();
        copia.B_UltimaEtiquetaClick();
        if (c.caixa.isEmpty()) {
            // With no box found, the action says so and calls HabilitaProducao, so the operator is
            // not left without production mode.
            EXPECT_EQ(tela.mensagens, QStringList{QStringLiteral("Etiqueta Inexistente!")});
            EXPECT_TRUE(tela.producaoHabilitada);
            EXPECT_TRUE(trabalhos.empty());
        } else {
            EXPECT_TRUE(tela.mensagens.isEmpty()) << tela.mensagens.join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(trabalhos.size(), 1u);
            EXPECT_EQ(trabalhos[0].numeroCaixa, c.caixa);
            EXPECT_TRUE(trabalhos[0].seta2ViaImpressa);
            // A reprint asks for no reason, so the field must be either invalid or a null variant;
            // both count as empty here.
            EXPECT_FALSE(trabalhos[0].idMotivoSegundaVia.isValid() && !trabalhos[0].idMotivoSegundaVia.isNull());
            EXPECT_TRUE(estado.ultima_etiqueta);
        }
        frameFechado();
    }
}

TEST_F(SegundaVia, TheReprintSuspendsWeighingOnlyWithPortAndSocketBoth)
{
    tela.arquivo = QStringLiteral("/tmp/peso.txt"); // with a scale file the weighing stays as it is
    const struct {
        // The third column belongs to the reprint, which needs port and socket together. The
        // second copy is expected to suspend in all three rows, since each has at least one of
        // them.
        bool porta, socket, suspensa;
    } casos[] = {{true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : casos) {
        tela.porta = c.porta;
        tela.socket = c.socket;
        // Set again before each action: with a scale file the second copy leaves weighing off, and
        // that would pass for a suspension by the next reprint.
        estado.pesagemAtiva = true;
        copia.B_UltimaEtiquetaClick();
        EXPECT_EQ(estado.pesagemAtiva, !c.suspensa) << c.porta << c.socket;
        estado.pesagemAtiva = true;
        // No box was named in this test, so the dialog answers as cancelled, and weighing is
        // suspended all the same.
        copia.B_SegundaViaClick();
        EXPECT_FALSE(estado.pesagemAtiva) << "the second copy suspends with either";
    }
}

TEST_F(SegundaVia, ReprocessingTakesTheBoxAndItsProduct)
{
    nomeia(1);
    // Starts from another operation code, so that the RP checked below must have been written by
    // the action.
    estado.Operacao = QStringLiteral("PR");
    copia.B_ReprocessamentoClick();
    EXPECT_EQ(estado.Operacao, QStringLiteral("RP"));
    EXPECT_TRUE(estado.reprocessa);
    EXPECT_FALSE(estado.segunda_via);
    EXPECT_EQ(tela.lotes, 1);
    EXPECT_TRUE(tela.acoesDesabilitadas);
    EXPECT_EQ(tela.dialogos, std::vector<bool>{false}) << "the dialog keeps its own caption";
    // The box's id is kept in the state; with nothing printed yet, this and the product code are
    // what the action hands on.
    EXPECT_EQ(estado.id_lote_anterior, 1);
    EXPECT_EQ(tela.produtoReprocesso, QStringLiteral("10001"));
    EXPECT_EQ(tela.dialogosLiberados, 1);
    EXPECT_TRUE(trabalhos.empty()) << "reprocessing prints through the next weighing";

    // Cancelled: no box; the entry comes back only when the product field is enabled.
    tela.caixa.reset();
    // Drops the calls of the successful run, so that the list shows only what the cancelled ones
    // do.
    tela.botoes.clear();
    copia.B_ReprocessamentoClick();
    // Cancelling also forgets the box taken before: the id goes from 1 back to 0.
    EXPECT_EQ(estado.id_lote_anterior, 0);
    EXPECT_TRUE(tela.botoes.empty());
    tela.produtoHabilitado = true;
    copia.B_ReprocessamentoClick();
    EXPECT_EQ(tela.botoes, std::vector<bool>{true});
}

} // namespace
