// The label-number lookups without a window: codes read and cut by the box barcode layouts,
// boxes typed by number, pre-label or product, the last label's time limit, the open order of a
// reversal and the reasons OK asks for. The dialog is a recording fake; the database is real.

#include "support/FaixaMensagem.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"
#include "support/PlantDbFixture.h"
#include "support/PlantRows.h"
#include "support/Pty.h"
#include "support/TemplateDatabase.h"

#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/IniFile.h"
#include "frame/KeyDispatcher.h"
#include "frame/StationSettings.h"
#include "labelprint/ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Stands in for the dialog that the lookups talk to. What the code under test reads (entry mode,
// field texts, time limit) comes from public fields that a test sets first; what it writes
// (details, messages, focus, OK state, sounds) lands in other public fields that the test checks
// afterwards. Nothing resets itself between lookups, so a test that runs several cases on one
// object has to clear what it checks.
class DialogoFalso : public TTelaImpressaoEtiquetasDetalhe {
public:
    bool EntradaManual() override { return manual; }
    TTipoEntrada TipoEntrada() override { return tipo; }
    // The map's operator[] adds an empty string for a field no test has filled, so an unset field
    // reads as empty text.
    QString Texto(TCampoDetalhe campo) override { return textos[campo]; }
    void SetTexto(TCampoDetalhe campo, const QString& texto) override { textos[campo] = texto; }
    void SetDescricao(TCampoDetalhe campo, const QString& d) override { descricoes[campo] = d; }
    void Foca(TCampoDetalhe campo) override { foco = campo; }
    // The user is copied only when the caller asks for it. Otherwise usuario keeps the value of an
    // earlier lookup, although detalhes is replaced whole.
    void MostraDetalhes(const TDetalhesEtiqueta& d, bool comUsuario) override
    {
        detalhes = d;
        if (comUsuario)
            usuario = d.usuario;
    }
    void MostraIdPreEtiqueta(const QVariant& id) override { idPreEtiqueta = id; }
    void HabilitaOk(bool habilita) override { ok = habilita; }
    void Mensagem(const QString& texto) override { mensagens << texto; }
    void Advertencia(const QString& texto) override { advertencias << texto; }
    void SuspendeLeitor() override { mudo = true; }
    // Undoes SuspendeLeitor. After a code is handled mudo must be false again, or the station
    // would read one code and then go deaf.
    void ReiniciaLeitor() override
    {
        mudo = false;
        ++reinicios;
    }
    void TocaSomOk() override { ++sons; }
    bool Reprocessa() override { return reprocessa; }
    QVariant LimiteTempoEstorno() override { return limite; }
    void SetIdiomaPadrao(double i) override { idioma = i; }

    bool manual = false;
    TTipoEntrada tipo = TTipoEntrada::Etiqueta;
    std::map<TCampoDetalhe, QString> textos;
    std::map<TCampoDetalhe, QString> descricoes;
    std::optional<TCampoDetalhe> foco;
    TDetalhesEtiqueta detalhes;
    QString usuario;
    QVariant idPreEtiqueta;
    // Three states: empty means the lookup left the OK button alone, false that it switched it
    // off, true that it switched it on. A plain bool could not tell an ignored code from a refused
    // one.
    std::optional<bool> ok;
    QStringList mensagens;
    QStringList advertencias;
    bool mudo = false;
    int reinicios = 0;
    int sons = 0;
    bool reprocessa = false;
    // Seconds allowed for reversing the last label; an invalid QVariant until a test sets it.
    QVariant limite;
    double idioma = 0;
};

// Codes of 16 characters: box number (9 digits), factory code (3), filler.
QString codigo(const QString& numero)
{
    return numero + QStringLiteral("0070000");
}

// Fixture with a small plant: three products, six boxes, two barcode layouts, one open and one
// closed order, two pre-labels and one reason of each kind. The tests rely on the exact ids and
// numbers, so a changed row here can turn a refusal elsewhere into an acceptance. SetUp runs for
// each test, after the members below are built.
class Detalhe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The object under test is handed the dialog but no connection. This database object, made
        // on the module's session, takes over the fixture's handle, so it has to be in place
        // before a test starts a lookup.
        banco = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        banco->adoptHandle(&planta.db());
        linhas.product({.seq = 1, .code = 10001, .description = QStringLiteral("PICANHA")});
        linhas.product({.seq = 2, .code = 10002, .description = QStringLiteral("MAMINHA")});
        linhas.product({.seq = 3, .code = 10003, .description = QStringLiteral("ALCATRA")});
        linhas.barcodeLayout(1, 16);
        linhas.barcodePiece(1, QStringLiteral("NUMERO_CAIXA"), 1, 9);
        linhas.barcodePiece(1, QStringLiteral("CODIGO_FABRICA"), 10, 3);
        // Codes of 8 characters whose box number would need 9.
        linhas.barcodeLayout(2, 8);
        linhas.barcodePiece(2, QStringLiteral("NUMERO_CAIXA"), 1, 9);
        // With 0 the box is sought by its nine digits alone. With 1 the factory digits join the
        // number, so 000000102 and 007 give 000000102007, which is how box 2 is stored.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) VALUES (1, 0)"));
        // Order 70 is open and order 71 is closed; the reversal tests depend on that difference.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO) VALUES (70, 'A')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, SITUACAO) VALUES (71, 'E')"));
        // Box 1 points at item 700, and through it at language 3, the value the dialog is expected
        // to receive as default language.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_IDIOMA) "
                           "VALUES (700, 70, 3)"));
        // The first argument is ID_LOTE_ENTRADA. Boxes 1, 2 and 3 share product 10001, and box 3
        // is shipped, so the last one still in stock is box 2. Boxes 4 and 5 are both cancelled
        // but differ in their order and in the weighing row added below for box 5.
        caixa(1, QStringLiteral("000000101"), 1,
              QStringLiteral("PRODUCAO = 1, ID_TABELA_PCP = 70, "
                             "ID_ITEM_TABELA_PCP = 700, USUARIO_CRIACAO = 'ANA'"));
        caixa(2, QStringLiteral("000000102007"), 1, QStringLiteral("PRODUCAO = 1, ID_TABELA_PCP = 70"));
        caixa(3, QStringLiteral("000000103"), 1, QStringLiteral("EXPEDIDO = 1, PRODUCAO = 1"));
        caixa(4, QStringLiteral("000000104"), 2, QStringLiteral("PRODUCAO = 1, ID_TABELA_PCP = 71, CANCELADO = 1"));
        caixa(5, QStringLiteral("000000105"), 2, QStringLiteral("PRODUCAO = 1, ID_TABELA_PCP = 70, CANCELADO = 1"));
        // The last box of product 10003 is loaded for a sales order: no longer in stock.
        caixa(6, QStringLiteral("000000106"), 3, QStringLiteral("PRODUCAO = 1, ID_ITEM_PEDIDO_LOTE = 1"));
        // Marks box 5 as weighed by the automatic process. Because of this row its reversal is
        // accepted although the box is cancelled, while that of box 4, which has no such row, is
        // refused.
        sql(QStringLiteral("INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_LOTE_ENTRADA, "
                           "PESAGEM_GERADA_PROCESSO_AUTOM) VALUES (1, 5, 1)"));
        // Pre-labels: 9001 produced box 1; 9002 never produced, with the automatic process's error.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_PRE_ETIQUETA, "
                           "ID_LOTE_ENTRADA) VALUES (1, 9001, 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_PRE_ETIQUETA, "
                           "MENSAGEM_ERRO) VALUES (2, 9002, 'BALANCA SEM PESO')"));
        // The ids differ between the two reason tables: 1 exists only among the copy reasons and 3
        // only among the reversal reasons. A check made against the wrong table therefore fails,
        // and 8 is unknown to both.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.MOTIVO_SEGUNDA_VIA (ID_MOTIVO_SEGUNDA_VIA, DESCRICAO) "
                           "VALUES (1, 'ETIQUETA RASGADA')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, "
                           "ID_MOTIVO_ESTORNO, DESCRICAO) VALUES (3, 3, 'PESO INCORRETO')"));
    }
    // Releases the handle taken in SetUp while planta is still alive, because the members are
    // destroyed after TearDown.
    void TearDown() override { banco->detachHandle(); }

    void sql(const QString& texto) { planta.sql(texto); }
    // Inserts a box with common values, then sets the columns that make it special. The extras are
    // the text of an SQL SET list, such as "EXPEDIDO = 1, PRODUCAO = 1". Each box has a net weight
    // of 20.5 and a tare of 1.5.
    void caixa(int id, const QString& numero, int produto, const QString& extras)
    {
        linhas.box(
            {.id = id, .number = numero, .product = produto, .weight = 20.5, .tare = 1.5, .quantity = 1, .live = true});
        linhas.update(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"), extras, QStringLiteral("ID_LOTE_ENTRADA"), id);
    }
    // The box typed by hand; false when the lookup was aborted.
    bool digita(const QString& texto, TTipoEntrada tipo = TTipoEntrada::Etiqueta)
    {
        tela.manual = true;
        tela.tipo = tipo;
        // Fills only the field that belongs to the entry type. The other fields keep their text,
        // so a test can leave an old box number in Etiqueta and see whether a lookup by product
        // replaces it.
        tela.textos[tipo == TTipoEntrada::PreEtiqueta   ? TCampoDetalhe::PreEtiqueta
                        : tipo == TTipoEntrada::Produto ? TCampoDetalhe::Produto
                                                        : TCampoDetalhe::Etiqueta]
            = texto;
        // Guard turns an aborted lookup into false. A refusal that only shows a message still
        // returns true, so callers have to check the messages and the OK state as well.
        return Guard([&] { detalhe.Edit1Exit(); });
    }

    // The order of declaration matters: linhas is initialised from planta and detalhe from tela,
    // and C++ builds members from top to bottom and destroys them in reverse.
    plantdb::test::PlantDbFixture planta;
    plantdb::test::PlantRows linhas{planta.db()};
    std::unique_ptr<db::Database> banco;
    DialogoFalso tela;
    TImpressaoEtiquetasDetalhe detalhe{tela};
};

// Feeds codes as the reader delivers them and checks what is left in the number field, the OK
// button, the messages and the sound. The shipped box and the code that cannot be cut both leave
// the field empty, but only the shipped box switches OK off.
TEST_F(Detalhe, ACodeReadIsCutByItsLayoutAndNamesALiveBox)
{
    const struct {
        const char* caso;
        QString codigo;
        int imprimeEmpresa;
        QString numero;         // Edit1 afterwards
        std::optional<bool> ok; // none: OK untouched
        QString mensagem;
    } casos[] = {
        {"no layout for the length", QStringLiteral("12345"), 0, QString(), std::nullopt, QString()},
        {"box", codigo(QStringLiteral("000000101")), 0, QStringLiteral("000000101"), true, QString()},
        {"box with the factory digits", QStringLiteral("000000102") + QStringLiteral("0070000"), 1,
         QStringLiteral("000000102007"), true, QString()},
        {"shipped box", codigo(QStringLiteral("000000103")), 0, QString(), false,
         QStringLiteral("Número de Etiqueta inexistente !")},
        {"code shorter than its layout", QStringLiteral("00000010"), 0, QString(), std::nullopt,
         TImpressaoEtiquetasDetalhe::TextoCodigoInvalido()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Set for each case, since the cases share one database and the value of the one before
        // would carry over.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA SET IMPRIME_EMPRESA = %1")
                .arg(c.imprimeEmpresa));
        tela.ok.reset();
        tela.mensagens.clear();
        tela.sons = 0;
        // A text that no case expects, so that an empty field afterwards proves that the lookup
        // cleared it.
        tela.textos[TCampoDetalhe::Etiqueta] = QStringLiteral("antes");
        // The line end is part of the packet but must not count for the layout: a box code has 16
        // characters, 18 with the line end, and the layout is registered for 16.
        detalhe.DataPacketLeitorPacket(c.codigo + QStringLiteral("\r\n"));
        EXPECT_EQ(tela.textos[TCampoDetalhe::Etiqueta], c.numero);
        EXPECT_EQ(tela.ok, c.ok);
        EXPECT_EQ(tela.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(tela.sons, c.ok.value_or(false) ? 1 : 0);
        EXPECT_FALSE(tela.mudo) << "the reader listens again";
        // A code of a length that no layout knows is not handled at all.
        EXPECT_EQ(detalhe.DadosEntrada().isEmpty(), c.codigo.length() != 5);
    }
}

TEST_F(Detalhe, TheBoxFoundShowsItsDetailsAndSetsTheLabelLanguage)
{
    // The blanks around the number are typed on purpose; the box must be found, and reported by
    // NumeroCaixa, without them.
    ASSERT_TRUE(digita(QStringLiteral(" 000000101 ")));
    EXPECT_EQ(tela.ok, true);
    // The code as the database's number format writes it: a blank for the sign.
    EXPECT_EQ(tela.detalhes.produto, QStringLiteral(" 00010001 - PICANHA"));
    EXPECT_EQ(tela.detalhes.numeroCaixa, QStringLiteral("000000101"));
    // Weights to the gram, as the box keeps them, with the library's separator.
    EXPECT_EQ(tela.detalhes.pesoLiquido, QStringLiteral("20,500"));
    // Gross is net plus tare: 20.5 + 1.5 = 22.0, shown with three decimals.
    EXPECT_EQ(tela.detalhes.pesoBruto, QStringLiteral("22,000"));
    EXPECT_EQ(tela.usuario, QStringLiteral("ANA"));
    EXPECT_EQ(tela.idioma, 3);
    EXPECT_EQ(tela.sons, 1);
    EXPECT_EQ(detalhe.NumeroCaixa(), QStringLiteral("000000101"));
}

// Goes through the refusals for each way of typing a box. These lookups finish normally with one
// message and OK off; none of them aborts.
TEST_F(Detalhe, ManualEntryRefusesWhatNamesNoLiveBox)
{
    const QString inexistente = QStringLiteral("Número de Etiqueta inexistente ou já expedida!\rCaso a etiqueta for "
                                               "expedida, utilize a reimpressão.");
    const struct {
        const char* caso;
        QString texto;
        TTipoEntrada tipo;
        QString mensagem;
    } casos[] = {
        {"unknown box", QStringLiteral("999"), TTipoEntrada::Etiqueta, inexistente},
        {"shipped box", QStringLiteral("000000103"), TTipoEntrada::Etiqueta, inexistente},
        {"unknown pre-label", QStringLiteral("9999"), TTipoEntrada::PreEtiqueta,
         QStringLiteral("Pré-etiqueta não possui produção relacionada.!")},
        {"pre-label never produced", QStringLiteral("9002"), TTipoEntrada::PreEtiqueta,
         QStringLiteral("Pré-etiqueta não possui produção relacionada!\rÚltima ocorrência: BALANCA SEM PESO")},
        {"product without a box in stock", QStringLiteral("10009"), TTipoEntrada::Produto,
         QStringLiteral("Produto inválido ou com caixas já expedidas!\rCaso as caixas forem expedidas, utilize a "
                        "reimpressão.")},
        {"product whose last box is on a sales order", QStringLiteral("10003"), TTipoEntrada::Produto,
         QStringLiteral("Produto inválido ou com caixas já expedidas!\rCaso as caixas forem expedidas, utilize a "
                        "reimpressão.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela.mensagens.clear();
        // Starts from true, so that false afterwards shows that the lookup itself switched OK off.
        tela.ok = true;
        EXPECT_TRUE(digita(c.texto, c.tipo));
        EXPECT_EQ(tela.mensagens, QStringList{c.mensagem});
        EXPECT_EQ(tela.ok, false);
    }
    // An empty field looks nothing up.
    tela.mensagens.clear();
    tela.ok.reset();
    EXPECT_TRUE(digita(QString()));
    EXPECT_TRUE(tela.mensagens.isEmpty());
    EXPECT_FALSE(tela.ok.has_value());
}

TEST_F(Detalhe, PreLabelsAndProductsNameTheirBox)
{
    // Pre-label 9001 leads to box 1 through the ID_LOTE_ENTRADA of its automatic production row;
    // no box number is typed.
    ASSERT_TRUE(digita(QStringLiteral("9001"), TTipoEntrada::PreEtiqueta));
    EXPECT_EQ(tela.ok, true);
    EXPECT_EQ(tela.idPreEtiqueta.toInt(), 9001);
    EXPECT_EQ(detalhe.NumeroCaixa(), QStringLiteral("000000101"));

    // A product names its last box produced and not shipped (box 3 is larger but shipped), and
    // that box becomes the box named: the number field and Q_Etiqueta hold it for the callers.
    tela.textos[TCampoDetalhe::Etiqueta] = QStringLiteral("000000101");
    ASSERT_TRUE(digita(QStringLiteral("10001"), TTipoEntrada::Produto));
    EXPECT_EQ(tela.ok, true);
    EXPECT_EQ(tela.detalhes.numeroCaixa, QStringLiteral("000000102007"));
    EXPECT_EQ(tela.textos[TCampoDetalhe::Etiqueta], QStringLiteral("000000102007"));
    EXPECT_EQ(detalhe.NumeroCaixa(), QStringLiteral("000000102007"));
    // Callers read the box from this query after the lookup, so it must stand on the row of box 2
    // and not on that of a box found earlier.
    EXPECT_EQ(detalhe.Q_Etiqueta.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger(), 2);
}

// With reader kind L a typed text is treated like a code that was read. The 16 characters as a
// whole match no box number, so the lookup succeeds only if it searches for the nine digits cut by
// layout 1.
TEST_F(Detalhe, ReaderKindLLooksUpTheNumberCutFromATypedCode)
{
    detalhe.parametroPeriferico.TipoLeitor = QStringLiteral("L");
    ASSERT_TRUE(digita(codigo(QStringLiteral("000000101"))));
    EXPECT_EQ(tela.ok, true);
    EXPECT_TRUE(tela.mensagens.isEmpty()) << tela.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tela.detalhes.numeroCaixa, QStringLiteral("000000101"));
}

// The limit is inclusive: a label 60 seconds old still passes, while one of 61 seconds gives a
// warning, switches OK off and aborts the lookup. The database clock is moved instead of waiting.
TEST_F(Detalhe, TheLastLabelsReversalPassesUpToItsTimeLimit)
{
    detalhe.v_OrigemEstorno = QStringLiteral("ULTIMA_ETIQUETA");
    tela.limite = 60;
    for (const int decorridos : {60, 61}) {
        SCOPED_TRACE(decorridos);
        // Dates hold whole seconds: start early in a second, so that the lookup runs in the same one.
        ASSERT_TRUE(QTest::qWaitFor([] { return QTime::currentTime().msec() < 400; }, 2000));
        // The offset of the previous round must go before the label is stamped. Otherwise the
        // second round would stamp at +60 and look up at +61, an age of one second, and pass
        // wrongly.
        planta.db().setServerClockOffsetSeconds(0);
        sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET DATA_ETIQUETA = SYSDATE WHERE ID_LOTE_ENTRADA = 1"));
        planta.db().setServerClockOffsetSeconds(decorridos);
        tela.advertencias.clear();
        tela.ok.reset();
        const bool aceitou = digita(QStringLiteral("000000101"));
        EXPECT_EQ(aceitou, decorridos == 60);
        EXPECT_EQ(tela.ok, decorridos == 60);
        EXPECT_EQ(tela.advertencias.size(), decorridos == 60 ? 0 : 1);
        if (!tela.advertencias.isEmpty()) {
            EXPECT_TRUE(tela.advertencias[0].startsWith(
                QStringLiteral("ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.\rA mesma ultrapassou "
                               "o limite de 60 segundos parametrizados.")))
                << tela.advertencias[0].toStdString();
        }
    }
}

// Confirma depends on how the dialog was called: NORMAL wants a copy reason, ESTORNO_PRODUCAO a
// reversal reason and a box that may be reversed, REIMPRESSAO neither. A missing or unknown reason
// puts the focus on its field; a cancelled box leaves the focus alone, as no field would put it
// right.
TEST_F(Detalhe, OkAsksTheReasonOfItsModeAndAReversalAnOpenOrder)
{
    // Both modes expect this same text for an unknown reason, so it is the focus that tells which
    // field was checked.
    const QString naoEncontrado = QStringLiteral("O Motivo de Estorno informado(8) não foi encontrado!");
    const struct {
        const char* caso;
        const char* origem;
        QString caixa;
        QString motivo;
        bool aceita;
        QString mensagem;
        std::optional<TCampoDetalhe> foco;
    } casos[] = {
        {"copy without a reason", "NORMAL", QStringLiteral("000000101"), QString(), false,
         QStringLiteral("É necessário informar o motivo!"), TCampoDetalhe::MotivoSegundaVia},
        {"copy with an unknown reason", "NORMAL", QStringLiteral("000000101"), QStringLiteral("8"), false,
         naoEncontrado, TCampoDetalhe::MotivoSegundaVia},
        {"copy with its reason", "NORMAL", QStringLiteral("000000101"), QStringLiteral("1"), true, QString(),
         std::nullopt},
        {"reversal without a reason", "ESTORNO_PRODUCAO", QStringLiteral("000000101"), QString(), false,
         QStringLiteral("É necessário informar o motivo do Estorno!"), TCampoDetalhe::MotivoEstorno},
        {"reversal with an unknown reason", "ESTORNO_PRODUCAO", QStringLiteral("000000101"), QStringLiteral("8"), false,
         naoEncontrado, TCampoDetalhe::MotivoEstorno},
        {"reversal of a cancelled box", "ESTORNO_PRODUCAO", QStringLiteral("000000104"), QStringLiteral("3"), false,
         QStringLiteral("Etiqueta está Cancelada!"), std::nullopt},
        {"reversal of a cancelled box of the automatic process", "ESTORNO_PRODUCAO", QStringLiteral("000000105"),
         QStringLiteral("3"), true, QString(), std::nullopt},
        {"reversal with its reason", "ESTORNO_PRODUCAO", QStringLiteral("000000101"), QStringLiteral("3"), true,
         QString(), std::nullopt},
        {"reprint asks nothing", "REIMPRESSAO", QStringLiteral("000000101"), QString(), true, QString(), std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Set before the lookup, because the lookup depends on the mode too: a reversal already
        // checks the order there.
        detalhe.origemChamada = QLatin1String(c.origem);
        ASSERT_TRUE(digita(c.caixa));
        // Cleared after the lookup, not before. Box 000000104 has already been told that order 71
        // is closed, and that message would mix with the one expected from Confirma.
        tela.mensagens.clear();
        tela.foco.reset();
        // The same text goes into both fields, so the result depends on the mode alone. Reason 1
        // passes as a copy reason but is missing from the reversal table.
        tela.textos[TCampoDetalhe::MotivoSegundaVia] = c.motivo;
        tela.textos[TCampoDetalhe::MotivoEstorno] = c.motivo;
        EXPECT_EQ(detalhe.Confirma(), c.aceita);
        EXPECT_EQ(tela.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(tela.foco, c.foco);
    }
}

// Box 4 belongs to order 71, which is closed. The refusal comes as a message with OK off, before
// any reason is asked for, and the lookup is not aborted, so digita returns true.
TEST_F(Detalhe, AReversalOfABoxOfAClosedOrderIsRefusedAtTheLookup)
{
    detalhe.origemChamada = QStringLiteral("ESTORNO_PRODUCAO");
    ASSERT_TRUE(digita(QStringLiteral("000000104")));
    EXPECT_EQ(tela.mensagens, QStringList{QStringLiteral("A Ordem de Produção 71 já foi encerrada.")});
    EXPECT_EQ(tela.ok, false);
}

TEST_F(Detalhe, ReasonsShowTheirDescriptionsAndCancelSkipsTheLookup)
{
    tela.textos[TCampoDetalhe::MotivoSegundaVia] = QStringLiteral("1");
    detalhe.Edit3Exit();
    EXPECT_EQ(tela.descricoes[TCampoDetalhe::MotivoSegundaVia], QStringLiteral("ETIQUETA RASGADA"));
    tela.textos[TCampoDetalhe::MotivoEstorno] = QStringLiteral("3");
    detalhe.edtMotivoEstornoExit();
    EXPECT_EQ(tela.descricoes[TCampoDetalhe::MotivoEstorno], QStringLiteral("PESO INCORRETO"));
    tela.textos[TCampoDetalhe::Produto] = QStringLiteral("10002");
    detalhe.Edit2Exit();
    EXPECT_EQ(tela.descricoes[TCampoDetalhe::Produto], QStringLiteral("MAMINHA"));

    // Once cancelled, leaving the field must do nothing. Without this flag the number 999 would
    // bring the message for an unknown box, as in the manual entry test.
    detalhe.cancelou = true;
    EXPECT_TRUE(digita(QStringLiteral("999")));
    EXPECT_TRUE(tela.mensagens.isEmpty());
    EXPECT_FALSE(tela.ok.has_value());
}

// The dialog itself: a station without a serial reader types the box; the lookup fills the
// details and enables OK, which closes the dialog once the reason is given; Cancel marks it.
TEST_F(Detalhe, TheDialogNamesATypedBoxAndClosesWithItsReason)
{
    // Declared before the dialog, so that it is there when the dialog is built and outlives it.
    FakeServices servicos;
    TF_ImpressaoEtiquetasDetalhe dialogo;
    guitest::showAndActivate(&dialogo);
    // No reader is registered for this station, so the dialog starts on typed entry and the reader
    // choice is disabled.
    EXPECT_TRUE(dialogo.TavrelRadioButton2->isChecked());
    EXPECT_FALSE(dialogo.TavrelRadioButton1->isEnabled());
    EXPECT_FALSE(dialogo.SpeedButton2->isEnabled());
    EXPECT_TRUE(dialogo.pnlMotivoSegundaVia->isVisible());
    EXPECT_FALSE(dialogo.pnlMotivoEstorno->isVisible());

    dialogo.Edit1->setText(QStringLiteral("000000101"));
    // setText does not move the focus, so the exit handler that starts the lookup is run
    // explicitly.
    RunExitHandler(dialogo.Edit1);
    EXPECT_EQ(dialogo.Label10->text(), QStringLiteral("000000101"));
    EXPECT_EQ(dialogo.Label20->text(), QStringLiteral("ANA"));
    ASSERT_TRUE(dialogo.SpeedButton2->isEnabled());

    dialogo.Edit3->setText(QStringLiteral("1"));
    RunExitHandler(dialogo.Edit3);
    EXPECT_EQ(dialogo.Label21->text(), QStringLiteral("ETIQUETA RASGADA"));
    // F8 is "<F8> Configurar": without a serial reader it does nothing, and never confirms.
    guitest::pressKey(&dialogo, Qt::Key_F8);
    EXPECT_EQ(dialogo.ModalResult(), mrNone);
    dialogo.SpeedButton2->click();
    EXPECT_EQ(dialogo.ModalResult(), mrOk);
    EXPECT_EQ(dialogo.Detalhe.NumeroCaixa(), QStringLiteral("000000101"));

    TF_ImpressaoEtiquetasDetalhe cancelado;
    guitest::showAndActivate(&cancelado);
    cancelado.SpeedButton1->click();
    EXPECT_TRUE(cancelado.cancelou);
    EXPECT_EQ(cancelado.ModalResult(), mrCancel);
}

// Each way of naming the box forgets the box shown before: its details go and OK waits for the
// next lookup. A box named by its product becomes the box in the number field, and OK acts on it.
TEST_F(Detalhe, ChangingHowTheBoxIsNamedForgetsTheBoxShown)
{
    FakeServices servicos;
    TF_ImpressaoEtiquetasDetalhe dialogo;
    guitest::showAndActivate(&dialogo);
    // The test shows the pre-label panel itself, since the steps below use its field.
    dialogo.pnlPreEtiqueta->setVisible(true);
    auto nomeia = [&](QLineEdit* campo, const QString& texto) {
        campo->setText(texto);
        RunExitHandler(campo);
    };
    // Forgotten means both: OK is disabled and the box number label is empty. Checking one alone
    // would miss a dialog that clears its details but still lets OK act on the old box.
    auto esquecida = [&] { return !dialogo.SpeedButton2->isEnabled() && dialogo.Label10->text().isEmpty(); };

    nomeia(dialogo.Edit1, QStringLiteral("000000101"));
    ASSERT_TRUE(dialogo.SpeedButton2->isEnabled());
    dialogo.CheckBox3->click(); // "Pré-Etiqueta"
    EXPECT_TRUE(esquecida());

    nomeia(dialogo.Edit4, QStringLiteral("9001"));
    ASSERT_TRUE(dialogo.SpeedButton2->isEnabled());
    EXPECT_TRUE(dialogo.pnlIDPreEtiqueta->isVisibleTo(&dialogo));
    dialogo.CheckBox1->click(); // "Etiqueta": the pre-label's number field is emptied
    EXPECT_TRUE(esquecida());
    EXPECT_FALSE(dialogo.pnlIDPreEtiqueta->isVisibleTo(&dialogo));

    nomeia(dialogo.Edit1, QStringLiteral("000000101"));
    dialogo.CheckBox2->click(); // "Produto"
    EXPECT_TRUE(esquecida());
    dialogo.Edit2->setText(QStringLiteral("10001"));
    // F9 starts the lookup straight from the product field; no exit handler is run by the test
    // here.
    guitest::pressKey(&dialogo, Qt::Key_F9);
    EXPECT_EQ(dialogo.Label10->text(), QStringLiteral("000000102007"));
    EXPECT_EQ(dialogo.Edit1->text(), QStringLiteral("000000102007"));
    ASSERT_TRUE(dialogo.SpeedButton2->isEnabled());
    dialogo.Edit3->setText(QStringLiteral("1"));
    dialogo.SpeedButton2->click();
    EXPECT_EQ(dialogo.ModalResult(), mrOk);
    EXPECT_EQ(dialogo.Detalhe.NumeroCaixa(), QStringLiteral("000000102007"));
    EXPECT_EQ(dialogo.Q_Etiqueta.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger(), 2);

    // Back to the reader: the box goes too.
    TF_ImpressaoEtiquetasDetalhe leitor;
    guitest::showAndActivate(&leitor);
    nomeia(leitor.Edit1, QStringLiteral("000000101"));
    ASSERT_TRUE(leitor.SpeedButton2->isEnabled());
    // The reader choice is disabled at a station without a serial reader, and Qt ignores click()
    // on a disabled button, so it is enabled first.
    leitor.TavrelRadioButton1->setEnabled(true);
    leitor.TavrelRadioButton1->click();
    EXPECT_FALSE(leitor.SpeedButton2->isEnabled());
    EXPECT_TRUE(leitor.Label10->text().isEmpty());
}

// The dialog at a station whose reader is serial: it opens its own port from the station record,
// a code read there names the box, a refused code is told and the reader keeps listening, and
// leaving the dialog closes the port.
TEST_F(Detalhe, TheDialogReadsCodesFromItsOwnSerialReader)
{
    QTemporaryDir pasta;
    plantdb::test::UsePrivateStation(pasta);
    // The name must equal ESTACAO in the row inserted below, which is how the dialog finds its
    // reader settings. The scope guard removes the variable even when an assertion leaves the test
    // early.
    qputenv("ClientName", "ESTACAO07");
    const auto restaura = qScopeGuard([] { qunsetenv("ClientName"); });
    Pty leitor;
    ASSERT_TRUE(leitor.valid());
    // Maps COM7 to the pseudo-terminal's path, so the port named in the station record opens the
    // test's own end. This and the record must exist before the dialog is shown, as it connects
    // then.
    StationSettings::setValue(QStringLiteral("ports/COM7"), leitor.path);
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, "
                       "PORTA_LEITOR, TIPO_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, "
                       "PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR) VALUES (1, 1, 'ESTACAO07', 'COM7', 'S', 9600, 8, 1, "
                       "'Nenhum', 'Nenhum')"));
    FakeServices servicos;
    FaixaMensagem faixa;
    TF_ImpressaoEtiquetasDetalhe dialogo;
    guitest::showAndActivate(&dialogo);
    ASSERT_TRUE(dialogo.ComPortLeitor->connected()) << servicos.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogo.TavrelRadioButton1->isChecked());

    leitor.send((codigo(QStringLiteral("000000101")) + QStringLiteral("\r\n")).toLatin1());
    // The code arrives through the event loop, so the test waits for its effect, up to 20 seconds,
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.SpeedButton2->isEnabled(); }, 20000));
    EXPECT_EQ(dialogo.Edit1->text(), QStringLiteral("000000101"));
    EXPECT_EQ(dialogo.Label10->text(), QStringLiteral("000000101"));

    // A shipped box: told on the strip, OK off, and the next code is read again.
    leitor.send((codigo(QStringLiteral("000000103")) + QStringLiteral("\r\n")).toLatin1());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !faixa.vistas.empty(); }, 20000));
    EXPECT_EQ(faixa.vistas.front().texto(), QStringLiteral("Número de Etiqueta inexistente !"));
    EXPECT_FALSE(dialogo.SpeedButton2->isEnabled());
    EXPECT_FALSE(dialogo.ComPortLeitor->muted());
    leitor.send((codigo(QStringLiteral("000000101")) + QStringLiteral("\r\n")).toLatin1());
    // OK went off with the shipped box, so seeing it enabled again proves that this second code
    // was read and not that the first result lingered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.SpeedButton2->isEnabled(); }, 20000));

    // F8 "<F8> Configurar": the serial set-up dialog, its settings kept under the reader's name in
    // the station's port file, and the reader listening again with them; the box stays chosen.
    {
        // Prepared before F8 is pressed, because the set-up dialog is modal and holds up pressKey
        // until something answers it. The answer changes the speed from the record's 9600 to 19200
        // and presses OK.
        guitest::ModalAnswer configura([](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("ComPortSetup"));
            auto* baud = w->findChild<QComboBox*>(QStringLiteral("BaudRate"));
            ASSERT_NE(baud, nullptr);
            baud->setCurrentIndex(baud->findText(QStringLiteral("19200")));
            w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // The dialog is the operator's window again after the strip's notice.
        guitest::showAndActivate(&dialogo);
        guitest::pressKey(&dialogo, Qt::Key_F8);
        // Guards the checks that follow: if no set-up dialog had appeared, the handler and the
        // expectations inside it would not have run.
        ASSERT_TRUE(configura.answered());
    }
    EXPECT_EQ(dialogo.ModalResult(), mrNone);
    EXPECT_TRUE(dialogo.SpeedButton2->isEnabled());
    EXPECT_TRUE(dialogo.ComPortLeitor->connected());
    EXPECT_EQ(dialogo.ComPortLeitor->baudRate(), 19200);
    // Opened after the set-up dialog has closed, so that it reads what was saved. The port is kept
    // as COM7, the station's name for it, not as the path it maps to.
    const IniFile portas(ArquivoPortasEstacao());
    EXPECT_EQ(portas.readString(QStringLiteral("ComPortLeitor"), QStringLiteral("BaudRate"), QString()),
              QStringLiteral("19200"));
    EXPECT_EQ(portas.readString(QStringLiteral("ComPortLeitor"), QStringLiteral("Port"), QString()),
              QStringLiteral("COM7"));
    // OK is still on from the box chosen earlier, so a shipped box is sent: OK going off shows
    // that the reopened port delivers codes.
    leitor.send((codigo(QStringLiteral("000000103")) + QStringLiteral("\r\n")).toLatin1());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogo.SpeedButton2->isEnabled(); }, 20000)) << "the next code is read";

    dialogo.close();
    EXPECT_FALSE(dialogo.ComPortLeitor->connected());
}

} // namespace
