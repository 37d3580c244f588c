// Second copies and the last label's reprint through the production-exit screen in-process:
// F10 and F8 with the real password and label-number dialogs, and the label worker printing
// the box's primary and secondary layouts into a loopback printer and recording the copy.

#include "ImpressaoFixture.h"
#include "ImpressoraFixture.h"
#include "support/PrintTo.h"

#include "devices/PacketSplitter.h"
#include "frame/KeyDispatcher.h"
#include "frame/U_VerificaSenha.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Drives second copies from key press to printed bytes. SetUp stores one box with two label
// layouts and puts a loopback printer on the station's port; a test then enters production, arms
// the answers to the coming dialogs and presses F10 or F8. The key opens the real dialogs, the
// screen starts the label job, and the test waits for the job to end before it reads the printed
// bytes and the recorded copy. The answers must be armed before the key, because the dialogs are
// modal and pressKey does not return until they are closed.
const QString kCaixa = QStringLiteral("000000005001");

class SegundaViaTela : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));
        linha(1, QStringLiteral("DESOSSA"));
        // This and the next two updates have no WHERE and change only rows already present, so
        // they must follow the calls that insert those rows.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET ORIGEM = 'P'"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET QUANTIDADE_SEGUNDA_VIA = 3"));
        sql(QStringLiteral(
            "UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_IMPRESSAO_2_VIA = 1, PERMITE_REIMPRESSAO_ETIQUETAS = 1"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.MOTIVO_SEGUNDA_VIA (ID_MOTIVO_SEGUNDA_VIA, DESCRICAO) VALUES (2, 'ILEGIVEL')"));
        // The box's two layouts: each prints one line.
        plantdb::test::PlantRows linhas(*conexao);
        // Both layouts print the box number after a word of their own, so a job such as "PRIMARIA
        // 000000005001" proves both which layout ran and for which box.
        for (const auto& [id, texto] : {std::pair{701, "PRIMARIA"}, std::pair{702, "SECUNDARIA"}}) {
            linhas.labelLayout(
                {.id = id,
                 .description = QStringLiteral("CAIXA"),
                 .sql = QStringLiteral("SELECT '%1 ' || :NUMERO_CAIXA TEXTO FROM DUAL").arg(QLatin1String(texto))});
            linhas.layoutRegister(id, id, 1, 0);
            linhas.layoutField({id, 1, QStringLiteral("V"), QStringLiteral("TEXTO")});
        }
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                           "IMPRIMIR_ETIQUETA_PRODUCAO) VALUES (1, 10001, 'PICANHA', 1)"));
        // The item ties product 1 to layout 701 as primary and 702 as secondary; the box below
        // points to this item, which is how a copy of it reaches both layouts.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "SITUACAO, ID_LAYOUT_EXP, ID_LAYOUT_EXP_SECUNDARIO) VALUES (11, 1, 1, 'A', 701, 702)"));
        // A box this station labelled on the line's order.
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, "
                "TARA_TOTAL, QUANTIDADE, PRODUCAO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, "
                "NOME_TERMINAL, DATA_ETIQUETA, DATA_PRODUCAO, CANCELADO, EXPEDIDO) "
                "VALUES (5, :N, 1, 10, 0.5, 1, 1, 1, 11, 1, :E, SYSDATE, TRUNC(SYSDATE), 0, 0)"),
            {{QStringLiteral("N"), plantdb::BindType::Text, kCaixa},
             {QStringLiteral("E"), plantdb::BindType::Text, kEstacao}});
    }
    void TearDown() override
    {
        // Production is ended first, while the database and the services of the base fixture are
        // still there for the screen to use.
        FechaTelaEmProducao();
        ImpressaoTest::TearDown();
    }

    TF_ImpressaoEtiquetas* emProducao()
    {
        TF_ImpressaoEtiquetas* t = mostraTela();
        guitest::pressKey(t, Qt::Key_F1);
        return t;
    }

    // Answers the password dialog with ZEFRA's password, then (when `caixa` is given) the
    // label-number dialog with the box typed by hand and the reason `motivo`.
    void responde(const QString& caixa = QString(), const QString& motivo = QString())
    {
        // Left empty when no box is given; the overload below takes that to mean that only the
        // password dialog will come.
        std::function<void(TF_ImpressaoEtiquetasDetalhe*)> numero;
        if (!caixa.isEmpty())
            numero = [caixa, motivo](TF_ImpressaoEtiquetasDetalhe* n) {
                n->TavrelRadioButton2->setChecked(true);
                n->Edit1->setText(caixa);
                // Setting the text from code does not move the focus out of the field, so the
                // handler that runs on leaving it has to be called by hand, here and for the
                // reason below.
                RunExitHandler(n->Edit1);
                n->Edit3->setText(motivo);
                RunExitHandler(n->Edit3);
                n->SpeedButton2->click();
            };
        responde(numero);
    }
    // The same, with the label-number dialog answered by `numero` (none: it is not expected).
    void responde(std::function<void(TF_ImpressaoEtiquetasDetalhe*)> numero)
    {
        // Kept in a member, since the answer is used only after this method has returned, when the
        // test presses the key.
        senha = std::make_unique<guitest::ModalAnswer>([this, numero](QWidget* w) {
            auto* d = qobject_cast<TF_VerificaSenha*>(w);
            ASSERT_TRUE(d);
            // Read before the password is filled in, so it holds the user name the dialog proposed
            // by itself.
            usuarioProposto = d->Usuario->text();
            // The second answer is armed from inside the first, before the click that accepts the
            // password, because the label-number dialog opens only after that. Without a callback
            // dialogo stays null, which is why the tests check the pointer before asking whether
            // it was answered.
            if (numero)
                dialogo = std::make_unique<guitest::ModalAnswer>([numero](QWidget* w2) {
                    auto* n = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(w2);
                    // Inside a lambda a failed ASSERT leaves only the lambda; the test itself goes
                    // on, so its later checks on answered() are still needed.
                    ASSERT_TRUE(n);
                    numero(n);
                });
            d->Senha->setText(kSenha);
            d->SpeedButton2->click();
        });
    }

    std::unique_ptr<TcpPrinterSink> impressora;
    std::unique_ptr<guitest::ModalAnswer> senha, dialogo;
    QString usuarioProposto;
};

TEST_F(SegundaViaTela, F10PrintsBothLayoutsOfTheBoxAndRecordsTheCopy)
{
    TF_ImpressaoEtiquetas* t = emProducao();
    ASSERT_TRUE(t->B_SegundaVia->isEnabled());
    responde(kCaixa, QStringLiteral("2"));
    guitest::pressKey(t, Qt::Key_F10);
    ASSERT_TRUE(senha->answered());
    ASSERT_TRUE(dialogo && dialogo->answered());
    EXPECT_EQ(dialogo->title(), QStringLiteral("Segunda Via"));
    // The flag says that the screen has accepted the copy; without it there would be no job to
    // wait for below.
    ASSERT_TRUE(t->v_gera_etiqueta);
    // The wait keeps the event loop running, so the screen can go on handling the job's events,
    // and gives up after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    EXPECT_EQ(servicos.messages.texts(), QStringList());

    const std::vector<QByteArray> jobs = impressora->waitForJobs(2);
    // Exactly one job per layout, the primary first; the size is asserted because both elements
    // are read next.
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(QString::fromUtf8(jobs[0]).trimmed(), QStringLiteral("PRIMARIA ") + kCaixa);
    EXPECT_EQ(QString::fromUtf8(jobs[1]).trimmed(), QStringLiteral("SECUNDARIA ") + kCaixa);
    // Joined to the box, so that one row shows both the record of the copy and the SEGUNDA_VIA
    // mark left on the box itself.
    const plantdb::ResultSet copias = sql(QStringLiteral(
        "SELECT S.ID_LOTE_ENTRADA, S.ID_MOTIVO_SEGUNDA_VIA, S.ESTACAO, L.SEGUNDA_VIA "
        "FROM ZEFRA_PCP.SEGUNDA_VIA S, ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_LOTE_ENTRADA = S.ID_LOTE_ENTRADA"));
    ASSERT_EQ(copias.rows.size(), 1u);
    EXPECT_EQ(copias.rows[0][0].toInt(), 5);
    EXPECT_EQ(copias.rows[0][1].toInt(), 2);
    EXPECT_EQ(copias.rows[0][2].toString(), kEstacao);
    EXPECT_EQ(copias.rows[0][3].toInt(), 1);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA")).rows[0][0].toInt(), 1)
        << "a copy makes no new box";

    // The screen after the copy: the dialogs gone, the entry closed, the confirmation off.
    EXPECT_FALSE(F_VerificaSenha);
    EXPECT_FALSE(F_ImpressaoEtiquetasDetalhe);
    EXPECT_FALSE(t->Edit2->isEnabled());
    EXPECT_FALSE(t->BitBtn3->isEnabled());
    EXPECT_TRUE(t->producao);
    // After the job the scale's packet reader must be attached to the scale's port, or the next
    // weighing would not be received.
    EXPECT_EQ(t->ComDataPacketBalanca->port(), t->ComPortBalanca);
}

TEST_F(SegundaViaTela, F8ReprintsTheStationsLastBoxAfterTheLoginUsersPassword)
{
    TF_ImpressaoEtiquetas* t = emProducao();
    // No box is given, so only the password is answered: F8 finds the box by itself, and box 5 is
    // the only one stored.
    responde();
    guitest::pressKey(t, Qt::Key_F8);
    ASSERT_TRUE(senha->answered());
    EXPECT_EQ(usuarioProposto, kUsuario);
    ASSERT_TRUE(t->v_gera_etiqueta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    const std::vector<QByteArray> jobs = impressora->waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(QString::fromUtf8(jobs[0]).trimmed(), QStringLiteral("PRIMARIA ") + kCaixa);
    // F8 asks for no reason, so its copy is recorded with a null one, whereas the F10 test finds
    // reason 2.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.SEGUNDA_VIA WHERE ID_MOTIVO_SEGUNDA_VIA IS NULL"))
                  .rows[0][0]
                  .toInt(),
              1);
}

// The dialog chooses "Manual" in code at a station without a serial reader; in a second copy
// that choice locks "Produto" as the operator's click would, and the box copied is the one the
// dialog showed when OK was pressed: a number typed over the box looked up first is shown by OK
// and copied by the next.
TEST_F(SegundaViaTela, ManualChosenInCodeLocksProductAndTheCopyIsOfTheBoxShown)
{
    // A second box with the same item and station; it differs in number, id and weight, so the
    // printed number and the recorded id tell the two apart.
    const QString outra = QStringLiteral("000000005002");
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, "
                       "TARA_TOTAL, QUANTIDADE, PRODUCAO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, "
                       "NOME_TERMINAL, DATA_ETIQUETA, DATA_PRODUCAO, CANCELADO, EXPEDIDO) "
                       "VALUES (6, :N, 1, 12, 0.5, 1, 1, 1, 11, 1, :E, SYSDATE, TRUNC(SYSDATE), 0, 0)"),
        {{QStringLiteral("N"), plantdb::BindType::Text, outra},
         {QStringLiteral("E"), plantdb::BindType::Text, kEstacao}});
    TF_ImpressaoEtiquetas* t = emProducao();
    // The starting values are the opposite of what is expected below, so the test fails if the
    // callback never runs.
    bool manual = false, produtoLivre = true, esperou = false;
    QString mostrada;
    // Capturing by reference is sound here because the callback runs inside the F10 key press
    // below, while these locals still exist.
    responde([&](TF_ImpressaoEtiquetasDetalhe* n) {
        // Read before anything is typed or clicked, so it shows what the dialog chose while
        // opening.
        manual = n->TavrelRadioButton2->isChecked();
        produtoLivre = n->CheckBox2->isEnabled();
        guitest::focus(n->Edit1);
        guitest::typeText(n, kCaixa);
        // Return makes the dialog look up the first box, so there is an earlier box that could be
        // copied by mistake.
        guitest::pressKey(n, Qt::Key_Return);
        guitest::focus(n->Edit3);
        guitest::typeText(n, QStringLiteral("2"));
        guitest::focus(n->Edit1);
        // Selecting everything makes the typing replace the first number; otherwise the new digits
        // would be added to it.
        n->Edit1->selectAll();
        guitest::typeText(n, outra);
        // OK shows the box it looked up and waits: the next OK copies it.
        guitest::pressKey(n, Qt::Key_F5);
        mostrada = n->Label10->text();
        // Both are needed: the dialog is still open and no result has been set, so the first OK
        // has neither accepted nor cancelled.
        esperou = n->isVisible() && n->ModalResult() == mrNone;
        // The second OK is sent only to a dialog that is still waiting; if the first had already
        // closed it, the check on esperou reports that.
        if (esperou)
            guitest::pressKey(n, Qt::Key_F5);
    });
    guitest::pressKey(t, Qt::Key_F10);
    ASSERT_TRUE(senha->answered());
    ASSERT_TRUE(dialogo && dialogo->answered());
    EXPECT_TRUE(manual);
    EXPECT_FALSE(produtoLivre) << "Manual chosen in code disables Produto in a second copy";
    EXPECT_EQ(mostrada, outra);
    EXPECT_TRUE(esperou) << "a box the panel did not show when OK was pressed is not copied";
    ASSERT_TRUE(t->v_gera_etiqueta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    const std::vector<QByteArray> jobs = impressora->waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(QString::fromUtf8(jobs[0]).trimmed(), QStringLiteral("PRIMARIA ") + outra);
    const plantdb::ResultSet copias = sql(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.SEGUNDA_VIA"));
    ASSERT_EQ(copias.rows.size(), 1u);
    // The record must agree with the paper: 6 is the box typed last, and 5 would mean that the
    // first lookup had been copied.
    EXPECT_EQ(copias.rows[0][0].toInt(), 6);
}

} // namespace
