// Where pallets are stored: the location query over a small store, and its screen opened from
// the addressing screen's F2.

#include "ArmazemTeste.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/NumEdit.h"
#include "pallet/ConsultaPallet.h"
#include "pallet/U_ConsultaPallet.h"
#include "pallet/U_EnderecamentoPallet.h"
#include "platform/ui/DataGrid.h"
#include "support/FaixaMensagem.h"
#include "support/GuiTest.h"
#include "support/StationFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Beside the store's own: a mixed pallet, an open and a closed one at an allocated address,
// and a pallet at an address not marked allocated.
void PreparaConsulta(BancoPallet& b)
{
    PreparaArmazem(b);
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = 33 WHERE ID_PALLET IN (13, 16, 17)"));
    b.sql(QStringLiteral("UPDATE ZEFRA_MAT.ENDERECO_ALMOXARIFADO SET ALOCADO = 1 WHERE ID_ENDERECO_ALMOXARIFADO = 33"));
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = 31 WHERE ID_PALLET = 10"));
}

struct Local {
    const char* nome;
    double pallet;
    double produto;
    QStringList enderecos;
};

class LocalPallet : public ::testing::TestWithParam<Local> {
protected:
    BancoPallet b;
};

TEST_P(LocalPallet, ListsTheAllocatedAddressesOfStoredPallets)
{
    PreparaConsulta(b);
    TConsultaPallet c;
    c.Localiza(GetParam().pallet, GetParam().produto);
    QStringList enderecos;
    for (const auto& linha : c.Q_Pallet.rows())
        enderecos << linha[0].toString();
    enderecos.sort();
    EXPECT_EQ(enderecos, GetParam().enderecos);
}

INSTANTIATE_TEST_SUITE_P(
    Consultas, LocalPallet,
    ::testing::Values(
        Local{"Everything", 0, 0, {QStringLiteral("END 302"), QStringLiteral("END 304"), QStringLiteral("END 308")}},
        Local{"OnePallet", 20, 0, {QStringLiteral("END 302")}},
        Local{"OneProduct", 0, 222, {QStringLiteral("END 304")}},
        Local{"PalletAndItsProduct", 22, 111, {QStringLiteral("END 308")}},
        Local{"PalletOfAnotherProduct", 20, 222, {}}, Local{"MixedPallet", 13, 0, {}}, Local{"OpenPallet", 16, 0, {}},
        Local{"ClosedPallet", 17, 0, {}}, Local{"AddressNotAllocated", 10, 0, {}}),
    [](const ::testing::TestParamInfo<Local>& i) { return std::string(i.param.nome); });

class TelaConsulta : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    }
    void TearDown() override
    {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        StationFixture::TearDown();
    }
    BancoPallet b;
    FaixaMensagem faixa;
};

TEST_F(TelaConsulta, OpenedByF2LookupsFillTheEditsAndTheListFollowsWhenTheyAreLeft)
{
    PreparaConsulta(b);
    TF_EnderecamentoPallet enderecamento;
    guitest::showAndActivate(&enderecamento);
    bool viu = false;
    guitest::ModalAnswer resposta([&](QWidget* w) {
        auto* tela = qobject_cast<TF_ConsultaPallet*>(w);
        ASSERT_NE(tela, nullptr);
        viu = true;
        EXPECT_EQ(tela->windowTitle(), QStringLiteral("Consulta Pallet"));
        EXPECT_EQ(tela, F_ConsultaPallet.data());
        EXPECT_EQ(tela->Label3->text(), QStringLiteral("<Todos>"));

        // F3 in the product edit: the lookup's choice fills the edit, nothing else yet.
        guitest::ModalAnswer escolha([](QWidget* pesquisa) {
            auto* p = qobject_cast<TF_PesquisaGlobal5*>(pesquisa);
            ASSERT_NE(p, nullptr);
            for (int r = 0; r < p->DBGrid1->RowCount(); ++r)
                if (p->DBGrid1->CellText(r, 0) == QLatin1String("222"))
                    p->DBGrid1->SetCurrentRow(r);
            p->B_OKClick();
        });
        guitest::focus(tela->NumEdit2); // leaving the pallet edit listed every stored pallet
        EXPECT_EQ(tela->DBGrid1->RowCount(), 3);
        guitest::pressKey(tela, Qt::Key_F3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return escolha.answered(); }, 30000));
        EXPECT_EQ(tela->NumEdit2->Value(), 222);
        EXPECT_EQ(tela->DBGrid1->RowCount(), 3);
        EXPECT_EQ(tela->Label3->text(), QStringLiteral("<Todos>"));

        // Leaving it lists the product's addresses.
        guitest::focus(tela->NumEdit1);
        EXPECT_EQ(tela->Label3->text(), QStringLiteral("PRODUTO 222"));
        ASSERT_EQ(tela->DBGrid1->RowCount(), 1);
        EXPECT_EQ(tela->DBGrid1->CellText(0, 0), QStringLiteral("END 304"));

        guitest::pressKey(tela, Qt::Key_F2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tela->isVisible(); }, 30000));
    });
    guitest::pressKey(&enderecamento, Qt::Key_F2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resposta.answered(); }, 60000));
    EXPECT_TRUE(viu);
    EXPECT_TRUE(F_ConsultaPallet.isNull());
}

} // namespace
