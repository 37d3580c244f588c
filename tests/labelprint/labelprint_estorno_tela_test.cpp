// A reversal through the production-exit screen in-process: F11 opens the real label-number
// dialog in its reversal mode with the user's reading choices, the box typed by hand with its
// reason is reversed in the database, the result is told on the strip and the entry closes.

#include "ImpressaoFixture.h"
#include "support/FaixaMensagem.h"

#include "frame/KeyDispatcher.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <tuple>

namespace {

const QString kCaixa = QStringLiteral("000000005001");

class EstornoTela : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET ORIGEM = 'P'"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO (CODIGO_EMPRESA, USUARIO, "
                           "TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA) VALUES (1, 'ZEFRA', 'T', 'A')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, ID_MOTIVO_ESTORNO, "
            "DESCRICAO) VALUES (3, 3, 'PESO INCORRETO')"));
        sql(QStringLiteral("INSERT INTO ZEFRA.CONFIG_ZEFRA (ID_CONFIG_ZEFRA, UTILIZA_WF_PRODUCAO) VALUES (1, 0)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (701, 'CAIXA', 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                           "VALUES (1, 10001, 'PICANHA')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "SITUACAO, ID_LAYOUT_EXP) VALUES (11, 1, 1, 'A', 701)"));
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, "
                "PRODUCAO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, NOME_TERMINAL, DATA_ETIQUETA, "
                "CANCELADO, EXPEDIDO) VALUES (5, :N, 1, 10, 1, 1, 11, 1, :E, SYSDATE, 0, 0)"),
            {{QStringLiteral("N"), plantdb::BindType::Text, kCaixa},
             {QStringLiteral("E"), plantdb::BindType::Text, kEstacao}});
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM, "
                           "ID_LOTE_ENTRADA) VALUES (1, 1, 1, 5)"));
    }
    void TearDown() override
    {
        delete F_ImpressaoEtiquetasLogin.data();
        ImpressaoTest::TearDown();
    }

    // Answers the label-number dialog: the box typed by hand with reason 3; `manual` tells
    // whether typing was offered.
    static std::unique_ptr<guitest::ModalAnswer> responde(bool* manual)
    {
        return std::make_unique<guitest::ModalAnswer>([manual](QWidget* w) {
            auto* d = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(w);
            ASSERT_TRUE(d);
            *manual = d->TavrelRadioButton2->isEnabled();
            d->TavrelRadioButton2->click();
            d->Edit1->setText(kCaixa);
            RunExitHandler(d->Edit1);
            d->edtMotivoEstorno->setText(QStringLiteral("3"));
            RunExitHandler(d->edtMotivoEstorno);
            d->SpeedButton2->click();
        });
    }
};

TEST_F(EstornoTela, F11ReversesTheTypedBoxWithItsReason)
{
    TF_ImpressaoEtiquetas* t = mostraTela();
    guitest::pressKey(t, Qt::Key_F1);
    ASSERT_TRUE(t->B_Estorno->isEnabled());
    FaixaMensagem faixa;
    bool manualLivre = false;
    auto dialogo = responde(&manualLivre);
    guitest::pressKey(t, Qt::Key_F11);
    ASSERT_TRUE(dialogo->answered());
    EXPECT_EQ(dialogo->title(), QStringLiteral("Estorno de Etiqueta"));
    EXPECT_TRUE(manualLivre) << "any reading form but L: typing allowed";

    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].texto(), QStringLiteral("Estorno de Etiqueta realizado com sucesso!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTORNO || '/' || ID_MOTIVO_ESTORNO FROM ZEFRA_PCP.LOTE_ENTRADA"))
                  .toString(),
              QStringLiteral("1/3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA IS NOT NULL"))
                  .toInt(),
              0);
    // The common end: production mode with the entry closed and the dialog gone.
    EXPECT_FALSE(F_ImpressaoEtiquetasDetalhe);
    EXPECT_TRUE(t->producao);
    EXPECT_FALSE(t->Estorno);
    EXPECT_FALSE(t->Edit2->isEnabled());

    // The same box again: already reversed, nothing changes.
    auto outra = responde(&manualLivre);
    t->activateWindow();
    QApplication::setActiveWindow(t);
    guitest::pressKey(t, Qt::Key_F11);
    ASSERT_TRUE(outra->answered());
    ASSERT_EQ(faixa.vistas.size(), 2u);
    EXPECT_EQ(faixa.vistas[1].texto(),
              QStringLiteral("A Etiqueta ") + kCaixa + QStringLiteral(" já passou pelo Estorno!"));
}

// A user who types boxes only ("M"): the screen chooses "Manual" in code, and that choice locks
// "Produto" as the operator's click would. The box reversed is always the box the dialog showed
// when OK was pressed: a number typed and not yet left is looked up by OK, its checks apply to
// it, and the box it finds is shown for the next OK.
TEST_F(EstornoTela, ManualChosenInCodeLocksProductAndOkReversesTheBoxShown)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO SET FORMA_LEITURA = 'M'"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                       "SITUACAO, ORIGEM) VALUES (2, 'OP 2', 1, 1, 'E', 'P')"));
    const QString outra = QStringLiteral("000000005002");
    const QString fechada = QStringLiteral("000000005003");
    for (const auto& [id, numero, ordem] : {std::tuple{6, outra, 1}, std::tuple{7, fechada, 2}})
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, "
                "PRODUCAO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, NOME_TERMINAL, DATA_ETIQUETA, "
                "CANCELADO, EXPEDIDO) VALUES (%1, :N, 1, 10, 1, %2, 11, 1, :E, SYSDATE, 0, 0)")
                .arg(id)
                .arg(ordem),
            {{QStringLiteral("N"), plantdb::BindType::Text, numero},
             {QStringLiteral("E"), plantdb::BindType::Text, kEstacao}});

    TF_ImpressaoEtiquetas* t = mostraTela();
    guitest::pressKey(t, Qt::Key_F1);
    FaixaMensagem faixa;
    struct {
        bool manual = false, leitorLivre = true, produtoLivre = true, etiqueta = false;
        QString mostradaAposFechada;
        bool abertaAposFechada = false;
        QString mostradaNoOk;
        bool abertaAposTrocada = false;
    } visto;
    guitest::ModalAnswer dialogo([&](QWidget* w) {
        auto* d = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(w);
        ASSERT_TRUE(d);
        visto.manual = d->TavrelRadioButton2->isChecked();
        visto.leitorLivre = d->TavrelRadioButton1->isEnabled();
        visto.produtoLivre = d->CheckBox2->isEnabled();
        d->CheckBox2->click(); // refused: the operator cannot name the box by its product here
        visto.etiqueta = d->CheckBox1->isChecked() && !d->CheckBox2->isChecked();
        auto digita = [&](QWidget* campo, const QString& texto) {
            guitest::focus(campo);
            static_cast<QLineEdit*>(campo)->selectAll();
            guitest::typeText(d, texto);
        };
        digita(d->Edit1, kCaixa);
        guitest::pressKey(d, Qt::Key_Return);
        digita(d->edtMotivoEstorno, QStringLiteral("3"));
        // A box of a closed order typed over it: OK looks it up and refuses it.
        digita(d->Edit1, fechada);
        guitest::pressKey(d, Qt::Key_F5);
        visto.mostradaAposFechada = d->Label10->text();
        visto.abertaAposFechada = d->isVisible() && d->ModalResult() == mrNone;
        digita(d->Edit1, kCaixa);
        guitest::pressKey(d, Qt::Key_Return);
        // Another box typed over it and OK pressed at once: OK shows that box and waits; the
        // next OK reverses it.
        digita(d->Edit1, outra);
        guitest::pressKey(d, Qt::Key_F5);
        visto.mostradaNoOk = d->Label10->text();
        visto.abertaAposTrocada = d->isVisible() && d->ModalResult() == mrNone;
        if (visto.abertaAposTrocada)
            guitest::pressKey(d, Qt::Key_F5);
    });
    guitest::pressKey(t, Qt::Key_F11);
    ASSERT_TRUE(dialogo.answered());
    EXPECT_TRUE(visto.manual);
    EXPECT_FALSE(visto.leitorLivre);
    EXPECT_FALSE(visto.produtoLivre) << "Manual chosen in code disables Produto in a reversal";
    EXPECT_TRUE(visto.etiqueta);
    EXPECT_EQ(visto.mostradaAposFechada, fechada);
    EXPECT_TRUE(visto.abertaAposFechada) << "a refused lookup keeps the dialog open";
    EXPECT_EQ(visto.mostradaNoOk, outra);
    EXPECT_TRUE(visto.abertaAposTrocada) << "a box the panel did not show when OK was pressed is not reversed";

    ASSERT_FALSE(faixa.vistas.empty());
    EXPECT_EQ(faixa.vistas.front().texto(), QStringLiteral("A Ordem de Produção 2 já foi encerrada."));
    EXPECT_EQ(faixa.vistas.back().texto(), QStringLiteral("Estorno de Etiqueta realizado com sucesso!"));
    const plantdb::ResultSet estornos
        = sql(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NVL(ESTORNO, 0) = 1"));
    ASSERT_EQ(estornos.rows.size(), 1u);
    EXPECT_EQ(estornos.rows[0][0].toInt(), 6) << "the box shown when OK was pressed";
}

} // namespace
