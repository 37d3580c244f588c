// The error translator: the user's wording from the database, the technical text kept for
// copying, a failing stored function, a timer that fails every tick, and the accounting
// inconsistencies.

#include "FrameDbFixture.h"

#include "frame/EventGuard.h"
#include "frame/U_Erro.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/DataGrid.h"
#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Runs the error translator against a fresh database. Each test throws inside Guard, and the
// installed handler decides whether F_Erro, the inconsistency list or nothing opens.
class Translator : public FrameDbTest {
protected:
    void SetUp() override
    {
        FrameDbTest::SetUp();
        F_Erro = new TF_Erro;
        InstallErrorTranslator();
        // A text containing TRECHO gets this wording: "ORA-00001: primeiro" shows as "Registro já
        // cadastrado.", while "segundo" matches nothing and is shown as it stands.
        sql("INSERT INTO ZEFRA.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM, PRIORIDADE) "
            "VALUES (1, 'ORA-00001', 'Registro já cadastrado.', 1)");
    }
    void TearDown() override
    {
        // The handler goes before the window it uses, so no later exception can reach a deleted
        // F_Erro. The database goes last because translating reads from it.
        SetApplicationExceptionHandler({});
        delete F_Erro;
        F_Erro = nullptr;
        FrameDbTest::TearDown();
    }

    // Throws `fail` from a guarded handler and returns what the error window showed.
    QString shownFor(const std::function<void()>& fail)
    {
        QString shown;
        // The answer must be armed before Guard runs: the window is modal, so Guard returns only
        // after this callback has read the text and closed it.
        guitest::ModalAnswer answer([&](QWidget* w) {
            EXPECT_EQ(w, F_Erro);
            shown = F_Erro->Memo1->toPlainText();
            guitest::pressKey(F_Erro, Qt::Key_Return); // "Fechar"
        });
        Guard(fail);
        EXPECT_TRUE(answer.answered());
        EXPECT_FALSE(F_Erro->isVisible());
        return shown;
    }

    void addInconsistency(const QString& chave, const QString& descricao)
    {
        // This only queues the entry in the package's pending list. The table that the window
        // reads is filled later, by grava_inconsistencia.
        sql("BEGIN ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.adiciona_inconsistencia(1, SYSDATE, :chave, 'NF', '123', "
            ":descricao); END;",
            {{"chave", plantdb::BindType::Text, chave}, {"descricao", plantdb::BindType::Text, descricao}});
    }

    FakeServices services;
};

TEST_F(Translator, ShowsTheUserTextAndKeepsTheTechnicalTextForCopying)
{
    const QString technical = "ORA-00001: unique constraint (ZEFRA_PCP.PK_PALLET) violated";
    EXPECT_EQ(shownFor([&] { throw plantdb::DatabaseError(technical, 1); }), "Registro já cadastrado.");
    EXPECT_EQ(F_Erro->MensagemTecnica(), technical);
    EXPECT_EQ(F_Erro->TextoInformacoesTecnicas(),
              "****** Mensagem Exibida ******\nRegistro já cadastrado.\n\n****** Mensagem Técnica ******\n" + technical
                  + "\n");
}

// An application error keeps every line it raised, up to the error stack that follows it.
TEST_F(Translator, AnApplicationErrorOfSeveralLinesIsShownWhole)
{
    const QString mensagem = "Pallet 12 encerrado!\nProcesso Cancelado!";
    EXPECT_EQ(shownFor([&] {
                  sql("BEGIN RAISE_APPLICATION_ERROR(-20001, 'Pallet 12 encerrado!' || CHR(10) || 'Processo "
                      "Cancelado!'); END;");
              }),
              mensagem);
    // The same message as it arrives with its error stack: the "ORA-20001: " prefix and the
    // ORA-06512 line are dropped, and the line break inside the message stays.
    EXPECT_EQ(
        shownFor([] {
            throw plantdb::DatabaseError(
                "ORA-20001: Pallet 12 encerrado!\nProcesso Cancelado!\nORA-06512: at \"ZEFRA_PCP.PKG_PALLET\", line 40",
                20001);
        }),
        mensagem);
}

TEST_F(Translator, FailingStoredFunctionShowsTheTechnicalText)
{
    // The lookup of the user's wording fails here, and that second error must not replace the one
    // being reported.
    plantdb::StoredObjects::instance().failWith("ZEFRA.PKG_ERRO.MENSAGEM_ERRO",
                                                "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(shownFor([] { throw Exception("ORA-01400: cannot insert NULL"); }), "ORA-01400: cannot insert NULL");
}

TEST_F(Translator, WithoutAnyDatabaseTheTechnicalTextIsShown)
{
    // Only "Data_Base" goes away; the plant behind it still exists. TearDown resets the empty
    // pointer again, which does nothing.
    base.reset();
    EXPECT_EQ(shownFor([] { throw std::runtime_error("falha de leitura"); }), "falha de leitura");
}

TEST_F(Translator, TwoErrorsInARowEachShowTheirOwnText)
{
    EXPECT_EQ(shownFor([] { throw plantdb::DatabaseError("ORA-00001: primeiro", 1); }), "Registro já cadastrado.");
    EXPECT_EQ(shownFor([] { throw Exception("segundo"); }), "segundo");
    // One window serves both errors, so the technical text of the first must not survive into the
    // second.
    EXPECT_EQ(F_Erro->MensagemTecnica(), "segundo");
}

TEST_F(Translator, SilentAbortShowsNothing)
{
    guitest::ModalAnswer answer([](QWidget* w) { w->close(); }, 300);
    Guard([] { Abort(); });
    // The wait outlasts the 300 given to the answer, so a window opened late by the event loop
    // would still be noticed before the check.
    QTest::qWait(350);
    EXPECT_FALSE(answer.answered());
}

TEST_F(Translator, TimersFailingEveryTickShareOneWindow)
{
    // Two timers fail on every tick. While the first error is on screen its own timer waits
    // (a timer does not re-enter its handler) and the other one's errors replace the text.
    QTimer first, second;
    int firstTicks = 0, secondTicks = 0;
    guardedConnect(&first, &QTimer::timeout, &first,
                   [&] { throw Exception(QString("primeiro %1").arg(++firstTicks)); });
    guardedConnect(&second, &QTimer::timeout, &second,
                   [&] { throw Exception(QString("segundo %1").arg(++secondTicks)); });
    int secondWhileUp = 0;
    QString lastShown, lastTechnical;
    QWidget* modalWhileUp = nullptr;
    guitest::ModalAnswer answer([&](QWidget*) {
        const int start = secondTicks;
        // Three more failures must arrive while the window is up. If the callback starts at
        // secondTicks 2, it waits for at least 5, which shows that the second timer keeps running
        // under the modal window.
        QTRY_VERIFY_WITH_TIMEOUT(secondTicks >= start + 3, 5000);
        // Both timers stop before anything is read, so the count and the text belong to the same
        // tick: after tick 5 the memo must say "segundo 5".
        first.stop();
        second.stop();
        secondWhileUp = secondTicks;
        lastShown = F_Erro->Memo1->toPlainText();
        lastTechnical = F_Erro->MensagemTecnica();
        modalWhileUp = QApplication::activeModalWidget();
        F_Erro->SpeedButton1->click();
    });
    first.start(5);
    // The later start lets the first timer's error open the window before the second timer begins
    // to fail.
    QTimer::singleShot(20, [&] { second.start(5); });
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered() && !F_Erro->isVisible(), 10000);
    EXPECT_EQ(lastShown, QString("segundo %1").arg(secondWhileUp));
    EXPECT_EQ(lastTechnical, lastShown);
    EXPECT_EQ(modalWhileUp, F_Erro) << "no second dialog on top";
    // Several 5 ms periods pass here, so a timer still running would bring the window back.
    QTest::qWait(30);
    EXPECT_FALSE(F_Erro->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Accounting inconsistencies

TEST_F(Translator, AccountingErrorListsTheInconsistenciesThenClearsThem)
{
    addInconsistency("CH-1", "Conta contábil não informada");
    addInconsistency("CH-2", "Centro de custo inativo");
    QList<QStringList> rows;
    QStringList titles;
    QString caption, total;
    guitest::ModalAnswer answer([&](QWidget* w) {
        auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        ASSERT_NE(list, nullptr);
        caption = list->windowTitle();
        rows = guitest::gridRows(list->cxGrid1);
        titles = guitest::gridTitles(list->cxGrid1);
        total = list->lblTotal->text();
        guitest::pressKey(list, Qt::Key_Escape);
    });
    // CTB_ONLINE in the text is what sends the error to the inconsistency list instead of F_Erro.
    Guard([] { throw plantdb::DatabaseError("ORA-20001: CTB_ONLINE - lançamento inconsistente", 20001); });
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(caption, "Inconsistências Contábeis");
    EXPECT_EQ(titles, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][2], "CH-1");
    EXPECT_EQ(rows[1][5], "Centro de custo inativo");
    EXPECT_EQ(total, "Total: 2");
    EXPECT_FALSE(F_Erro->isVisible()) << "the error itself is not shown";
    // The listed rows were stored in the table for display and must be gone once the window
    // closes.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 0);

    // The package's list was reset too: the next accounting error has nothing to show.
    guitest::ModalAnswer none([](QWidget* w) { w->close(); }, 300);
    Guard([] { throw Exception("CTB_ONLINE"); });
    QTest::qWait(350);
    EXPECT_FALSE(none.answered());
}

TEST_F(Translator, AccountingErrorWithoutInconsistenciesShowsNothing)
{
    // Leaves the table used but empty, with nothing pending in the package, so there is nothing to
    // list.
    sql("INSERT INTO ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, CHAVE) VALUES (1, 'antiga')");
    sql("DELETE ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    guitest::ModalAnswer answer([](QWidget* w) { w->close(); }, 300);
    Guard([] { throw Exception("erro CTB_ONLINE"); });
    QTest::qWait(350);
    EXPECT_FALSE(answer.answered());
    // The error is not diverted to a message box either.
    EXPECT_TRUE(services.messages.calls().empty());
}

TEST_F(Translator, ListThatFailsStillClearsAndShowsItsOwnError)
{
    addInconsistency("CH-9", "qualquer");
    // Makes the list itself fail, so the error shown is the list's own and not the CTB_ONLINE one
    // that led to it.
    plantdb::StoredObjects::instance().failWith("ZEFRA.PKG_ZEFRA.GET_EMPRESA", "ORA-04068: existing state of packages");
    const QString shown = shownFor([] { throw Exception("CTB_ONLINE"); });
    EXPECT_TRUE(shown.contains("ORA-04068")) << shown.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 0);
    // With the failure still injected, the second error could not show whether CH-9 was still
    // pending.
    plantdb::StoredObjects::instance().clearFailures();

    guitest::ModalAnswer none([](QWidget* w) { w->close(); }, 300);
    Guard([] { throw Exception("CTB_ONLINE"); });
    QTest::qWait(350);
    EXPECT_FALSE(none.answered()) << "the pending list was reset by the clearing block";
}

TEST_F(Translator, InconsistencyReportPrintsEveryRow)
{
    // The repeated text makes the descriptions long, and 120 such rows cannot fit on one page.
    for (int i = 0; i < 120; ++i)
        addInconsistency(QString("CH-%1").arg(i), QString("descrição longa número %1 ").arg(i).repeated(8));
    // No accounting error is raised here, so the test itself moves the pending entries into the
    // table before the window is built.
    sql("BEGIN ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    TF_ProcessarContabilizacaoInconsistencia list;
    EXPECT_EQ(list.cxGrid1->RowCount(), 120);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("relatorio.pdf"));
    list.Imprime(printer);
    QFile pdf(dir.filePath("relatorio.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Searching for "/Type /Page" also finds every "/Type /Pages", the page tree nodes, so those
    // are subtracted: three pages under one node count as 4 - 1 = 3.
    EXPECT_GT(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1) << "more rows than one page holds";
}

} // namespace
