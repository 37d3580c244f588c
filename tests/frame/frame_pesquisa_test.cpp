// The search dialog on a five-row fixture (accented text, an apostrophe, an empty text):
// operators and letter-case modes, one match, cancel, sorting, ROWID, refused statements,
// and the keys of the dialog.

#include "FrameDbFixture.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "platform/ui/DataGrid.h"
#include "support/GuiTest.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace {

// The quoted aliases become the grid titles and the entries of ComboBox1. There is no ORDER BY, so
// tests that compare codes sort them first.
const QString kSql = QStringLiteral("select codigo \"Código\", descricao \"Descrição\"\nfrom zefra.teste_busca");
// A code computed by an expression and a date, as the screens' searches list them.
const char* const kSqlCalculado
    = "select nvl(codigo, 0) \"Código\", descricao \"Descrição\", data \"Data Abertura\"\nfrom zefra.teste_busca";

// Builds the table and the dialog for each test and gathers in errors the exceptions that reach
// the application handler, so a test can tell a failed search from one that found nothing.
class Pesquisa : public FrameDbTest {
protected:
    void SetUp() override
    {
        FrameDbTest::SetUp();
        sql("CREATE TABLE ZEFRA.TESTE_BUSCA (CODIGO NUMBER(5), DESCRICAO VARCHAR2(60), DATA DATE)");
        const std::tuple<int, const char*, const char*> rows[] = {{1, "Açúcar Cristal", "14/03/2024 07:30:00"},
                                                                  {2, "Pão de Queijo", "15/03/2024"},
                                                                  {3, "Caixa D'Água", "14/03/2023"},
                                                                  {4, "", ""},
                                                                  {5, "açougue", "01/04/2024"}};
        // Dates are bound as text and converted by the database. Row 1 has a time of day and the
        // others do not. Row 4 has neither description nor date, which makes it the row that
        // conditions on those columns must skip.
        for (const auto& [codigo, descricao, data] : rows)
            sql("INSERT INTO ZEFRA.TESTE_BUSCA (CODIGO, DESCRICAO, DATA) VALUES (:c, :d, :a)",
                {{"c", plantdb::BindType::Integer, codigo},
                 {"d", plantdb::BindType::Text, QString::fromUtf8(descricao)},
                 {"a", plantdb::BindType::Text, QString::fromUtf8(data)}});
        dialog = std::make_unique<TF_PesquisaGlobal5>();
        // Exceptions thrown while the dialog handles an event do not reach the test body. This
        // handler keeps their text for the test to check.
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { errors << ExceptionText(e); });
    }
    void TearDown() override
    {
        // The handler captures this, so it is removed before the fixture goes away.
        SetApplicationExceptionHandler({});
        dialog.reset();
        FrameDbTest::TearDown();
    }

    // Expects the code in the first visible column. The codes are sorted because most statements
    // here give no order. Tests about order read the grid rows directly.
    QList<int> gridCodes() const
    {
        QList<int> codes;
        for (const QStringList& row : guitest::gridRows(dialog->DBGrid1))
            codes << row.value(0).toInt();
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    std::unique_ptr<TF_PesquisaGlobal5> dialog;
    QStringList errors;
};

// The letter-case mode of a search, mapped to one of three radio buttons in the test body.
enum Case_ { Maiusculas, Minusculas, Identico };

// A case either has a chosen code, and then the dialog must close with it, or has chosen 0, and
// then the dialog must stay with the listed rows, even if there are none.
struct SearchCase {
    const char* name;
    int column; // 0 Código, 1 Descrição
    const char* op;
    Case_ letterCase;
    const char* text;
    QList<int> listed;               // rows left in the grid when the dialog stays
    int chosen;                      // the code returned when exactly one row matched (else 0)
    // The default lets the cases that use kSql leave this last field out.
    const char* statement = nullptr; // the caller's statement, kSql when none
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

class PesquisaOperadores : public Pesquisa, public ::testing::WithParamInterface<SearchCase> { };

TEST_P(PesquisaOperadores, ListsOrChoosesTheMatchingRows)
{
    const SearchCase& c = GetParam();
    QList<int> listed;
    bool stillOpen = false;
    QString whereLine;
    // This runs inside Open, once the combo boxes have been filled from the statement. Setting the
    // column any earlier would have no list to choose from.
    guitest::ModalAnswer answer([&](QWidget*) {
        dialog->ComboBox1->setCurrentIndex(c.column);
        dialog->ComboBox2->setCurrentText(c.op);
        (c.letterCase == Maiusculas       ? dialog->RadioMaiuscula
             : c.letterCase == Minusculas ? dialog->RadioMinuscula
                                          : dialog->RadioIdentico)
            ->setChecked(true);
        dialog->Word_Search->setText(QString::fromUtf8(c.text));
        dialog->B_LocalizaClick();
        // The condition is read straight after the search, before the dialog is cancelled. It must
        // end in the parameter for every case, the empty texts included.
        for (const QString& line : dialog->Query.sql())
            if (line.startsWith("WHERE "))
                whereLine = line;
        // A single match closes the dialog inside B_LocalizaClick, so the grid is read, and Cancel
        // pressed, only when it is still up.
        stillOpen = dialog->isVisible();
        if (stillOpen) {
            listed = gridCodes();
            dialog->B_CancelaClick();
        }
    });
    // The numbers count from 1: the field returned, then the column and the operator selected at
    // the start. Here that is the code, the description and Contendo, and the action above
    // replaces the last two.
    const QVariant result
        = dialog->Open(c.statement ? QString::fromUtf8(c.statement) : kSql, 1, 2, 3, pgWordSearch, "Código");
    ASSERT_TRUE(answer.answered());
    // Without this, a search that raised an error could pass for one that matched nothing.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    if (c.chosen) {
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(result.toInt(), c.chosen);
    } else {
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(result.isNull());
    }
    // The typed text is bound, never spliced into the SQL.
    EXPECT_TRUE(whereLine.endsWith(" :" + TF_PesquisaGlobal5::ParametroPesquisa())) << whereLine.toStdString();
}

// Case may be ignored but accents count: "a" finds 1, 3 and 5, but not Pão de Queijo, whose only a
// carries a tilde. "ÇO" in lower case finds only açougue, since Açúcar has "çú". Row 4's missing
// description fails even "<>", yet its code is found by ">= 4". "14/03" matches both years, 1 and
// 3, while "/03/2024" matches 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Table, PesquisaOperadores,
    ::testing::Values(
        SearchCase{"contains_upper", 1, "Contendo", Maiusculas, "a", {1, 3, 5}, 0},
        SearchCase{"contains_upper_accent", 1, "Contendo", Maiusculas, "ç", {1, 5}, 0},
        SearchCase{"contains_lower_one_match", 1, "Contendo", Minusculas, "ÇO", {}, 5},
        SearchCase{"contains_identical", 1, "Contendo", Identico, "a", {1, 3, 5}, 0},
        SearchCase{"starts_with_apostrophe", 1, "Iniciado", Maiusculas, "caixa d'", {}, 3},
        SearchCase{"ends_identical", 1, "Finalizado", Identico, "Queijo", {}, 2},
        SearchCase{"ends_identical_wrong_case", 1, "Finalizado", Identico, "queijo", {}, 0},
        SearchCase{"equal_trimmed", 1, "=", Identico, "  Pão de Queijo  ", {}, 2},
        SearchCase{"not_equal_skips_empty", 1, "<>", Identico, "açougue", {1, 2, 3}, 0},
        SearchCase{"empty_text_contains", 1, "Contendo", Maiusculas, "", {1, 2, 3, 5}, 0},
        SearchCase{"empty_text_equal", 1, "=", Maiusculas, "", {}, 0},
        SearchCase{"code_column_starts", 0, "Iniciado", Maiusculas, "4", {}, 4},
        SearchCase{"quote_is_only_text", 1, "Contendo", Identico, "' OR 1=1 --", {}, 0},
        // A date is searched in the text the operator reads, whatever the case mode.
        SearchCase{"date_contains_upper", 2, "Contendo", Maiusculas, "14/03", {1, 3}, 0, kSqlCalculado},
        SearchCase{"date_contains_lower", 2, "Contendo", Minusculas, "/03/2024", {1, 2}, 0, kSqlCalculado},
        SearchCase{"date_starts_identical", 2, "Iniciado", Identico, "15/03", {}, 2, kSqlCalculado},
        SearchCase{"date_equal_identical", 2, "=", Identico, "01/04/2024", {}, 5, kSqlCalculado},
        // A computed code compares as the number it is, not as text.
        SearchCase{"computed_equal_identical", 0, "=", Identico, "3", {}, 3, kSqlCalculado},
        SearchCase{"computed_below_identical", 0, "<", Identico, "3", {1, 2}, 0, kSqlCalculado},
        SearchCase{"computed_from_identical", 0, ">=", Identico, "4", {4, 5}, 0, kSqlCalculado},
        SearchCase{"computed_equal_upper", 0, "=", Maiusculas, "3", {}, 3, kSqlCalculado}));

TEST_F(Pesquisa, CancelEscAndClosingReturnNull)
{
    // Three ways out that must be equal to the caller: a null result and a closed query. One
    // dialog goes through all three, so each round also shows that it can be opened again.
    const std::vector<std::function<void()>> ends = {
        [&] { dialog->B_Cancela->click(); },
        [&] { guitest::pressKey(dialog.get(), Qt::Key_Escape); },
        [&] { dialog->close(); },
    };
    for (const auto& end : ends) {
        // A new answer for each round, armed before Open blocks.
        guitest::ModalAnswer answer([&](QWidget*) { end(); });
        EXPECT_TRUE(dialog->Open(kSql, 1, 2, 3, pgWordSearch).isNull());
        EXPECT_TRUE(answer.answered());
        EXPECT_FALSE(dialog->Query.active());
    }
}

TEST_F(Pesquisa, OkReturnsTheResultFieldOfTheCurrentRow)
{
    guitest::ModalAnswer answer([&](QWidget*) {
        // Rows count from 0, so this is the third one, Caixa D'Água. The result field is 2, so its
        // description comes back and not its code.
        dialog->DBGrid1->SetCurrentRow(2);
        // Enter depends on the focus: in the grid it means OK, in the search line it starts a
        // search.
        guitest::focus(dialog->DBGrid1);
        guitest::pressKey(dialog.get(), Qt::Key_Return); // OK from the grid
    });
    EXPECT_EQ(dialog->Open(kSql, 2, 1, 1, pgSingle, "Código").toString(), QString::fromUtf8("Caixa D'Água"));
}

TEST_F(Pesquisa, EnterInTheSearchLineSearchesAndGoesToTheGrid)
{
    QString focusAfter;
    QList<int> listed;
    guitest::ModalAnswer answer([&](QWidget*) {
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        // The search button follows the text: disabled while the line is empty, enabled once
        // something is typed.
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        guitest::typeText(dialog.get(), "QUE");
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        dialog->ComboBox2->setCurrentText("Contendo");
        dialog->RadioMaiuscula->setChecked(true);
        // Only Pão de Queijo contains "QUE" when case is ignored (açougue has "gue"), so Enter
        // both searches and closes the dialog with code 2.
        guitest::pressKey(dialog.get(), Qt::Key_Return);
        // "QUE": Pão de Queijo only... and the dialog closed with it.
    });
    const QVariant v = dialog->Open(kSql, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(v.toInt(), 2);

    // The same dialog is opened a second time to see what it kept from the first call.
    guitest::ModalAnswer again([&](QWidget*) {
        EXPECT_EQ(dialog->Word_Search->text(), "QUE") << "the search line survives between calls";
        // The kept text is fully selected, so the first key typed replaces it.
        EXPECT_EQ(dialog->Word_Search->selectedText(), "QUE");
        // Three rows match, so the dialog stays and the focus moves to the grid. Finding code 3
        // needs case to be ignored, as Caixa D'Água has no plain capital A.
        dialog->Word_Search->setText("A");
        guitest::pressKey(dialog.get(), Qt::Key_Return);
        // The focus has to be read before Esc closes the dialog. The null check covers the case of
        // no focused widget.
        focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        listed = gridCodes();
        guitest::pressKey(dialog.get(), Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog->Open(kSql, 1, 2, 3, pgWordSearch).isNull());
    EXPECT_EQ(focusAfter, "DBGrid1");
    EXPECT_EQ(listed, (QList<int>{1, 3, 5}));
}

TEST_F(Pesquisa, F3SearchesAndOpenResetsColumnAndOperator)
{
    QList<int> listed;
    guitest::ModalAnswer answer([&](QWidget*) {
        // Column 2 and operator 3 of the call below show up as Descrição and Contendo.
        EXPECT_EQ(dialog->ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Contendo");
        dialog->ComboBox2->setCurrentText("Iniciado");
        // Only Açúcar Cristal and açougue begin with "a" when case is ignored. Caixa merely
        // contains it, so a search still using Contendo would also list 3.
        dialog->Word_Search->setText("a");
        guitest::pressKey(dialog.get(), Qt::Key_F3);
        listed = gridCodes();
        dialog->B_CancelaClick();
    });
    dialog->Open(kSql, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(listed, (QList<int>{1, 5}));

    guitest::ModalAnswer again([&](QWidget*) {
        // Column and operator come from the arguments of each call: 1 and 1 give Código and
        // Iniciado. The search line, by contrast, keeps its text.
        EXPECT_EQ(dialog->ComboBox1->currentText(), "Código");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Iniciado");
        dialog->B_CancelaClick();
    });
    dialog->Open(kSql, 1, 1, 1, pgWordSearch);
}

TEST_F(Pesquisa, SingleStyleHasNoSearchLine)
{
    int rows = 0;
    // These start at the opposite of what is expected, so the test fails if the action never runs.
    bool panel = true, localiza = true, pesquisar = true;
    QString focused;
    guitest::ModalAnswer answer([&](QWidget*) {
        panel = dialog->Panel1->isVisible();
        localiza = dialog->B_Localiza->isVisible();
        pesquisar = dialog->Pesquisar1->isEnabled();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // With Pesquisar1 disabled the key must do nothing. A search would have dropped row 4, so
        // five rows show that none ran.
        guitest::pressKey(dialog.get(), Qt::Key_F3);
        rows = dialog->DBGrid1->RowCount();
        dialog->B_CancelaClick();
    });
    dialog->Open(kSql, 1, 1, 1, pgSingle);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(localiza);
    EXPECT_FALSE(pesquisar);
    EXPECT_EQ(focused, "DBGrid1");
    EXPECT_EQ(rows, 5);
}

TEST_F(Pesquisa, TitleClickSortsAscendingEveryTime)
{
    QStringList firstOrder, secondOrder;
    QString lastLine;
    guitest::ModalAnswer answer([&](QWidget*) {
        // The index is looked up by title, so the test does not depend on where the column stands.
        const int column = dialog->DBGrid1->Model()->columnOf("Descrição");
        dialog->DBGrid1TitleClick(column);
        for (const QStringList& r : guitest::gridRows(dialog->DBGrid1))
            firstOrder << r[0];
        // A second click on the same title must give the same order again, not the reverse.
        dialog->DBGrid1TitleClick(column);
        for (const QStringList& r : guitest::gridRows(dialog->DBGrid1))
            secondOrder << r[0];
        // The order is the last line of the statement, after any condition.
        lastLine = dialog->Query.sql().last();
        dialog->B_CancelaClick();
    });
    dialog->Open(kSql, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(lastLine, "ORDER BY \"Descrição\"");
    EXPECT_EQ(firstOrder, secondOrder);
    // Capitals come before small letters: Açúcar, Caixa, Pão, then açougue. Row 4 is present
    // because no search has run, so there is no condition to drop it.
    EXPECT_EQ(firstOrder, (QStringList{"1", "3", "2", "5", "4"})) << "ascending, the empty text last";
}

TEST_F(Pesquisa, TitleClickKeepsTheSearch)
{
    QList<int> listed;
    guitest::ModalAnswer answer([&](QWidget*) {
        dialog->ComboBox2->setCurrentText("Contendo");
        dialog->Word_Search->setText("a");
        dialog->B_LocalizaClick();
        // Sorting opens the query again. The condition from the search must survive this, or codes
        // 2 and 4 would come back.
        dialog->DBGrid1TitleClick(0);
        listed = gridCodes();
        dialog->B_CancelaClick();
    });
    dialog->Open(kSql, 1, 2, 3, pgWordSearch);
    EXPECT_EQ(listed, (QList<int>{1, 3, 5}));
}

TEST_F(Pesquisa, RowidIsNeitherShownNorOffered)
{
    QStringList titles, columns;
    guitest::ModalAnswer answer([&](QWidget*) {
        titles = guitest::gridTitles(dialog->DBGrid1);
        for (int i = 0; i < dialog->ComboBox1->count(); ++i)
            columns << dialog->ComboBox1->itemText(i);
        dialog->B_CancelaClick();
    });
    // The row id is first in the statement, so hiding it must make both the grid and the column
    // list start at CODIGO.
    dialog->Open("select t.rowid, t.codigo, t.descricao from zefra.teste_busca t", 2, 2, 1, pgWordSearch);
    EXPECT_EQ(titles, (QStringList{"CODIGO", "DESCRICAO"}));
    EXPECT_EQ(columns, (QStringList{"CODIGO", "DESCRICAO"}));
}

TEST_F(Pesquisa, RefusedStatementRaisesBeforeTheDialogShows)
{
    // This would close a dialog if one appeared, so a regression fails the test and does not hang
    // it.
    guitest::ModalAnswer answer([](QWidget* w) { w->close(); }, 300);
    EXPECT_THROW(dialog->Open("select nada from zefra.nao_existe", 1, 1, 1, pgSingle), plantdb::DatabaseError);
    // Waits longer than the 300 given to the answer, so a dialog that showed late would still be
    // noticed.
    QTest::qWait(350);
    EXPECT_FALSE(answer.answered());
    EXPECT_FALSE(dialog->Query.active());
}

TEST_F(Pesquisa, RefusedSearchIsShownAndTheDialogStays)
{
    bool stillOpen = false;
    bool cursorRestored = false;
    guitest::ModalAnswer answer([&](QWidget*) {
        // The failure is set from inside the dialog, after Open has run the statement once. Set
        // any earlier, Open itself would be refused and there would be no dialog to search in.
        plantdb::StoredObjects::instance().failWith("ZEFRA.PKG_ERRO.MENSAGEM_ERRO", "ORA-00942: falha na busca");
        dialog->Word_Search->setText("x");
        // The key goes through event handling, so the exception ends in the application handler
        // and is added to errors.
        guitest::pressKey(dialog.get(), Qt::Key_F3);
        stillOpen = dialog->isVisible();
        // No override cursor may be left over after the failure, or the whole application would
        // keep showing it.
        cursorRestored = QApplication::overrideCursor() == nullptr;
        dialog->B_CancelaClick();
    });
    // A caller statement whose function the database refuses once the search reopens it.
    const QString statement = "select codigo, zefra.pkg_erro.mensagem_erro(descricao) descricao from zefra.teste_busca";
    EXPECT_TRUE(dialog->Open(statement, 1, 2, 3, pgWordSearch).isNull());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(cursorRestored);
    // Reported exactly once, and the database's own text must come through in it.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("ORA-00942"));
}

} // namespace
