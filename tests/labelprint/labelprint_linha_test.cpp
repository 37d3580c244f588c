// Line and process changes on the production-exit screen, and its order combo, in-process on
// the stand-in: the line combo browses the login's line list, replaced (as the pallet screen
// replaces it) by every line of the plant, so lines of any type and company can be chosen.

#include "ImpressaoFixture.h"

#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/NumEdit.h"
#include "labelprint/ProdutosProcessosTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"
#include "support/ExpectedExceptions.h"
#include "support/Pty.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Adds to the base fixture one line (id 1, DESOSSA), a reversal right for the user, and a log of
// the screen steps called. SetUp and TearDown must stay repeatable as a pair, because one test
// runs them again inside its own body for each case.
class Linha : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        LinhaProducaoAnterior.clear();
        linha(1, QStringLiteral("DESOSSA"));
        // The reversal buttons depend on this row: the test of the line types expects them enabled
        // with it, then deletes it and expects them disabled.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO (CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO_ESTORNO) "
            "VALUES (1, 'ZEFRA', 'U')"));
    }
    void TearDown() override
    {
        // Runs even when no login was created, since deleting a null pointer does nothing. The
        // login goes before the base fixture is torn down.
        delete F_ImpressaoEtiquetasLogin.data();
        LinhaProducaoAnterior.clear();
        ImpressaoTest::TearDown();
    }

public:
    // A further line (of company 1 unless said) with a started order of the same id.
    void outraLinha(int id, const QString& descricao, const QString& tipo, int empresa = 1)
    {
        // The id and the company are written into the text, while the description and the type are
        // bound. The row is active and belongs to factory 1, whatever the company.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA, "
                           "CODIGO_FABRICA, TIPO_PROCESSO, ATIVA) VALUES (%1, :D, %2, 1, :T, 1)")
                .arg(id)
                .arg(empresa),
            {{QStringLiteral("D"), plantdb::BindType::Text, descricao},
             {QStringLiteral("T"), plantdb::BindType::Text, tipo}});
    }

    // The screen shown on line 1, its line combo offering every line of the plant.
    TF_ImpressaoEtiquetas* mostra()
    {
        // The line list is swapped on the login before the screen is created from it, so the
        // screen finds the full list from the start. The query is closed while its text changes,
        // then reopened and its data source refreshed.
        TF_ImpressaoEtiquetasLogin* login = LoginNaLinha();
        login->Q_Linha.close();
        login->Q_Linha.setSql(QStringLiteral("SELECT * FROM ZEFRA_PCP.LINHA_PRODUCAO ORDER BY ID_LINHA_PRODUCAO"));
        login->Q_Linha.open();
        login->DS_Linha->Refresh();
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        // These four steps only record their call, so a test can check which ran, in what order
        // and with what argument, without their real work. A bool is logged as 1 or 0, hence
        // "habilitarPallet 1". The other steps keep their own behaviour.
        t->Passos.CarregaLotesAbateOrdem
            = [this](double ordem) { passos << QStringLiteral("CarregaLotesAbateOrdem %1").arg(ordem); };
        t->Passos.DefineDataImpressao = [this] { passos << QStringLiteral("DefineDataImpressao"); };
        t->Passos.Edit2Enter = [this] { passos << QStringLiteral("Edit2Enter"); };
        t->Passos.habilitarPallet = [this](bool h) { passos << QStringLiteral("habilitarPallet %1").arg(h); };
        guitest::showAndActivate(t);
        return t;
    }
    // The operator chooses the line of this id in the screen's line combo.
    void escolheLinha(TF_ImpressaoEtiquetas* t, int id)
    {
        // The key is looked up as a double, the type the tests also read keys back in. A line that
        // is not listed gives -1.
        const int linha = t->DBLookupComboBox2->findData(QVariant(double(id)));
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes
        // on with the line unchanged.
        ASSERT_GE(linha, 0) << "line " << id << " is not offered";
        t->DBLookupComboBox2->Choose(linha);
    }
    // Counts the candidate orders the screen holds under key 9 of the shared clause table.
    int chave9() { return valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 9")).toInt(); }

    QStringList passos;
};

TEST_F(Linha, EnteringTheLineOrTheProcessComboEmptiesTheProductField)
{
    // With production stages on, F1 brings up the process panel. The process combo must be
    // visible, or it could not take the focus below.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET POSSUI_ETAPAS_PRODUCAO = 1"));
    processo(1, 11, QStringLiteral("CORTE"), 1);
    TF_ImpressaoEtiquetas* t = mostra();
    guitest::pressKey(t, Qt::Key_F1);
    ASSERT_TRUE(t->pnlProcesso->isVisible());
    for (QWidget* combo : {static_cast<QWidget*>(t->DBLookupComboBox2), static_cast<QWidget*>(t->cmbProcessoDetalhe)}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        // Each round starts from the product field with a fresh text, so the combo really gains
        // the focus and the emptying is its own effect, not one left from the round before.
        guitest::focus(t->Edit2);
        t->Edit2->setText(QStringLiteral("1234"));
        combo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(combo->hasFocus());
        EXPECT_TRUE(t->Edit2->text().isEmpty());
    }
}

TEST_F(Linha, TheStandardWeightUntickedByALineChangeIsSwitchedOffAsByHand)
{
    outraLinha(2, QStringLiteral("DESOSSA 2"), QStringLiteral("D"));
    TF_ImpressaoEtiquetas* t = mostra();
    // A click on a disabled box does nothing, so the box is made usable first. It is clicked
    // rather than set, so that the handler for the operator's click runs.
    t->CheckBox5->setVisible(true);
    t->CheckBox5->setEnabled(true);
    t->CheckBox5->click();
    ASSERT_TRUE(t->CheckBox5->isChecked());
    ASSERT_FALSE(t->b_Liga->isEnabled()) << "weighing is off under a standard weight";
    ASSERT_FALSE(t->CheckBox2->isEnabled());

    escolheLinha(t, 2);
    EXPECT_FALSE(t->CheckBox5->isChecked());
    // Asks about the field's own visibility relative to the screen, so the answer does not depend
    // on whether the screen itself is showing.
    EXPECT_FALSE(t->ndtPesoPadrao->isVisibleTo(t));
    EXPECT_TRUE(t->b_Liga->isEnabled()) << "as when the operator unticks it";
    EXPECT_TRUE(t->b_Liga->StateOn());
    EXPECT_TRUE(t->CheckBox2->isEnabled()) << "automatic weighing can be chosen again";
}

TEST_F(Linha, OnlyAnotherLineTextOrAProcessChangeForgetsTheOrders)
{
    outraLinha(2, QStringLiteral("DESOSSA 2"), QStringLiteral("D"));
    TF_ImpressaoEtiquetas* t = mostra();
    // The first choice only stores the line text that later choices are compared with.
    escolheLinha(t, 1);
    ASSERT_EQ(LinhaProducaoAnterior, QStringLiteral("DESOSSA"));

    auto candidatas = [&] {
        sql(QStringLiteral("INSERT INTO ZEFRA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, 77)"));
        t->cmbPrioridadeOP->setEnabled(true);
        t->Edit2->setEnabled(true);
        t->Edit2->setText(QStringLiteral("111"));
    };
    candidatas();
    // The text is still "DESOSSA", so the count stays 1 and the combo stays enabled, yet the
    // product field is emptied and disabled.
    escolheLinha(t, 1);
    EXPECT_EQ(chave9(), 1) << "the same line keeps its candidates";
    EXPECT_TRUE(t->cmbPrioridadeOP->isEnabled());
    EXPECT_TRUE(t->Edit2->text().isEmpty()) << "the entry is reset all the same";
    EXPECT_FALSE(t->Edit2->isEnabled());

    escolheLinha(t, 2);
    EXPECT_EQ(chave9(), 0);
    EXPECT_FALSE(t->cmbPrioridadeOP->isEnabled());
    // Key 0 stands for no order chosen.
    EXPECT_EQ(t->cmbPrioridadeOP->KeyValue().toDouble(), 0);
    EXPECT_EQ(LinhaProducaoAnterior, QStringLiteral("DESOSSA 2"));

    candidatas();
    // The handler is called directly and the line text does not change, so the count falling from
    // 1 to 0 comes from the process change alone.
    t->cmbProcessoDetalheCloseUp();
    EXPECT_EQ(chave9(), 0) << "a process change always forgets them";
    EXPECT_FALSE(t->cmbPrioridadeOP->isEnabled());
    EXPECT_TRUE(t->B_Producao->isEnabled());
}

TEST_F(Linha, AutomaticWeighingCaptionAndReversalButtonsFollowTheLineType)
{
    // One case ticks a single parameter and moves to a line of the given type. The first five pair
    // a type with the parameter that governs it; the last two pair it with a foreign one, which
    // must leave the box unticked.
    struct Caso {
        const char* tipo;
        const char* automatica; // the parameter ticked
        bool marcada;
        // Null means that the caption must stay as it was before the line change.
        const char* legendaF1;
    };
    const Caso casos[] = {
        {"D", "IMPRESSAO_AUTOMATICA_PRODUCAO", true, nullptr},
        {"E", "IMPRESSAO_AUTOMATICA_PRODUCAO", true, "F1-Embutidos"},
        {"M", "IMPRESSAO_AUTOMATICA_MIUDOS", true, nullptr},
        {"I", "IMPRESSAO_AUTOMATICA_MIUDOS", true, nullptr},
        {"T", "IMPRESSAO_AUTOMATICA_TENDAL", true, nullptr},
        {"M", "IMPRESSAO_AUTOMATICA_PRODUCAO", false, nullptr},
        {"T", "IMPRESSAO_AUTOMATICA_MIUDOS", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.automatica);
        // Gives each case a new database state and screen. The closing SetUp is matched by the
        // framework's own TearDown, so the calls stay balanced.
        TearDown();
        SetUp();
        passos.clear();
        outraLinha(2, QStringLiteral("OUTRA"), QString::fromLatin1(c.tipo));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET %1 = 1").arg(QLatin1String(c.automatica)));
        TF_ImpressaoEtiquetas* t = mostra();
        const QString legenda = t->B_Producao->text();
        // The box starts at the opposite of the expected value, so a line change that did nothing
        // would fail. For M with the production parameter it starts ticked and must end unticked.
        t->CheckBox2->setChecked(!c.marcada);
        escolheLinha(t, 2);
        EXPECT_EQ(t->CheckBox2->isChecked(), c.marcada);
        EXPECT_EQ(t->B_Producao->text(), c.legendaF1 ? QString::fromLatin1(c.legendaF1) : legenda);
        EXPECT_TRUE(t->B_Estorno->isEnabled()) << "any reversal right enables both buttons";
        EXPECT_TRUE(t->b_EstornaUltimaEtiqueta->isEnabled());
        EXPECT_EQ(t->Login().v_origem, QString::fromLatin1(c.tipo));
    }

    {
        SCOPED_TRACE("a read-command scale leaves the box alone; no right disables reversals");
        TearDown();
        SetUp();
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET PROTOCOLO_CAPTURA_PESO = 1"));
        // The parameter is ticked, so the box staying unticked comes from the scale's protocol and
        // not from a missing setting.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET IMPRESSAO_AUTOMATICA_PRODUCAO = 1"));
        TF_ImpressaoEtiquetas* t = mostra();
        t->CheckBox2->setChecked(false);
        escolheLinha(t, 1);
        EXPECT_FALSE(t->CheckBox2->isChecked());
        EXPECT_FALSE(t->B_Estorno->isEnabled());
        EXPECT_FALSE(t->b_EstornaUltimaEtiqueta->isEnabled());
    }
}

TEST_F(Linha, ALineOfAnotherCompanyWithoutScalesClosesThePortsAndLeavesF1Disabled)
{
    // A pseudo-terminal stands in for the product reader, so the port can really be opened and
    // then seen to close.
    Pty leitor;
    ASSERT_TRUE(leitor.valid());
    // Company 2 gets parameters but no scale, so the only message expected is the one about
    // scales.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, ID_PARAMETROS, PRODUCAO) VALUES (2, 2, '10')"));
    outraLinha(2, QStringLiteral("DESOSSA FILIAL"), QStringLiteral("D"), 2);
    TF_ImpressaoEtiquetas* t = mostra();
    ASSERT_TRUE(t->B_Producao->isEnabled());
    t->ComPortLeitor->setPort(leitor.path);
    ASSERT_TRUE(t->ComPortLeitor->open());

    escolheLinha(t, 2);
    EXPECT_EQ(servicos.messages.texts(),
              QStringList{QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.")});
    EXPECT_FALSE(t->B_Producao->isEnabled());
    EXPECT_FALSE(t->ComPortLeitor->connected()) << "the product reader is closed";
    EXPECT_TRUE(t->qryBalanca.isEmpty());

    servicos.messages.clear();
    escolheLinha(t, 1);
    EXPECT_TRUE(servicos.messages.texts().isEmpty()) << "back home the station's scale is found again";
    EXPECT_TRUE(t->B_Producao->isEnabled());
    EXPECT_EQ(t->cmbBalanca->Text(), QStringLiteral("BALANCA 1"));
}

TEST_F(Linha, TheOrderComboReloadsTheChosenOrderAndItsPalletPanel)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET PERMITE_SELECIONAR_OP = 1"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, 111, 'P')"));
    // This has no WHERE, so it must run before order 2 is inserted. Order 1 ends up with
    // yesterday's date and priority 1, order 2 with today's and priority 2.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_PROGRAMACAO = TRUNC(SYSDATE) - 1, PRIORIDADE = 1"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, SITUACAO, "
        "PRIORIDADE, DATA_PROGRAMACAO) VALUES (2, 'OP 2', 1, 1, 'A', 2, TRUNC(SYSDATE))"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, SITUACAO, "
        "PRIORIDADE_PRODUCAO) VALUES (11, 1, 1, 'A', 1)"));
    // Only the item of order 2 asks for a pallet label, which is why choosing order 2 logs
    // "habilitarPallet 1" and going back to order 1 logs "habilitarPallet 0".
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, SITUACAO, "
        "PRIORIDADE_PRODUCAO, IMPRIME_ETIQUETA_PALLET, ID_LAYOUT_ETIQUETA_PALLET) VALUES (21, 2, 1, 'A', 1, 1, 5)"));
    TF_ImpressaoEtiquetas* t = mostra();
    t->Edit2->setEnabled(true);
    t->Edit2->setText(QStringLiteral("111"));
    t->codigo_produto_new = QStringLiteral("111");
    t->Passos.LocalizaOrdemProducao(QStringLiteral("111"));
    ASSERT_EQ(t->cmbPrioridadeOP->count(), 2);
    ASSERT_TRUE(t->cmbPrioridadeOP->isEnabled());
    EXPECT_EQ(t->cmbPrioridadeOP->KeyValue().toDouble(), 1) << "the list's first order by priority";

    // Entering the combo stores the current order as the old one, before a choice can replace it.
    guitest::focus(t->cmbPrioridadeOP);
    EXPECT_EQ(t->id_tabela_pcp_old, QStringLiteral("1"));

    passos.clear();
    t->pnlProcesso->setVisible(true);
    t->cmbPrioridadeOP->Choose(t->cmbPrioridadeOP->findData(QVariant(2.0)));
    EXPECT_EQ(passos,
              (QStringList{QStringLiteral("Edit2Enter"), QStringLiteral("CarregaLotesAbateOrdem 2"),
                           QStringLiteral("DefineDataImpressao"), QStringLiteral("habilitarPallet 1")}));
    auto* produtos = t->Comportamento<TProdutosProcessosTela>();
    ASSERT_NE(produtos, nullptr);
    EXPECT_EQ(produtos->Produtos.Q_SaldoProducao.paramByName(QStringLiteral("ID_TABELA_PCP")).value().toDouble(), 2)
        << "the grid follows the chosen order";

    passos.clear();
    t->pnlProcesso->setVisible(false);
    // No order has the id -1, so finding it still there after the choice proves that the grid's
    // query was left alone.
    produtos->Produtos.Q_SaldoProducao.paramByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(-1);
    t->cmbPrioridadeOP->Choose(t->cmbPrioridadeOP->findData(QVariant(1.0)));
    EXPECT_EQ(passos.last(), QStringLiteral("habilitarPallet 0"));
    EXPECT_EQ(produtos->Produtos.Q_SaldoProducao.paramByName(QStringLiteral("ID_TABELA_PCP")).value().toDouble(), -1)
        << "no grid without process panel";
}

} // namespace
