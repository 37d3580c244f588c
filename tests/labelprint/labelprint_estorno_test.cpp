// Label reversal without a window: the rights, the checks of the box against the screen's line
// type, its reversal and its shipping, the closed pallet's question, what one reversal writes
// (in one transaction: a refusing package leaves everything as it was), the result message and
// the common end. The screen and its dialog are a recording fake; the database is real.

#include "support/PlantDbFixture.h"
#include "support/PlantRows.h"

#include "labelprint/EstornoEtiqueta.h"
#include "platform/db/Query.h"
#include "platform/plantdb/StoredObjects.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// Stands in for the screen and its dialog. Each override either answers from a public field that
// the test sets beforehand or records the call in another field, so a test sets the answers,
// clicks, and reads back what the reversal asked and told. Nothing is reset between clicks: a test
// that clicks more than once clears a list itself, compares with an earlier count, or expects the
// running total.
class TelaFalsa : public TTelaEstornoEtiqueta {
public:
    bool EstornoHabilitado() override { return habilitado; }
    bool EstornoUltimaHabilitado() override { return habilitado; }
    QString FormaLeitura() override { return forma; }
    // The one stored answer serves every question of a click, so the texts in perguntas are what
    // tells which questions were put and whether there was one at all.
    bool Pergunta(const QString& texto) override
    {
        perguntas << texto;
        return respostaSim;
    }
    void Advertencia(const QString& texto) override { advertencias << texto; }
    // Shares its list with MensagemPadrao, which adds no colour. The two lists can therefore
    // differ in length, and a colour must not be looked up by the index of its text.
    void Mensagem(const QString& texto, int, TCorMensagem cor) override
    {
        mensagens << texto;
        cores.push_back(cor);
    }
    void MensagemPadrao(const QString& texto, int, bool) override { mensagens << texto; }
    void SuspendePesagem() override { ++suspensoes; }
    void Habilita_Desabilita_Botoes(bool s) override { botoes.push_back(s); }
    // The answer is the same caixa field that CaixaUltimaEtiqueta returns, so it stays in place
    // for a second click until the test names another box. What the caller passed is kept in
    // formaDialogo for checking.
    std::optional<TCaixaEstorno> PedeCaixa(const QString& f) override
    {
        formaDialogo = f;
        return caixa;
    }
    // Does not look the number up: the test has to set resumo and caixa to the same box itself.
    // numeroOculto shows which number the reversal handed over.
    std::optional<TCaixaEstorno> CaixaUltimaEtiqueta(const QString& numero) override
    {
        numeroOculto = numero;
        return caixa;
    }
    void LiberaDialogo() override { ++liberacoes; }
    std::optional<QString> CaixaResumo() override { return resumo; }
    bool LinhaUsaEsteira() override { return esteira; }
    bool OrdemImprimeEtiquetaPallet() override { return imprimePallet; }
    QVariant MotivoEstornoParametros() override { return motivoParametros; }
    void ImprimeEtiquetaPallet(double id) override { palletsImpressos.push_back(id); }
    void HabilitarPallet(bool a) override { palletHabilitado = a; }
    void AtualizaAposEstorno() override { ++atualizacoes; }
    void ControlesAposEstorno() override { ++fins; }
    void AtualizaRastreabilidadeDataImpressao() override { ++rastreabilidades; }

    // The defaults describe a user who may reverse and says yes, on a line without conveyor and an
    // order without pallet label, so a test sets just what differs. caixa and resumo start empty
    // and must be given by the test that needs them.
    bool habilitado = true;
    QString forma = QStringLiteral("A");
    bool respostaSim = true;
    std::optional<TCaixaEstorno> caixa;
    std::optional<QString> resumo;
    bool esteira = false;
    bool imprimePallet = false;
    // Matches the reason row 3 that SetUp inserts; 0 is the value the last test uses for a reason
    // not configured.
    QVariant motivoParametros = 3;
    QStringList perguntas, advertencias, mensagens;
    std::vector<TCorMensagem> cores;
    QString formaDialogo, numeroOculto;
    std::vector<bool> botoes;
    std::vector<double> palletsImpressos;
    // Optional so that a call with false can be told from no call at all.
    std::optional<bool> palletHabilitado;
    int suspensoes = 0, liberacoes = 0, atualizacoes = 0, fins = 0, rastreabilidades = 0;
};

// Runs the reversal against a real plant database with a fixed set of eight boxes, each of the
// refused ones wrong in a single respect, so that a refusal can have just one cause. Tests pick a
// box with nomeia, click on estorno, and read the outcome from tela, estado and the tables.
class Estorno : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reversal's database object gets the fixture's own handle, so that what the tests
        // insert and read through planta is the same data, and banco->inTransaction() can show
        // whether a click left a transaction open.
        banco = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        banco->adoptHandle(&planta.db());
        // The screen's line type. Order 70 has the same ORIGEM and its boxes are accepted; order
        // 71 has 'M', which is what gets box 5 refused.
        estado.Origem = QStringLiteral("P");
        linhas.product({.seq = 1, .code = 10001, .description = QStringLiteral("PICANHA")});
        sql("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (900, 'CAIXA', 1)");
        sql("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (901, 'VELHO', 0)");
        sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO, ORIGEM) VALUES (70, 'A', 'P')");
        sql("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO, ORIGEM) VALUES (71, 'A', 'M')");
        sql("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_LAYOUT_EXP) VALUES (700, 70, 900)");
        sql("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_LAYOUT_EXP) VALUES (701, 70, 901)");
        sql("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_LAYOUT_EXP) VALUES (710, 71, 900)");
        // Here the row's own id and its company code are both 3. A test that must tell them apart
        // adds a row where they differ.
        sql("INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, ID_MOTIVO_ESTORNO, DESCRICAO) "
            "VALUES (3, 3, 'PESO INCORRETO')");
        // Boxes 1-3 on closed pallet 50; box 4 alone on closed pallet 51; 5 another line type;
        // 6 reversed; 7 shipped; 8 of an inactive layout.
        linhas.pallet({.id = 50, .type = QStringLiteral("N"), .product = 1, .state = QStringLiteral("E")});
        linhas.pallet({.id = 51, .type = QStringLiteral("N"), .product = 1, .state = QStringLiteral("E")});
        // Boxes 5 to 8 get no pallet. With 10 kg a box, pallet 50 starts at three boxes and 30 kg,
        // and pallet 51 at one box.
        for (int i = 1; i <= 8; ++i)
            caixa(i, i <= 3 ? QStringLiteral("ID_PALLET = 50") : i == 4 ? QStringLiteral("ID_PALLET = 51") : QString());
        // Order and item are changed together so that the box stays consistent: item 710 belongs
        // to order 71 and has the active layout 900, which leaves the line type as the sole reason
        // to refuse it.
        sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_TABELA_PCP = 71, ID_ITEM_TABELA_PCP = 710 WHERE ID_LOTE_ENTRADA = 5");
        sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ESTORNO = 1 WHERE ID_LOTE_ENTRADA = 6");
        sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET EXPEDIDO = 1 WHERE ID_LOTE_ENTRADA = 7");
        // Item 701 is still of order 70, so the line type fits and just the inactive layout 901
        // stands in the way.
        sql("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ITEM_TABELA_PCP = 701 WHERE ID_LOTE_ENTRADA = 8");
        // What box 1 holds: a shelf slot, a manufacturing process, an internal label, an
        // automatic-production record.
        sql("INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM, ID_LOTE_ENTRADA) "
            "VALUES (1, 1, 1, 1)");
        sql("INSERT INTO ZEFRA_PCP.PROCESSO_FABRICACAO_LOTE (ID_PROCESSO_FABRICACAO_LOTE, ID_LOTE_ENTRADA, ID_PROCESSO) "
            "VALUES (1, 1, 1)");
        sql("INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, CODIGO_BARRA, ID_LOTE_ENTRADA) VALUES (1, 'X', 1)");
        sql("INSERT INTO ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_PRE_ETIQUETA, ID_LOTE_ENTRADA) "
            "VALUES (1, 9001, 1)");
    }
    void TearDown() override
    {
        // The stored objects are a shared instance: a failure set by one test would otherwise
        // still be raised in the next. The handle is then detached because it belongs to planta,
        // not to banco.
        plantdb::StoredObjects::instance().clearFailures();
        banco->detachHandle();
    }

    void sql(const char* texto) { planta.sql(QString::fromUtf8(texto)); }
    // Gives the first column of the first row. No row gives an empty text, so a comparison with an
    // expected value fails cleanly instead of indexing an empty result.
    QString texto(const QString& consulta)
    {
        const plantdb::ResultSet r = planta.sql(consulta);
        return r.rows.empty() ? QString() : r.rows[0][0].toString();
    }
    // Pads the id to two digits after a fixed prefix: 5 gives 000000105 and 99 gives 000000199.
    // Ids from 100 on would make the number longer than nine digits.
    static QString numero(int id) { return QStringLiteral("0000001%1").arg(id, 2, 10, QLatin1Char('0')); }
    // Creates a live box of 10 kg and puts it in order 70 under item 700, the case that may be
    // reversed. extras is a further SQL assignment, joined with a comma when there is one: for box
    // 2 the list ends in "PRODUCAO = 1, ID_PALLET = 50".
    void caixa(int id, const QString& extras)
    {
        linhas.box({.id = id, .number = numero(id), .product = 1, .weight = 10, .live = true});
        linhas.update(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"),
                      QStringLiteral("ID_TABELA_PCP = 70, ID_ITEM_TABELA_PCP = 700, PRODUCAO = 1")
                          + (extras.isEmpty() ? QString() : QStringLiteral(", ") + extras),
                      QStringLiteral("ID_LOTE_ENTRADA"), id);
    }
    // Sets what the dialog will return, with reason 3. The id is filled in even when no such box
    // exists, which is how box 99 reaches the reversal's own check.
    void nomeia(int id) { tela.caixa = TCaixaEstorno{numero(id), id, 3, QStringLiteral("3")}; }
    // What a reversal changes of a box, as one text: reversed, reason, shelf slots, processes,
    // internal labels, automatic-production records.
    QString estadoCaixa(int id)
    {
        // NVL turns unset columns into 0, so the text has six readable parts in every case: box 1
        // starts as 0/0/1/1/1/1. The counts go by the link to the box, so a row that was deleted
        // and one that was just unlinked both read as 0.
        return texto(
            QStringLiteral(
                "SELECT NVL(L.ESTORNO,0) || '/' || NVL(L.ID_MOTIVO_ESTORNO,0) || '/' || "
                "(SELECT COUNT(*) FROM ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA) || '/' || "
                "(SELECT COUNT(*) FROM ZEFRA_PCP.PROCESSO_FABRICACAO_LOTE WHERE ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA) || '/' || "
                "(SELECT COUNT(*) FROM ZEFRA_PCP.ETIQUETA_INTERNA WHERE ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA) || '/' || "
                "(SELECT COUNT(*) FROM ZEFRA_PCP.PRODUCAO_AUTOMATICA WHERE ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA) "
                "FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_LOTE_ENTRADA = %1")
                .arg(id));
    }

    // Declaration order matters here: linhas is built from planta.db(), and estorno, declared
    // last, is built from tela, estado and pre, which must exist before it and outlive it.
    plantdb::test::PlantDbFixture planta;
    plantdb::test::PlantRows linhas{planta.db()};
    std::unique_ptr<db::Database> banco;
    TEstadoTela estado;
    TEstadoPreEtiqueta pre;
    TelaFalsa tela;
    TEstornoEtiqueta estorno{tela, estado, pre};
};

TEST_F(Estorno, WithoutTheRightNothingStarts)
{
    // The buttons stay enabled, so the refusal comes from the empty reading form alone. It happens
    // before weighing is suspended, which is why the common end has nothing to restore and does
    // not run.
    tela.forma.clear();
    estorno.B_EstornoClick();
    EXPECT_EQ(tela.advertencias, QStringList{TEstornoEtiqueta::TextoSemDireito()});
    EXPECT_EQ(tela.suspensoes, 0);
    EXPECT_EQ(tela.fins, 0);
    EXPECT_FALSE(estado.Estorno);
}

TEST_F(Estorno, ABoxIsReversedWithEverythingItHeld)
{
    // Box 2 holds the same as box 1.
    sql("INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM, ID_LOTE_ENTRADA) "
        "VALUES (2, 1, 2, 2)");
    sql("INSERT INTO ZEFRA_PCP.PROCESSO_FABRICACAO_LOTE (ID_PROCESSO_FABRICACAO_LOTE, ID_LOTE_ENTRADA, ID_PROCESSO) "
        "VALUES (2, 2, 1)");
    sql("INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, CODIGO_BARRA, ID_LOTE_ENTRADA) VALUES (2, 'Y', 2)");
    sql("INSERT INTO ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_PRE_ETIQUETA, ID_LOTE_ENTRADA) "
        "VALUES (2, 9002, 2)");
    sql("INSERT INTO ZEFRA.CONFIG_ZEFRA (ID_CONFIG_ZEFRA, UTILIZA_WF_PRODUCAO) VALUES (1, 0)");
    // workflow is text pasted into the UPDATE so that a case can also set NULL. The two cases show
    // that 0 turns approval off while an unset value counts as on and changes the message. The
    // last part of depois differs because the conveyor line also unlinks the automatic-production
    // record.
    const struct {
        const char* caso;
        int caixa;
        bool esteira;
        const char* workflow;
        QString depois;
        QString mensagem;
    } casos[] = {
        // The automatic-production record stays linked unless the line or product needs it.
        {"plain line, approval workflow off", 1, false, "0", QStringLiteral("1/3/0/0/0/1"),
         QStringLiteral("Estorno de Etiqueta realizado com sucesso!")},
        {"conveyor line, workflow unset", 2, true, "NULL", QStringLiteral("1/3/0/0/0/0"),
         QStringLiteral("Estorno encaminhado para aprovação!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        planta.sql(
            QStringLiteral("UPDATE ZEFRA.CONFIG_ZEFRA SET UTILIZA_WF_PRODUCAO = %1").arg(QLatin1String(c.workflow)));
        tela.esteira = c.esteira;
        // Emptied for each case because the comparison below expects exactly one message. Both
        // boxes are on closed pallet 50, and the default yes lets them through its question.
        tela.mensagens.clear();
        nomeia(c.caixa);
        estorno.B_EstornoClick();
        EXPECT_EQ(estadoCaixa(c.caixa), c.depois);
        EXPECT_EQ(tela.mensagens, QStringList{c.mensagem});
        EXPECT_EQ(tela.cores.back(), TCorMensagem::Azul);
        EXPECT_EQ(tela.formaDialogo, QStringLiteral("A"));
        EXPECT_FALSE(banco->inTransaction());
        // The common end: the screen back in production with its buttons.
        EXPECT_FALSE(estado.Estorno);
        EXPECT_TRUE(estado.producao);
        EXPECT_EQ(tela.botoes.back(), true);
        // The counter runs on through both cases, and the box number happens to equal the number
        // of reversals so far: 1 after the first, 2 after the second. A new case with another box
        // needs its own expected count.
        EXPECT_EQ(tela.atualizacoes, c.caixa);
    }
    // Looked up by the pre-label because the link to box 2 is gone by now. The unlinked record
    // keeps the reason's description as its error text.
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT MENSAGEM_ERRO FROM ZEFRA_PCP.PRODUCAO_AUTOMATICA WHERE ID_PRE_ETIQUETA = 9002")),
              QStringLiteral("REGISTRO ESTORNADO - < PESO INCORRETO > "));
}

// The reversal is recorded as the plant's history reads it: the production reason whose
// company code the dialog gave, the user, the material's store when the box names none, the
// order; and the box leaves its closed pallet, which keeps the other two.
TEST_F(Estorno, TheReversalIsRecordedWithTheProductionReasonAndTheBoxLeavesItsPallet)
{
    // Id 8 and company code 5 differ on purpose: the dialog gives 5, and finding 8 in the record
    // proves that the code was translated into the production reason's id.
    sql("INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, ID_MOTIVO_ESTORNO, DESCRICAO) "
        "VALUES (8, 5, 'ETIQUETA RASGADA')");
    // Box 2 has no store of its own, so the 10 expected in the record can come just from this
    // material, reached through product 1.
    sql("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_ALMOXARIFADO) VALUES (1, 'PICANHA', 10)");
    sql("UPDATE ZEFRA_VEN.PRODUTO SET CODIGO_MATERIAL = 1 WHERE SEQUENCIAL_PRODUTO = 1");
    tela.respostaSim = true;
    tela.caixa = TCaixaEstorno{numero(2), 2, 5, QStringLiteral("5")};
    estorno.B_EstornoClick();
    // Reads as reason, user, store, order, pallet and day. The pallet part is 0 although the box
    // stood on pallet 50 before the click. User and day are asked from the database, so the check
    // does not depend on the account the tests run under.
    EXPECT_EQ(texto(QStringLiteral("SELECT ID_MOTIVO_ESTORNO_PRODUCAO || '/' || USUARIO_ESTORNO || '/' || "
                                   "CODIGO_ALMOXARIFADO || '/' || ID_TABELA_PCP || '/' || NVL(ID_PALLET, 0) || '/' "
                                   "|| TO_CHAR(DATA_ESTORNO, 'DD/MM/YYYY') FROM ZEFRA_PCP.LOTE_ENTRADA_ESTORNO "
                                   "WHERE ID_LOTE_ENTRADA = 2")),
              QStringLiteral("8/%1/10/70/0/%2")
                  .arg(texto(QStringLiteral("SELECT USER FROM DUAL")),
                       texto(QStringLiteral("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') FROM DUAL"))));
    EXPECT_EQ(texto(QStringLiteral("SELECT NVL(ID_PALLET, 0) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 2")),
              QStringLiteral("0"));
    // Three boxes of 10 kg less the reversed one: two boxes and 20 kg.
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) || '/' || SUM(PESO) FROM ZEFRA_PCP.LOTE_ENTRADA "
                                   "WHERE ID_PALLET = 50")),
              QStringLiteral("2/20"));
    // The pallet row stores a weight of its own, which has to follow its boxes and so must agree
    // with the sum above.
    EXPECT_EQ(texto(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 50")), QStringLiteral("20"));

    // A second reversal of the box records nothing more.
    estorno.B_EstornoClick();
    // tela.caixa still names box 2, so the second click found it already reversed and stopped
    // before writing another record.
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA_ESTORNO WHERE ID_LOTE_ENTRADA = 2")),
              QStringLiteral("1"));
}

TEST_F(Estorno, BoxesThatAreNotThisScreensToReverseAreLeftAlone)
{
    // advertencia tells which of the two lists the text lands in: the inactive layout is told as a
    // warning, the others as messages. The numbers in the texts are those numero builds, for
    // example 000000105 for box 5.
    const struct {
        int caixa;
        QString mensagem;
        bool advertencia;
    } casos[] = {
        {5, QStringLiteral("A Etiqueta 000000105 deverá ser estornada pelo Miúdos!"), false},
        {6, QStringLiteral("A Etiqueta 000000106 já passou pelo Estorno!"), false},
        {7, QStringLiteral("A Etiqueta 000000107 já foi Expedida!"), false},
        {8,
         QStringLiteral("Layout (901) encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com a "
                        "cópia! [000000108]"),
         true},
        {99, QStringLiteral("Número de Etiqueta inexistente! [000000199]"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        tela.mensagens.clear();
        tela.advertencias.clear();
        // The count is never reset, so the value before the click is kept and the check asks for
        // one more.
        const int fins = tela.fins;
        nomeia(c.caixa);
        estorno.B_EstornoClick();
        EXPECT_EQ(c.advertencia ? tela.advertencias : tela.mensagens, QStringList{c.mensagem});
        EXPECT_EQ(tela.fins, fins + 1) << "the common end runs";
    }
    // The one reversed box is box 6, which SetUp marked; none of the refused clicks added another.
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NVL(ESTORNO,0) = 1")),
              QStringLiteral("1"));
}

TEST_F(Estorno, ABoxOfAClosedPalletOfSeveralAsksAndReprintsThePalletsLabel)
{
    tela.imprimePallet = true;
    // No: nothing changes, and the traceability is not refreshed.
    tela.respostaSim = false;
    // Box 1 shares closed pallet 50 with boxes 2 and 3, which is what brings up the question.
    nomeia(1);
    estorno.B_EstornoClick();
    EXPECT_EQ(tela.perguntas.size(), 1);
    EXPECT_TRUE(
        tela.perguntas[0].startsWith(QStringLiteral("Atenção! Essa etiqueta pertence ao Pallet 50 já finalizado")));
    // The same text as before the click: the refusal came before any of the box's links were
    // touched.
    EXPECT_EQ(estadoCaixa(1), QStringLiteral("0/0/1/1/1/1"));
    EXPECT_EQ(tela.rastreabilidades, 0);
    // Yes: reversed, and the pallet's label printed after.
    tela.respostaSim = true;
    // The same box again, still named in tela; just the answer has changed.
    estorno.B_EstornoClick();
    EXPECT_TRUE(estadoCaixa(1).startsWith(QStringLiteral("1/3/")));
    EXPECT_EQ(tela.palletsImpressos, std::vector<double>{50});
    // Alone on its closed pallet: no question, no label.
    tela.perguntas.clear();
    nomeia(4);
    estorno.B_EstornoClick();
    EXPECT_TRUE(tela.perguntas.isEmpty());
    // Still the single label printed for pallet 50, since the list is not cleared: box 4 added
    // none although imprimePallet is on.
    EXPECT_EQ(tela.palletsImpressos.size(), 1u);
}

TEST_F(Estorno, ARefusingPackageLeavesEverythingAsItWas)
{
    // Makes the package procedure raise this error when the reversal calls it. The setting lasts
    // until TearDown clears it.
    plantdb::StoredObjects::instance().failWith(QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA"),
                                                QStringLiteral("ORA-20099: estorno bloqueado"));
    // On a conveyor line the automatic-production record is unlinked too, so the unchanged state
    // below covers that write as well.
    tela.esteira = true;
    nomeia(1);
    estorno.B_EstornoClick();
    // All six parts are as SetUp left them, so whatever the click had written before the error was
    // rolled back.
    EXPECT_EQ(estadoCaixa(1), QStringLiteral("0/0/1/1/1/1"));
    ASSERT_EQ(tela.mensagens.size(), 1);
    // The database's own text reaches the operator, followed by the notice of cancellation. No
    // transaction stays open and the common end still runs, so the screen is usable again after a
    // failure.
    EXPECT_TRUE(tela.mensagens[0].contains(QStringLiteral("estorno bloqueado")));
    EXPECT_TRUE(tela.mensagens[0].endsWith(QStringLiteral("\rProcesso Cancelado!")));
    EXPECT_FALSE(banco->inTransaction());
    EXPECT_EQ(tela.fins, 1);
}

TEST_F(Estorno, TheLastLabelIsTheSummarysBoxWithTheCompanysReason)
{
    // Nothing in the summary.
    estorno.b_EstornaUltimaEtiquetaClick();
    // resumo is still empty here, so there is no box to look up and the operator gets a warning.
    EXPECT_EQ(tela.advertencias,
              QStringList{QStringLiteral("ATENÇÃO: Não foi encontrada a última etiqueta para esta "
                                         "Estação de Trabalho ou esta O.P! ")});
    // A box made from a pre-label points to F11.
    tela.resumo = numero(1);
    // SetUp linked box 1 to pre-label 9001, which is what makes this way of reversing refuse it.
    nomeia(1);
    estorno.b_EstornaUltimaEtiquetaClick();
    EXPECT_EQ(tela.numeroOculto, numero(1));
    EXPECT_EQ(tela.mensagens,
              QStringList{QStringLiteral("Operação não permitida! Última etiqueta gerada através da "
                                         "Pré-Etiqueta. Utilize o botão \"Estorno\" !")});
    // The row the operator picked: reversed with the parameters' reason.
    sql("UPDATE ZEFRA_PCP.ITEM_PRATELEIRA SET ID_LOTE_ENTRADA = 2");
    // Box 2 has no automatic-production record and so passes the pre-label check. The shelf slot
    // was moved to it just above so that its release can be seen.
    tela.resumo = numero(2);
    nomeia(2);
    tela.motivoParametros = 3;
    tela.imprimePallet = true;
    estorno.b_EstornaUltimaEtiquetaClick();
    EXPECT_EQ(texto(QStringLiteral("SELECT ESTORNO || '/' || ID_MOTIVO_ESTORNO FROM ZEFRA_PCP.LOTE_ENTRADA "
                                   "WHERE ID_LOTE_ENTRADA = 2")),
              QStringLiteral("1/3"));
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA = 2")),
              QStringLiteral("0"));
    EXPECT_EQ(tela.palletHabilitado, true);
    // Searched for instead of compared with the whole list, because box 2 also stands on closed
    // pallet 50 with others and that pallet's question may be in the list too.
    EXPECT_TRUE(tela.perguntas.contains(QStringLiteral("Deseja estornar a última pesagem?")));

    // Without the company's reason nothing starts.
    tela.advertencias.clear();
    // A reason of 0 counts as not configured. resumo and caixa still name a box, so the warning
    // can come just from the reason.
    tela.motivoParametros = 0;
    estorno.b_EstornaUltimaEtiquetaClick();
    EXPECT_EQ(tela.advertencias,
              QStringList{
                  QStringLiteral("ATENÇÃO: É necessário configurar nos parâmetros da produção o motivo do estorno!")});
}

} // namespace
