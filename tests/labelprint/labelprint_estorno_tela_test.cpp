// A reversal through the production-exit screen in-process: F11 opens the real label-number
// dialog in its reversal mode with the user's reading choices, the box typed by hand with its
// reason is reversed in the database, the result is told on the strip and the entry closes.

#include "ImpressaoFixture.h"
#include "support/FaixaMensagem.h"

#include "frame/KeyDispatcher.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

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
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO (ID_MOTIVO_ESTORNO_PRODUCAO, ID_MOTIVO_ESTORNO, "
                           "DESCRICAO) VALUES (3, 3, 'PESO INCORRETO')"));
        sql(QStringLiteral("INSERT INTO ZEFRA.CONFIG_ZEFRA (ID_CONFIG_ZEFRA, UTILIZA_WF_PRODUCAO) VALUES (1, 0)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (701, 'CAIXA', 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                           "VALUES (1, 10001, 'PICANHA')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                           "SITUACAO, ID_LAYOUT_EXP) VALUES (11, 1, 1, 'A', 701)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, "
                           "PRODUCAO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, NOME_TERMINAL, DATA_ETIQUETA, "
                           "CANCELADO, EXPEDIDO) VALUES (5, :N, 1, 10, 1, 1, 11, 1, :E, SYSDATE, 0, 0)"),
            {{QStringLiteral("N"), plantdb::BindType::Text, kCaixa}, {QStringLiteral("E"), plantdb::BindType::Text, kEstacao}});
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
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTORNO || '/' || ID_MOTIVO_ESTORNO FROM ZEFRA_PCP.LOTE_ENTRADA")).toString(),
              QStringLiteral("1/3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ITEM_PRATELEIRA WHERE ID_LOTE_ENTRADA IS NOT NULL")).toInt(),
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
    EXPECT_EQ(faixa.vistas[1].texto(), QStringLiteral("A Etiqueta ") + kCaixa + QStringLiteral(" já passou pelo Estorno!"));
}

} // namespace
