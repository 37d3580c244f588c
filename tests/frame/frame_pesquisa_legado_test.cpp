// The two older search dialogs and the toggling grid sort: the WordSearch parameter by search
// mode, GetResults, the second dialog's operators and its lack of an automatic choice, and the
// sort's directions, its kept parameter values and its way back from a refused statement.

#include "FrameDbFixture.h"

#include "frame/C_PesquisaGlobal.h"
#include "frame/C_PesquisaGlobal2.h"
#include "frame/EventGuard.h"
#include "platform/ui/DataGrid.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

class Legado : public FrameDbTest {
protected:
    void SetUp() override
    {
        FrameDbTest::SetUp();
        sql("CREATE TABLE ZEFRA.TESTE_LEGADO (CODIGO NUMBER(5), DESCRICAO VARCHAR2(60), GRUPO NUMBER(2))");
        // The descriptions are chosen so that the orders differ: group 1 by code is 1, 2, 5, but
        // by description 2, 5, 1 (ALCATRA, PALETA, PICANHA). A sort on the wrong column would
        // show.
        const std::tuple<int, const char*, int> rows[]
            = {{1, "PICANHA", 1}, {2, "ALCATRA", 1}, {3, "MAMINHA", 2}, {4, "FRALDINHA", 2}, {5, "PALETA", 1}};
        for (const auto& [codigo, descricao, grupo] : rows)
            sql("INSERT INTO ZEFRA.TESTE_LEGADO (CODIGO, DESCRICAO, GRUPO) VALUES (:c, :d, :g)",
                {{"c", plantdb::BindType::Integer, codigo},
                 {"d", plantdb::BindType::Text, QString::fromUtf8(descricao)},
                 {"g", plantdb::BindType::Integer, grupo}});
    }

    static QList<int> codes(const ui::DataGrid* grid)
    {
        // Reads the first column only, so each statement must select codigo first. A cell that is
        // not a number becomes 0.
        QList<int> c;
        for (const QStringList& row : guitest::gridRows(grid))
            c << row.value(0).toInt();
        return c;
    }

    FakeServices services;
};

// One search: the mode picks the radio button, counted from 1, bound is the exact parameter value
// expected and listed the codes found, in order.
struct ModeCase {
    const char* name;
    int mode; // 1 Conteúdo, 2 Iniciado por, 3 Finalizado por
    const char* text;
    const char* bound;
    QList<int> listed;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LegadoModos : public Legado, public ::testing::WithParamInterface<ModeCase> { };

TEST_P(LegadoModos, WordSearchIsFilledByTheMode)
{
    const ModeCase& c = GetParam();
    TF_PesquisaGlobal dialog;
    dialog.Query.setSql(
        "select codigo, descricao from zefra.teste_legado where descricao like :WordSearch order by codigo");
    dialog.WordSearch = true;
    QString bound;
    QList<int> listed, first;
    guitest::ModalAnswer answer([&](QWidget*) {
        // Read before anything is typed, to catch the search the dialog makes on opening.
        first = codes(dialog.DBGrid1);
        QRadioButton* modes[] = {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3};
        modes[c.mode - 1]->setChecked(true);
        dialog.Word_Search->setText(QString::fromUtf8(c.text));
        dialog.B_Pesquisa->click();
        // The parameter and the rows are copied while the dialog is still open and checked after
        // Open() returns.
        bound = dialog.Query.paramByName("WordSearch").value().toString();
        listed = codes(dialog.DBGrid1);
        // Cancelling ends the modal loop and makes Open() return a null value, even though rows
        // were listed.
        dialog.B_CancelaClick();
    });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_EQ(first, (QList<int>{1, 2, 3, 4, 5})) << "the empty search lists everything";
    EXPECT_EQ(bound, QString::fromUtf8(c.bound));
    EXPECT_EQ(listed, c.listed);
}

// The text is trimmed, put in upper case and given a % on the open side or sides: " inh " becomes
// "%INH%" and finds MAMINHA and FRALDINHA. PICANHA has ANHA and not INH, so it appears only for
// "%NHA".
INSTANTIATE_TEST_SUITE_P(Table, LegadoModos,
                         ::testing::Values(ModeCase{"content", 1, " inh ", "%INH%", {3, 4}},
                                           ModeCase{"starts", 2, "pa", "PA%", {5}},
                                           ModeCase{"ends", 3, "nha", "%NHA", {1, 3, 4}}));

TEST_F(Legado, WithoutTheSearchLineTheWholeResultShowsAndTheRowIsKept)
{
    TF_PesquisaGlobal dialog;
    dialog.Query.setSql("select codigo, descricao, grupo from zefra.teste_legado order by codigo");
    // Result fields count from 1, so 2 is descricao, while grid rows count from 0: row 2 is code
    // 3, MAMINHA.
    dialog.ResultField = 2;
    QList<int> listed;
    // Starts as true, so the test fails if the callback never runs.
    bool panel = true;
    guitest::ModalAnswer answer([&](QWidget*) {
        listed = codes(dialog.DBGrid1);
        panel = !dialog.Panel1->isHidden();
        dialog.DBGrid1->SetCurrentRow(2);
        dialog.B_OK->click();
    });
    EXPECT_EQ(dialog.Open().toString(), "MAMINHA");
    EXPECT_EQ(listed, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(panel);
    // The chosen row stays readable after the dialog has closed. Field 4 lies past the three
    // selected columns and gives a null value, not an error.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 3);
    EXPECT_EQ(dialog.GetResults(3).toInt(), 2);
    EXPECT_TRUE(dialog.GetResults(4).isNull());
}

TEST_F(Legado, TheSecondDialogListsItsOperatorsAndNeverChoosesByItself)
{
    TF_PesquisaGlobal2 dialog;
    QStringList operators;
    QList<int> listed;
    bool open = false;
    guitest::ModalAnswer answer([&](QWidget*) {
        for (int i = 0; i < dialog.Painel.ComboBox2->count(); ++i)
            operators << dialog.Painel.ComboBox2->itemText(i);
        EXPECT_EQ(dialog.Painel.ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(dialog.Painel.ComboBox2->currentText(), "Contendo");
        dialog.Painel.Word_Search->setText("alcatra");
        dialog.B_Pesquisa->click();
        // The search leaves a single row, and the dialog must still be open; only the OK call
        // below makes the choice.
        open = dialog.isVisible();
        listed = codes(dialog.DBGrid1);
        dialog.B_OKClick();
    });
    const QVariant v = dialog.Open("select codigo, descricao from zefra.teste_legado", 1, 2, 1, pgWordSearch);
    EXPECT_EQ(operators, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_TRUE(open);
    EXPECT_EQ(listed, QList<int>{2});
    EXPECT_EQ(v.toInt(), 2);
    // The query is closed by the time Open() has returned, so the result has to be taken from the
    // returned value.
    EXPECT_FALSE(dialog.Query.active());
}

class Ordena : public Legado {
protected:
    void SetUp() override
    {
        Legado::SetUp();
        grid = std::make_unique<ui::DataGrid>();
    }
    void abre(const QString& statement)
    {
        query.setSql(statement);
        // The parameter needs its value before open(). Statements without :GRUPO are accepted too,
        // as findParam() then gives null.
        if (db::Param* p = query.findParam("GRUPO"))
            p->setAsInteger(1);
        query.open();
        grid->Load(query);
    }
    // Stands for a click on a column title. Columns count from 0, so 1 is descricao.
    void clica(int column)
    {
        Guard([&] { OrdenaGridPorColuna(grid.get(), &query, column); });
    }

    std::unique_ptr<ui::DataGrid> grid;
    db::Query query;
};

TEST_F(Ordena, OneTitleTogglesAndAnotherStartsAscendingWithTheParameterKept)
{
    abre("select codigo, descricao from zefra.teste_legado where grupo = :GRUPO");
    clica(1);
    EXPECT_EQ(codes(grid.get()), (QList<int>{2, 5, 1}));
    clica(1);
    EXPECT_EQ(codes(grid.get()), (QList<int>{1, 5, 2}));
    // The descending order is marked in the statement itself by a comment after DESC. The next
    // click on the same title goes back to ascending.
    EXPECT_TRUE(query.sqlText().contains("\"DESCRICAO\" DESC /* ORDER DESC */"));
    clica(1);
    EXPECT_EQ(codes(grid.get()), (QList<int>{2, 5, 1}));
    clica(0);
    EXPECT_EQ(codes(grid.get()), (QList<int>{1, 2, 5}));
    // Each sort changes the statement, so the parameter's value has to survive the change. Without
    // it, grupo = NULL would match no row.
    EXPECT_EQ(query.paramByName("GRUPO").value().toInt(), 1);
    EXPECT_TRUE(services.messages.texts().isEmpty());
}

TEST_F(Ordena, ASubSelectsOwnWhereIsRefusedAndThePreviousOrderComesBack)
{
    const QString statement = "select * from (select codigo, descricao from zefra.teste_legado where grupo = :GRUPO "
                              "order by codigo desc) t";
    abre(statement);
    // The start order is descending by code, which neither direction of a sort by description
    // gives (2, 5, 1 or 1, 5, 2). The same list at the end therefore proves that the old order
    // came back.
    ASSERT_EQ(codes(grid.get()), (QList<int>{5, 2, 1}));
    clica(1);
    EXPECT_EQ(services.messages.texts(), QStringList{"Erro no filtro!"});
    // After the refusal everything must be as before: the exact statement, an open query, the
    // parameter value and the rows. The user sees one message.
    EXPECT_EQ(query.sqlText(), statement);
    EXPECT_TRUE(query.active());
    EXPECT_EQ(query.paramByName("GRUPO").value().toInt(), 1);
    EXPECT_EQ(codes(grid.get()), (QList<int>{5, 2, 1}));
}

TEST_F(Ordena, WithoutAQueryNothingHappens)
{
    // Called without clica(), which would pass the fixture's query. A null query must return
    // quietly, with no message.
    OrdenaGridPorColuna(grid.get(), nullptr, 0);
    EXPECT_TRUE(services.messages.texts().isEmpty());
}

} // namespace
