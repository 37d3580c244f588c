// The multi-select search on a six-row fixture (an active flag, an empty description): finding
// the active-flag column, the refusal with neither situation ticked, the choice by itself, the
// multiple selection and its one-row rule, the double click, the colours, and the record's
// resets.

#include "FrameDbFixture.h"

#include "frame/C_PesquisaGlobal5Report.h"
#include "frame/EventGuard.h"
#include "platform/ui/DataGrid.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test gets its own table and a new dialog. SetUp creates and fills the table before the
// dialog exists, and TearDown takes things down in the reverse order.
class PesquisaReport : public FrameDbTest {
protected:
    void SetUp() override
    {
        FrameDbTest::SetUp();
        // SITUACAO holds the same 0 or 1 as ATIVO, so a search filtered on either column must list
        // the same codes.
        sql("CREATE TABLE ZEFRA.TESTE_REPORT (CODIGO NUMBER(5), DESCRICAO VARCHAR2(60), ATIVO NUMBER(1), "
            "SITUACAO NUMBER(1))");
        const struct {
            int codigo;
            const char* descricao;
            int ativo;
        } rows[] = {{1, "BOI GORDO", 1}, {2, "BOI MAGRO", 0}, {3, "VACA", 1},
                    {4, "", 1},          {5, "NOVILHA", 0},   {6, "TOURO", 1}};
        // The parameter :a stands twice in the statement but is bound once by name, so one value
        // fills both flag columns.
        for (const auto& r : rows)
            sql("INSERT INTO ZEFRA.TESTE_REPORT (CODIGO, DESCRICAO, ATIVO, SITUACAO) VALUES (:c, :d, :a, :a)",
                {{"c", plantdb::BindType::Integer, r.codigo},
                 {"d", plantdb::BindType::Text, QString::fromUtf8(r.descricao)},
                 {"a", plantdb::BindType::Integer, r.ativo}});
        dialog = std::make_unique<TF_PesquisaGlobal5Report>();
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture's teardown, so its query is gone by the time the
        // database side is taken down.
        dialog.reset();
        FrameDbTest::TearDown();
    }

    // Open with `action` while the dialog is up (it ends the dialog, or the answer closes it).
    std::optional<QStringList> open(const QString& statement, std::function<void()> action, bool multipla = false)
    {
        // Both fields are set on every call because Open clears them when it ends. Whatever else a
        // test put in the record beforehand, such as nomeCampoAtivo, is left alone.
        dialog->parametrosPesquisa.Sql = statement;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
        // The answer has to be armed before Open, which does not return until the dialog ends.
        // Without the check on answered(), an action that never ran would go unnoticed.
        guitest::ModalAnswer answer([&](QWidget*) { action(); });
        std::optional<QStringList> r = dialog->Open();
        EXPECT_TRUE(answer.answered());
        return r;
    }

    // The codes come in the model's row order and are not sorted, so comparing them checks the
    // order of the list as well.
    QList<int> listed() const
    {
        QList<int> codes;
        // The column is looked up by name because its position varies: it is 0 with kComAtivo and
        // 1 with kMultipla, where the selection column comes first.
        const int c = dialog->Modelo.resultIndex("CODIGO");
        for (int r = 0; r < dialog->Modelo.rowCount(); ++r)
            codes << dialog->Modelo.resultValue(r, c).toInt();
        return codes;
    }

    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
    // As a member it is built before SetUp runs, so the fake services are already in place when
    // the dialog is created.
    FakeServices services;
};

const QString kComAtivo = QStringLiteral("select codigo, descricao, ativo from zefra.teste_report");
// The leading constant 0 is the selection column: rows start unticked, and CODIGO moves to index
// 1.
const QString kMultipla = QStringLiteral("select 0 sel, codigo, descricao, ativo from zefra.teste_report");

// One statement and one given column name, with what the dialog must make of them.
struct FlagCase {
    const char* name;
    const char* statement;
    // Goes into nomeCampoAtivo. Empty leaves the dialog to find the flag column in the result by
    // itself.
    const char* given;
    // True when pnlAtivo must be shown. When false no flag condition applies, so inactive rows are
    // listed too.
    bool filter;
    QList<int> listed; // after the first search, "Ativos" ticked
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.name;
}

class PesquisaReportAtivo : public PesquisaReport, public ::testing::WithParamInterface<FlagCase> { };

TEST_P(PesquisaReportAtivo, TheActiveFilterIsShownOnlyForAColumnOfTheResult)
{
    const FlagCase& c = GetParam();
    bool shown = false;
    QList<int> rows;
    dialog->parametrosPesquisa.nomeCampoAtivo = QString::fromUtf8(c.given);
    const auto r = open(QString::fromUtf8(c.statement), [&] {
        // isHidden() reports the panel's own state, whatever its parents are doing. It is read
        // here because it has to be seen while the dialog is up.
        shown = !dialog->pnlAtivo->isHidden();
        rows = listed();
        dialog->B_CancelaClick();
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(shown, c.filter);
    EXPECT_EQ(rows, c.listed);
}

// Rows 1, 3, 4 and 6 are active, but 4 has no description and the opening search drops it, leaving
// 1, 3, 6. Without the filter the inactive 2 and 5 join them. The alias INATIVO must not be taken
// for ATIVO, and a given name that is no plain identifier, or is not a column of the result, turns
// the filter off and raises no error.
INSTANTIATE_TEST_SUITE_P(
    Table, PesquisaReportAtivo,
    ::testing::Values(
        FlagCase{"found_ativo", "select codigo, descricao, ativo from zefra.teste_report", "", true, {1, 3, 6}},
        FlagCase{"inativo_only",
                 "select codigo, descricao, ativo inativo from zefra.teste_report",
                 "",
                 false,
                 {1, 2, 3, 5, 6}},
        FlagCase{
            "given_column", "select codigo, descricao, situacao from zefra.teste_report", "SITUACAO", true, {1, 3, 6}},
        FlagCase{"given_not_an_identifier",
                 "select codigo, descricao, situacao from zefra.teste_report",
                 "situacao = 1 or 1",
                 false,
                 {1, 2, 3, 5, 6}},
        FlagCase{"given_not_in_result",
                 "select codigo, descricao from zefra.teste_report",
                 "SITUACAO",
                 false,
                 {1, 2, 3, 5, 6}}));

TEST_F(PesquisaReport, NeitherSituationTickedIsRefusedAndTheListStays)
{
    QList<int> before, after, inativos;
    const auto r = open(kComAtivo, [&] {
        before = listed();
        // Ativos starts ticked and Inativos does not, so this one click leaves both off.
        dialog->chkAtivos->click(); // neither ticked now
        after = listed();
        // Only Inativos is ticked now. The click searches at once, which gives the two inactive
        // rows, 2 and 5.
        dialog->chkInativos->click();
        inativos = listed();
        dialog->B_CancelaClick();
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(services.messages.texts(),
              QStringList{QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
    EXPECT_EQ(services.messages.last().icon, MsgIcon::Information);
    EXPECT_EQ(before, (QList<int>{1, 3, 6}));
    EXPECT_EQ(after, before);
    EXPECT_EQ(inativos, (QList<int>{2, 5}));
}

TEST_F(PesquisaReport, OneMatchIsChosenByItselfWithAllItsColumns)
{
    const auto r = open(kComAtivo, [&] {
        // Lower case still finds VACA. Row 3 is active and the only match, so the search itself
        // closes the dialog and the action needs no OK or Cancel.
        dialog->Painel.Word_Search->setText("vaca");
        dialog->B_LocalizaClick();
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (QStringList{"3", "VACA", "1"}));
    // The record is reset once the result is built.
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty());
    EXPECT_EQ(dialog->parametrosPesquisa.DefaultOperator.toInt(), 3);
}

TEST_F(PesquisaReport, MultipleSelectionReturnsTheTickedRowsAndOneRowWhole)
{
    QStringList titles;
    auto r = open(
        kMultipla,
        [&] {
            titles = guitest::gridTitles(dialog->cxGrid1);
            // With both situations the rows are codes 1, 2, 3, 5, 6 at indexes 0 to 4.
            dialog->chkInativos->click(); // both situations
            dialog->cxGrid1->SetCurrentRow(2);
            // Ticks all five rows. Clearing row 0 and then inverting leaves only row 0 ticked, and
            // ticking row 3 adds code 5, hence the result 1 and 5.
            dialog->b_SelecionarTodos->click();
            dialog->Modelo.setFieldValue(0, "SEL", 0);
            dialog->b_InverterSelecao->click(); // only row 0 ticked
            dialog->Modelo.setFieldValue(3, "SEL", 1);
            // Ticking in bulk must not move the current row. Row 2 is current but unticked, so its
            // code 3 stays out of the result.
            EXPECT_EQ(dialog->cxGrid1->CurrentRow(), 2);
            dialog->B_OKClick();
        },
        true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(titles, (QStringList{"", "CODIGO", "DESCRICAO", "ATIVO"}));
    // ResultField 1: the code (counted from 0 with the selection column).
    EXPECT_EQ(*r, (QStringList{"1", "5"}));

    r = open(
        kMultipla,
        [&] {
            // BOI GORDO is active, so it is the single match with or without the inactive rows.
            // The one-row rule then returns its four columns, with the unticked 0 in front.
            dialog->Painel.Word_Search->setText("gordo");
            dialog->B_LocalizaClick();
        },
        true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (QStringList{"0", "1", "BOI GORDO", "1"})) << "one row: all of it, ticked or not";
}

TEST_F(PesquisaReport, EmptyTextWithContendoLeavesOutEmptyValues)
{
    QList<int> rows;
    QString op;
    open(
        kMultipla,
        [&] {
            // With inactive rows let in, the flag excludes nobody, so row 4 can only be missing
            // because of its empty description.
            dialog->chkInativos->click();
            op = dialog->Painel.ComboBox2->currentText();
            rows = listed();
            dialog->B_CancelaClick();
        },
        true);
    EXPECT_EQ(op, "Contendo");
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 5, 6}));
}

TEST_F(PesquisaReport, DoubleClickTicksTheCurrentRowAndConfirms)
{
    const auto r = open(
        kMultipla,
        [&] {
            // Only active rows are listed (1, 3, 6), so index 1 is code 3. Nothing was ticked
            // before the double click. Three rows are listed, so the answer is the code alone and
            // not the whole row.
            dialog->cxGrid1->SetCurrentRow(1);
            dialog->cxGrid1DBTableView1DblClick();
        },
        true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList{"3"});
}

TEST_F(PesquisaReport, RowsAreColouredByRoleDataAndTheCurrentRowIsWhiteOnDarkBlue)
{
    QList<QColor> fg;
    QVariant bgCurrent, bgOther;
    open(kComAtivo, [&] {
        dialog->chkInativos->click(); // rows 1, 2, 3, 5, 6
        // Row 0 is made current, so it must be white. Of the others, codes 2 and 5 are inactive
        // and red, while 3 and 6 are black.
        dialog->cxGrid1->SetCurrentRow(0);
        const TModeloPesquisaReport& m = dialog->Modelo;
        for (int r = 0; r < m.rowCount(); ++r)
            fg << m.index(r, 1).data(Qt::ForegroundRole).value<QColor>();
        bgCurrent = m.index(0, 0).data(Qt::BackgroundRole);
        bgOther = m.index(1, 0).data(Qt::BackgroundRole);
        dialog->B_CancelaClick();
    });
    EXPECT_EQ(fg, (QList<QColor>{Qt::white, Qt::red, Qt::black, Qt::red, Qt::black}));
    EXPECT_EQ(bgCurrent.value<QColor>(), QColor(10, 36, 106));
    // An invalid value means the model offers no background, which leaves the row to the view's
    // normal painting.
    EXPECT_FALSE(bgOther.isValid());
}

TEST_F(PesquisaReport, CancelAndFailuresGiveNothingAndResetTheRecord)
{
    // Hides the situation check boxes for one call only. The reset after closing must bring it
    // back to false.
    dialog->parametrosPesquisa.EscondeCheckAtivoInativo = true;
    const auto r = open(kComAtivo, [&] {
        EXPECT_TRUE(dialog->chkAtivos->isHidden());
        dialog->close();
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_FALSE(dialog->parametrosPesquisa.EscondeCheckAtivoInativo);

    // No answer is armed here: the statement is refused, so Open must come back with no value and
    // without waiting on a dialog. The record is reset on this path too, and the query left
    // closed.
    dialog->parametrosPesquisa.Sql = "select nada from zefra.tabela_que_nao_existe";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(dialog->parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_FALSE(dialog->Query.active());
}

} // namespace
