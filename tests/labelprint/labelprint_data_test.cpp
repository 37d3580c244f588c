// The print date: the plain rules, and the screen's controls in-process on the stand-in.

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/DataImpressao.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "support/ExpectedExceptions.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QDate kDia(2024, 3, 15);
QVariant Em(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}

TEST(DataImpressaoRegras, ProductionAndEditDatesByPriority)
{
    const TDatasProduto nada;
    const TDatasProduto producao{QVariant(), Em(10), Em(1)};
    const TDatasProduto etiqueta{Em(12), Em(10), Em(1)};
    EXPECT_EQ(DataProducaoEtiqueta(kDia, QStringLiteral("D"), nada), kDia);
    EXPECT_EQ(DataProducaoEtiqueta(kDia, QStringLiteral("D"), producao), QDate(2024, 3, 10));
    EXPECT_EQ(DataProducaoEtiqueta(kDia, QStringLiteral("T"), producao), kDia) << "a T line follows the working day";
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), etiqueta, false), QDate(2024, 3, 12));
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), producao, false), QDate(2024, 3, 10));
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), TDatasProduto{QVariant(), QVariant(), Em(1)}, true),
              QDate(2024, 3, 1));
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), TDatasProduto{QVariant(), QVariant(), Em(1)}, false), kDia);
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("T"), etiqueta, true), kDia);
    EXPECT_TRUE(LinhaRestringeData(QStringLiteral("D"), 0));
    EXPECT_FALSE(LinhaRestringeData(QStringLiteral("D"), 1));
    EXPECT_FALSE(LinhaRestringeData(QStringLiteral("T"), 0));
}

class DataTela : public ImpressaoTest {
public:
    TF_ImpressaoEtiquetas* mostra()
    {
        TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(nullptr);
        guitest::showAndActivate(login);
        login->hide();
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        guitest::showAndActivate(t);
        dados = t->Comportamento<TDataImpressaoTela>();
        return t;
    }
    void TearDown() override
    {
        delete F_ImpressaoEtiquetasLogin.data();
        ImpressaoTest::TearDown();
    }
    TDataImpressaoTela* dados = nullptr;
};

TEST_F(DataTela, TheLineTheRightAndFixarDecideTheControls)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        int permiteLinha;
        int direito;
        bool visiveis;
        bool habilitado;
    };
    const Caso casos[] = {
        {"line forbids", "D", 0, 1, false, false},
        {"T line always shows them", "T", 0, 1, true, true},
        {"line allows, user may", "D", 1, 1, true, true},
        {"line allows, user may not", "D", 1, 0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        linha(1, QStringLiteral("L"), QString::fromLatin1(c.tipo), true,
              QStringLiteral("PERMITE_ALT_DT_IMPRES_SD_PRD = %1").arg(c.permiteLinha));
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = %1, IMPRIMIR_ETIQUETA_TENDAL = 1")
                .arg(c.direito));
        TF_ImpressaoEtiquetas* t = mostra();
        ASSERT_NE(dados, nullptr);
        dados->AtualizaRastreabilidadeDataImpressao();
        dados->DefineDataImpressao();
        EXPECT_EQ(!t->Checkbox_Data->isHidden(), c.visiveis);
        EXPECT_EQ(!t->cbDataFixa->isHidden(), c.visiveis);
        EXPECT_EQ(!t->lblFixar->isHidden(), c.visiveis);
        EXPECT_EQ(t->Checkbox_Data->isEnabled(), c.habilitado);
        EXPECT_EQ(t->Checkbox_Data->isChecked(), c.habilitado);
        EXPECT_EQ(t->p_data, DataHoraServidor().date());
        EXPECT_TRUE(t->gbRastreabilidadePc->isHidden()) << "no piece control";
    }
}

TEST_F(DataTela, AFixedDateSurvivesAndAFutureDateIsRefusedOnLeavingTheEdit)
{
    linha(1, QStringLiteral("L"), QStringLiteral("D"), true, QStringLiteral("PERMITE_ALT_DT_IMPRES_SD_PRD = 1"));
    sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = 1"));
    TF_ImpressaoEtiquetas* t = mostra();
    dados->AtualizaRastreabilidadeDataImpressao();
    dados->DefineDataImpressao();
    const QDate hoje = DataHoraServidor().date();

    t->cbDataFixa->setChecked(true);
    t->TavrelDateTimeEdit1->setDate(hoje.addDays(-3));
    dados->DefineDataImpressao();
    EXPECT_EQ(t->TavrelDateTimeEdit1->date(), hoje.addDays(-3)) << "Fixar keeps the date";
    EXPECT_EQ(t->data_producao.toDateTime().date(), hoje) << "the production date still follows the working day";

    testsupport::ExpectExceptions();
    t->TavrelDateTimeEdit1->setEnabled(true);
    guitest::focus(t->TavrelDateTimeEdit1);
    t->TavrelDateTimeEdit1->setDate(hoje.addDays(1));
    EXPECT_FALSE(t->pesagemAtiva) << "no weight while a date changes";
    guitest::focus(t->Edit2->isEnabled() ? static_cast<QWidget*>(t->Edit2) : t->cbDataFixa);
    EXPECT_EQ(servicos.messages.texts(), QStringList{TDataImpressaoTela::TextoDataFutura()});
    EXPECT_EQ(t->TavrelDateTimeEdit1->date(), hoje);
    EXPECT_EQ(QApplication::focusWidget() ? OwnerControl(QApplication::focusWidget()) : nullptr,
              static_cast<QWidget*>(t->TavrelDateTimeEdit1))
        << "the focus stays";
    t->TavrelDateTimeEdit1->setDate(hoje.addDays(-1));
    EXPECT_FALSE(t->pesagemAtiva);
    guitest::focus(t->cbDataFixa);
    EXPECT_EQ(servicos.messages.texts().size(), 1) << "a past date passes";
    EXPECT_TRUE(t->pesagemAtiva) << "without a scale file weighing resumes on leaving";
}

} // namespace
