// Production stops on the stand-in: the idle detection of the user-interface thread, the stop
// opened by idleness or by F12, the stop screen's choices and close, a stop left open by an
// earlier run, the failures of writing a stop, and the logoff.

#include "ImpressaoFixture.h"

#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/U_ControleParadaProducao.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/plantdb/Engine.h"
#include "support/ExpectedExceptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>

#include <sqlite3.h>

namespace {

using guitest::ModalAnswer;

// The tests compare these texts in full with the recorded messages, so any change to wording,
// accents or punctuation in the program has to be made here as well.
const QString kSemOrdem = QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.");
const QString kSemMotivo = QStringLiteral("ATENÇÃO! É obrigatório informar o motivo da parada!");

// Runs an event loop that waits for events, as the application's does (QTest::qWait only
// polls, so the loop never falls idle in it).
void Aguarda(int ms)
{
    // The timer has the loop as its context object, so it cannot fire on a loop that is already
    // gone. exec() blocks between events, which gives the idle detection the waiting moment it
    // needs to start counting.
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// Waits for a condition with a generous bound, serving the event loop.
bool Espera(const std::function<bool()>& condicao, int limiteMs = 10000)
{
    // The condition is tested before the clock, so one that already holds returns without waiting.
    // The limit is only looked at between slices of about 10 ms: a handler that blocks inside
    // Aguarda, such as one showing a modal screen, can stretch the wait beyond limiteMs.
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > limiteMs)
            return false;
        Aguarda(10);
    }
    return true;
}

// Gives each test two stop categories with their reasons and a fresh stop screen. Reasons 11 and
// 12 belong to category 1 and reason 21 to category 2; the tests look for these numbers in the
// recorded stops.
class Paradas : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        linha(1, QStringLiteral("LINHA DESOSSA"));
        // The idle stop test expects this alias, not the station's own name, in the station label
        // of the stop screen.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET NOME_ALIAS = 'BALANCA DA SALA 2'"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.CATEGORIA_PARADA (ID_CATEGORIA_PARADA, DESCRICAO) VALUES (1, 'MANUTENCAO')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.CATEGORIA_PARADA (ID_CATEGORIA_PARADA, DESCRICAO) VALUES (2, 'FALTA DE MATERIA')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.CATEGORIA_PARADA_MOTIVO VALUES (11, 1, 'ESTEIRA')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.CATEGORIA_PARADA_MOTIVO VALUES (12, 1, 'BALANCA')"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.CATEGORIA_PARADA_MOTIVO VALUES (21, 2, 'SEM CARNE')"));
        tela = new TF_ControleParadaProducao;
    }
    void TearDown() override
    {
        // The QPointer turns null if the screen was destroyed during the test, and deleting null
        // does nothing, so there is no double delete.
        delete tela.data();
        ImpressaoTest::TearDown();
    }

    // A box labelled today at this station on line 1 for order 1: the order is active.
    void caixaHoje(int ordem = 1)
    {
        // The first arg() fills both places marked %1 and the second fills %2: order 1 gives box
        // 501 with number C501. A second call for the same order would repeat the same ID.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, "
                           "ID_TABELA_PCP, ID_LINHA_PRODUCAO, NOME_TERMINAL) "
                           "VALUES (%1, 'C%1', TRUNC(SYSDATE), %2, 1, 'ESTACAO07')")
                .arg(500 + ordem)
                .arg(ordem));
    }
    void tempoOcioso(const QString& minutos)
    {
        // The minutes go into the statement as SQL text, so fractions are written with a decimal
        // point: "0.25" is a quarter of a minute.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET TEMPO_OCIOSO_CTRL_PARADAS = %1").arg(minutos));
    }
    int paradas(const QString& condicao = QStringLiteral("1 = 1"))
    {
        // The condition is appended to the WHERE as it stands; the default 1 = 1 counts every
        // recorded stop, open or ended.
        return valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO WHERE ") + condicao)
            .toInt();
    }
    // A label of the stop screen by its text.
    QLabel* rotulo(const QString& nome, const QString& texto)
    {
        // Many labels of the grids share one object name, so the text tells them apart. The result
        // is null when the text is not on show, which one test uses to see that a reason has gone.
        for (QLabel* l : tela->findChildren<QLabel*>(nome))
            if (l->text() == texto)
                return l;
        return nullptr;
    }
    void toca(const QString& nome, const QString& texto)
    {
        QLabel* l = rotulo(nome, texto);
        // A failed ASSERT leaves only this helper, not the test that called it: escolheEFecha
        // would still go on to its next step.
        ASSERT_TRUE(l) << texto.toStdString();
        QTest::mouseClick(l, Qt::LeftButton);
    }
    // Chooses a category and a reason and leaves the stop screen with Esc.
    void escolheEFecha(const QString& categoria, const QString& motivo)
    {
        // The category has to come first, because the reasons on show are those of the chosen
        // category.
        toca(QStringLiteral("lblDescricaoCategoriaParada"), categoria);
        toca(QStringLiteral("lblDescricaoMotivo"), motivo);
        guitest::pressKey(tela, Qt::Key_Escape);
    }

    QPointer<TF_ControleParadaProducao> tela;
};

TEST_F(Paradas, IdleIntervalFromTheParameterHalfAMinuteWhenNotAboveZero)
{
    // The interval is the minutes times 60000, so 2 gives 120000 and 0.01 gives 600. Null, zero,
    // negative and non-numeric values fall back to 30000. The 0.01 case shows that 30000 is a
    // fallback and not a lower limit.
    const struct {
        QVariant minutos;
        int ms;
    } casos[] = {
        {QVariant(), 30000},
        {QVariant(0), 30000},
        {QVariant(-2), 30000},
        {QVariant(0.5), 30000},
        {QVariant(2), 120000},
        {QVariant(0.01), 600},
        {QVariant(QStringLiteral("x")), 30000},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TControleParadaProducao::IntervaloDe(c.minutos), c.ms) << c.minutos.toString().toStdString();

    // The parameter is stored before gerenciarParada, which arms the detection: 0.25 minutes has
    // to reach both the controller and the timer as 15000 ms.
    tempoOcioso(QStringLiteral("0.25"));
    tela->gerenciarParada(TPrograma::SaidaProducao, 1);
    EXPECT_EQ(tela->Controle.IntervaloOciosoMs(), 15000);
    EXPECT_EQ(tela->Deteccao->TimerOcioso->interval(), 15000);
    EXPECT_TRUE(tela->Deteccao->Armada());
}

TEST_F(Paradas, KeysClicksAndWeighingsResetTheCountdownMouseMovesDoNot)
{
    QWidget janela;
    auto* edit = new QLineEdit(&janela);
    guitest::showAndActivate(&janela);
    TDeteccaoOcioso deteccao;
    int ociosas = 0;
    deteccao.AoFicarOcioso = [&] { ++ociosas; };
    // A minute is far longer than the test takes, so the countdown can be watched without
    // expiring; ociosas must still be 0 at the end.
    deteccao.Arma(60000);
    Aguarda(20);
    ASSERT_TRUE(deteccao.ContagemAtiva()) << "the loop waited: the countdown runs";

    // Waiting again does not restart a running countdown.
    const int restante = deteccao.TimerOcioso->remainingTime();
    // Had the countdown been restarted by each wait, the time left would be back near 60000
    // instead of falling below the first reading.
    Aguarda(60);
    EXPECT_LT(deteccao.TimerOcioso->remainingTime(), restante);

    // No Aguarda stands between the moves and the check: a wait would let a stopped countdown
    // start again and hide the reset.
    QTest::mouseMove(edit, QPoint(3, 3));
    QTest::mouseMove(edit, QPoint(8, 5));
    EXPECT_TRUE(deteccao.ContagemAtiva()) << "a mouse move is no activity";

    const struct {
        const char* nome;
        std::function<void()> acao;
    } atividades[] = {
        {"key", [&] { QTest::keyClick(edit, Qt::Key_A); }},
        {"left click",
         [&] {
             QTest::mousePress(edit, Qt::LeftButton);
             QTest::mouseRelease(edit, Qt::LeftButton);
         }},
        {"right click",
         [&] {
             QTest::mousePress(edit, Qt::RightButton);
             QTest::mouseRelease(edit, Qt::RightButton);
         }},
        {"weighing confirmed",
         [&] {
             // The notice is only queued by the post. sendPostedEvents delivers it at once without
             // letting the loop wait, so the check after the action still finds the countdown
             // stopped.
             TDeteccaoOcioso::PostaPesagemConfirmada(&janela);
             QCoreApplication::sendPostedEvents(&janela);
         }},
    };
    // Each activity must first stop a running countdown, and only the following wait may start it
    // again. The bound of 59000 leaves one second of slack below the full 60000.
    for (const auto& a : atividades) {
        SCOPED_TRACE(a.nome);
        Aguarda(20);
        ASSERT_TRUE(deteccao.ContagemAtiva());
        a.acao();
        EXPECT_FALSE(deteccao.ContagemAtiva());
        Aguarda(20);
        EXPECT_TRUE(deteccao.ContagemAtiva()) << "the countdown starts afresh at the next idle moment";
        EXPECT_GT(deteccao.TimerOcioso->remainingTime(), 59000);
    }
    EXPECT_EQ(ociosas, 0);
}

TEST_F(Paradas, OneArmedDetectionPerProcessAndDestroyingItDisarms)
{
    // Arming the second detection takes the place of the first, which is disarmed though it still
    // exists. Destroying the second leaves none armed: the first does not come back by itself.
    auto a = std::make_unique<TDeteccaoOcioso>();
    auto b = std::make_unique<TDeteccaoOcioso>();
    a->Arma(1000);
    EXPECT_EQ(TDeteccaoOcioso::DeteccaoArmada(), a.get());
    b->Arma(1000);
    EXPECT_EQ(TDeteccaoOcioso::DeteccaoArmada(), b.get());
    EXPECT_FALSE(a->Armada());
    Aguarda(20);
    EXPECT_FALSE(a->ContagemAtiva()) << "the replaced detection no longer counts";
    EXPECT_TRUE(b->ContagemAtiva());
    b.reset();
    EXPECT_EQ(TDeteccaoOcioso::DeteccaoArmada(), nullptr);
}

TEST_F(Paradas, AnIdleStationOpensAStopDatedBackByTheIdleTime)
{
    caixaHoje();
    tempoOcioso(QStringLiteral("0.01")); // 600 ms
    // This returns without a stop, as none was left open. The 600 ms can only run out once Espera
    // serves the event loop, hence the count of 0 right after.
    tela->gerenciarParada(TPrograma::SaidaProducao, 1);
    ASSERT_EQ(paradas(), 0);

    double inicioDias = 0;
    double agoraDias = 0;
    // The handler runs while the stop screen is up, so it sees the row before its end is written.
    // If the row count is wrong, the ASSERT leaves only the handler, and the screen is then not
    // closed by escolheEFecha.
    ModalAnswer resposta([&](QWidget*) {
        // Start and current time are read in one statement as days since the same fixed date. The
        // date cancels out when they are subtracted, leaving only the age of the stop.
        const plantdb::ResultSet r = sql(QStringLiteral(
            "SELECT DATA_HORA_INICIO - TO_DATE('30/12/1899','DD/MM/YYYY'), SYSDATE - TO_DATE('30/12/1899','DD/MM/YYYY'), "
            "ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO, OPERADOR, ORIGEM_PARADA, DATA_HORA_FINAL "
            "FROM ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO"));
        ASSERT_EQ(r.rows.size(), 1u);
        inicioDias = r.rows[0][0].toDouble();
        agoraDias = r.rows[0][1].toDouble();
        EXPECT_EQ(r.rows[0][2].toInt(), 1);
        EXPECT_EQ(r.rows[0][3].toInt(), 1);
        EXPECT_EQ(r.rows[0][4].toString(), kEstacao);
        EXPECT_EQ(r.rows[0][5].toString(), kUsuario);
        EXPECT_EQ(r.rows[0][6].toInt(), 1);
        EXPECT_TRUE(r.rows[0][7].isNull());
        EXPECT_EQ(tela->lblLinhaProducao->text(), QStringLiteral("LINHA DESOSSA"));
        EXPECT_EQ(tela->lblEstacaoTrabalho->text(), QStringLiteral("BALANCA DA SALA 2"));
        EXPECT_EQ(tela->lblOperador->text(), kUsuario);
        escolheEFecha(QStringLiteral("MANUTENCAO"), QStringLiteral("ESTEIRA"));
    });
    // Both conditions are needed: the answer alone does not show that the screen has gone, and the
    // query below looks for the end and reason of the finished stop.
    ASSERT_TRUE(Espera([&] { return resposta.answered() && !tela->isVisible(); }));
    // Days times 86400 are seconds. The idle time is 0.6 s, so a stop dated back is at least 0.5 s
    // old, while one dated at its opening would be close to 0.
    const double atrasoSeg = (agoraDias - inicioDias) * 86400;
    EXPECT_GE(atrasoSeg, 0.5) << "dated from the start of the idle period";
    EXPECT_LT(atrasoSeg, 5);
    EXPECT_EQ(paradas(QStringLiteral("DATA_HORA_FINAL IS NOT NULL AND ID_CATEGORIA_PARADA_MOTIVO = 11")), 1);
}

TEST_F(Paradas, WithoutAnActiveOrderF12WarnsAndIdlenessSaysNothingNothingIsRecorded)
{
    caixaHoje(1);
    // Each case breaks one condition for an active order. An ordem of 0 leaves no particular order
    // chosen; 2 differs from the box's order 1, so that case needs no change in the database.
    const struct {
        const char* nome;
        QString preparo;
        double ordem;
    } casos[] = {
        {"no box of this station today", QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET NOME_TERMINAL = 'OUTRA'"),
         0},
        {"another order than the one chosen", QString(), 2},
        {"the order was closed", QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_ENCERRAMENTO = SYSDATE"), 0},
        {"a box of another line", QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_LINHA_PRODUCAO = 2"), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so what the previous one changed is put back first;
        // otherwise a later case could pass because of an earlier case's change.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET NOME_TERMINAL = 'ESTACAO07', ID_LINHA_PRODUCAO = 1"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_ENCERRAMENTO = NULL"));
        if (!c.preparo.isEmpty())
            sql(c.preparo);
        tela->gerenciarParada(TPrograma::SaidaProducao, 1);
        // Set in every case, also to 0, which takes back the 2 left by the second case.
        tela->setIdTabelaPCP(c.ordem);
        servicos.messages.clear();
        // The manual way in and the idle way in are called directly on the same state, so no
        // waiting is needed. The first must give the warning and the second no message; neither
        // may leave a row.
        tela->ativaParadaProducao();
        EXPECT_EQ(servicos.messages.texts(), QStringList{kSemOrdem});
        servicos.messages.clear();
        tela->Controle.TimerOciosoTimer();
        EXPECT_TRUE(servicos.messages.texts().isEmpty());
        EXPECT_EQ(paradas(), 0);
    }
}

TEST_F(Paradas, TheStopScreenClosesOnlyWithACategoryAndAReasonOfIt)
{
    caixaHoje();
    tela->gerenciarParada(TPrograma::SaidaProducao, 1);
    tela->setIdTabelaPCP(1);
    // The answer has to be in place before ativaParadaProducao, which returns only once the screen
    // has closed. Everything done on the open screen therefore sits in this handler.
    ModalAnswer resposta([&](QWidget*) {
        EXPECT_EQ(tela->lblCronometro->text().size(), 8);
        guitest::pressKey(tela, Qt::Key_Escape);
        EXPECT_EQ(servicos.messages.texts(), QStringList{kSemMotivo});
        EXPECT_TRUE(tela->isVisible());

        // A reason of one category, then another category: the reason is gone.
        toca(QStringLiteral("lblDescricaoCategoriaParada"), QStringLiteral("MANUTENCAO"));
        toca(QStringLiteral("lblDescricaoMotivo"), QStringLiteral("BALANCA"));
        EXPECT_EQ(tela->Controle.MotivoEscolhido(), 12);
        toca(QStringLiteral("lblDescricaoCategoriaParada"), QStringLiteral("FALTA DE MATERIA"));
        // 0 stands for no reason chosen, so the next Esc is refused as the first was. The messages
        // are not cleared in between, which is why the count below is 2.
        EXPECT_EQ(tela->Controle.MotivoEscolhido(), 0);
        EXPECT_FALSE(rotulo(QStringLiteral("lblDescricaoMotivo"), QStringLiteral("BALANCA")))
            << "the reasons follow the category";
        guitest::pressKey(tela, Qt::Key_Escape);
        EXPECT_EQ(servicos.messages.texts().count(kSemMotivo), 2);
        EXPECT_TRUE(tela->isVisible());

        toca(QStringLiteral("lblDescricaoMotivo"), QStringLiteral("SEM CARNE"));
        tela->repaint(); // drawing the grids again keeps the choice
        QTest::qWait(200);
        // The label is looked up again after the repaint instead of keeping an earlier pointer,
        // and its background colour must still mark the choice.
        QLabel* escolhido = rotulo(QStringLiteral("lblDescricaoMotivo"), QStringLiteral("SEM CARNE"));
        ASSERT_TRUE(escolhido);
        EXPECT_EQ(escolhido->palette().color(QPalette::Window), TF_ControleParadaProducao::CorEscolhida());
        guitest::pressKey(tela, Qt::Key_Escape);
    });
    tela->ativaParadaProducao();
    EXPECT_TRUE(resposta.answered());
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(paradas(QStringLiteral("DATA_HORA_FINAL IS NOT NULL AND ID_CATEGORIA_PARADA_MOTIVO = 21 "
                                     "AND ID_TABELA_PCP = 1")),
              1);
}

// The stop screen covers the screen by itself, also where no window manager maximises it (a
// station that runs one program alone): the run of this test on the "minimal" platform has none.
TEST_F(Paradas, TheStopScreenFillsTheScreensAvailableArea)
{
    caixaHoje();
    tela->gerenciarParada(TPrograma::SaidaProducao, 1);
    tela->setIdTabelaPCP(1);
    QRect vista;
    QRect area;
    ModalAnswer resposta([&](QWidget*) {
        // Both rectangles are taken while the screen is up and compared after it has closed, so a
        // failed comparison cannot leave it open.
        vista = tela->frameGeometry();
        area = tela->screen()->availableGeometry();
        escolheEFecha(QStringLiteral("MANUTENCAO"), QStringLiteral("BALANCA"));
    });
    tela->ativaParadaProducao();
    ASSERT_TRUE(resposta.answered());
    EXPECT_FALSE(area.isEmpty());
    // On a screen smaller than the form's least size (the minimal platform's) it still starts at
    // the area's corner and covers all of it.
    EXPECT_EQ(vista.topLeft(), area.topLeft());
    EXPECT_TRUE(vista.contains(area)) << vista.width() << "x" << vista.height() << " on " << area.width() << "x"
                                      << area.height();
}

TEST_F(Paradas, AStopLeftOpenShowsAtOnceCountingFromItsStartForTheUserHereNow)
{
    caixaHoje();
    // The stop began one hour ago (1/24 of a day) under another operator. Arming must put the
    // present user in that row and show the screen by itself, without F12 or idleness.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO (ID_CONTROLE_PARADA_PRODUCAO, "
                       "ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO, DATA_HORA_INICIO, OPERADOR, ORIGEM_PARADA) "
                       "VALUES (90, 1, 1, 'ESTACAO07', SYSDATE - 1/24, 'OUTRO', 1)"));
    ModalAnswer resposta([&](QWidget*) {
        EXPECT_EQ(valor(QStringLiteral("SELECT OPERADOR FROM ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO")).toString(),
                  kUsuario);
        // Either side of the full hour is accepted, since rounding the start or the passing of a
        // second can move the clock between 00:59:59 and 01:00:00.
        EXPECT_TRUE(tela->lblCronometro->text().startsWith(QStringLiteral("01:00:"))
                    || tela->lblCronometro->text().startsWith(QStringLiteral("00:59:")))
            << tela->lblCronometro->text().toStdString();
        EXPECT_EQ(tela->lblOperador->text(), kUsuario);
        escolheEFecha(QStringLiteral("MANUTENCAO"), QStringLiteral("ESTEIRA"));
    });
    tela->gerenciarParada(TPrograma::SaidaProducao, 1);
    EXPECT_TRUE(resposta.answered());
    EXPECT_EQ(paradas(QStringLiteral("DATA_HORA_FINAL IS NULL")), 0);
    EXPECT_EQ(paradas(), 1) << "the old stop is closed, no new one";
}

TEST_F(Paradas, WritesThatFailAreReportedAndTheStopStaysOpen)
{
    caixaHoje();
    tela->gerenciarParada(TPrograma::SaidaProducao, 1);
    tela->setIdTabelaPCP(1);
    // With a short busy timeout, a write that meets the other connection's lock fails after about
    // 50 ms instead of holding up the test.
    conexao->setBusyTimeout(50);
    auto outra = plantdb::Connection::open({arquivo, {}, {}, false});
    // An open transaction with an update holds SQLite's single write lock on the same file. The
    // changed value does not matter, because each use ends in a rollback that also frees the lock.
    auto trava = [&] {
        outra->beginTransaction();
        outra->execute(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET MIUDOS = 1"));
    };

    // The insert fails: nothing recorded, no stop screen.
    trava();
    tela->ativaParadaProducao();
    outra->rollback();
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Erro na inserção da Parada!")});
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(paradas(), 0);

    // The end fails: reported, the screen closes, the stop stays open for the next arming.
    servicos.messages.clear();
    ModalAnswer resposta([&](QWidget*) {
        toca(QStringLiteral("lblDescricaoCategoriaParada"), QStringLiteral("MANUTENCAO"));
        toca(QStringLiteral("lblDescricaoMotivo"), QStringLiteral("ESTEIRA"));
        // The lock is taken only now, after the choices: the stop's insert has already gone
        // through, and only the write made on Esc fails.
        trava();
        guitest::pressKey(tela, Qt::Key_Escape);
        outra->rollback();
    });
    tela->ativaParadaProducao();
    EXPECT_TRUE(resposta.answered());
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Erro ao gravar o motivo da parada!")});
    EXPECT_EQ(paradas(QStringLiteral("DATA_HORA_FINAL IS NULL")), 1);
}

TEST_F(Paradas, WithTheDatabaseUnreachableTheStopScreenStillClosesAfterItsMessage)
{
    caixaHoje();
    tela->gerenciarParada(TPrograma::SaidaProducao, 1);
    tela->setIdTabelaPCP(1);
    sqlite3* base = conexao->engine().handle();
    // The database goes out of reach: from now on every statement of the station fails, reads
    // as well as writes.
    auto foraDeAlcance = [base](bool sim) {
        // SQLite asks the authorizer while it compiles a statement, and a denial makes that fail.
        // The unary plus turns the lambda into a plain function pointer, so that it and nullptr
        // can be the two results of the conditional; null removes the authorizer.
        sqlite3_set_authorizer(base,
                               sim ? +[](void*, int, const char*, const char*, const char*,
                                         const char*) { return SQLITE_DENY; }
                                   : nullptr,
                               nullptr);
    };

    ModalAnswer resposta([&](QWidget*) {
        toca(QStringLiteral("lblDescricaoCategoriaParada"), QStringLiteral("MANUTENCAO"));
        toca(QStringLiteral("lblDescricaoMotivo"), QStringLiteral("ESTEIRA"));
        foraDeAlcance(true);
        // Proves that reads really fail before Esc is pressed; otherwise the test could pass with
        // the database still in reach.
        EXPECT_THROW(conexao->execute(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO")),
                     plantdb::DatabaseError);
        guitest::pressKey(tela, Qt::Key_Escape);
    });
    tela->ativaParadaProducao();
    // Access is given back before the count at the end, which needs to read the table.
    foraDeAlcance(false);
    EXPECT_TRUE(resposta.answered());
    EXPECT_FALSE(tela->isVisible()) << "the operator is not kept on the stop screen";
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Erro ao gravar o motivo da parada!")});
    EXPECT_EQ(paradas(QStringLiteral("DATA_HORA_FINAL IS NULL")), 1) << "the stop stays open for the next arming";
}

// The child processes of the logoff test: one that logs off from a stop screen inside the
// application's main loop, as a host runs it, and one that only waits.
TEST_F(Paradas, LogoffFilho)
{
    // The parent test picks the role through this variable. In an ordinary run it is unset and the
    // test is skipped, since it would otherwise end the application's main loop.
    const QByteArray papel = qgetenv("PARADA_LOGOFF");
    if (papel == "espera") {
        QTest::qWait(60000);
        return;
    }
    if (papel != "sai")
        GTEST_SKIP() << "runs only as a child of the logoff test";
    caixaHoje();
    // A stop already open makes gerenciarParada show the stop screen at once, so the child needs
    // no idle time or F12.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO (ID_CONTROLE_PARADA_PRODUCAO, "
                       "ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO, DATA_HORA_INICIO, OPERADOR, ORIGEM_PARADA) "
                       "VALUES (90, 1, 1, 'ESTACAO07', SYSDATE, 'ZEFRA', 1)"));
    ModalAnswer resposta([&](QWidget*) {
        // The answer is queued before the click, because the click brings up the confirmation
        // question.
        servicos.messages.answer(MsgYes);
        tela->B_Logoff->click();
    });
    // Posted so that it runs once exec() has started: the stop screen then stands inside the main
    // loop, and the logoff has a running loop to end. A quit before exec() would have no effect.
    QTimer::singleShot(0, tela, [this] { tela->gerenciarParada(TPrograma::SaidaProducao, 1); });
    const int codigo = QCoreApplication::exec();
    EXPECT_TRUE(resposta.answered());
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Confirma o Logoff da Aplicação?")});
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(paradas(QStringLiteral("DATA_HORA_FINAL IS NULL")), 1) << "the stop stays open for the next arming";
    // The parent looks for this line, because a skipped test also exits with code 0 and would not
    // show that the logoff took place.
    std::printf("LOGOFF %d\n", codigo);
}

TEST_F(Paradas, LogoffEndsThisApplicationWithCodeZeroAndLeavesOtherRunsOfTheSameProgram)
{
    // Keeps a child process from starting children of its own if this test is ever run with the
    // variable set.
    if (!qgetenv("PARADA_LOGOFF").isEmpty())
        GTEST_SKIP();
    // Starts this same test program again, limited to LogoffFilho and given its role. The channels
    // are merged so that readAll returns all output for the failure messages. Destroying a
    // QProcess kills its process, so an early return leaves no child running.
    auto filho = [](const char* papel) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PARADA_LOGOFF"), QString::fromLatin1(papel));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Paradas.LogoffFilho")});
        return p;
    };
    // The waiting run is started first, so that it is surely alive while the other logs off; a
    // logoff that ended processes by program name would take it down too.
    auto outro = filho("espera");
    ASSERT_TRUE(outro->waitForStarted(20000));
    auto sai = filho("sai");
    ASSERT_TRUE(sai->waitForFinished(60000)) << sai->readAll().toStdString();
    const QByteArray saida = sai->readAll();
    EXPECT_EQ(sai->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sai->exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("LOGOFF 0")) << saida.toStdString();
    EXPECT_EQ(outro->state(), QProcess::Running) << "another run of the same program is left alone";
    // Its wait of 60 seconds need not run out once the check is done.
    outro->kill();
    outro->waitForFinished(20000);
}

} // namespace
