// The library's life cycle in one process: the load-time block, DBSync on a host's connection
// with its hand-over rows, the modal show with the server-clock check, and LibExit.

#include "frame/C_PesquisaGlobal.h"
#include "frame/C_PesquisaGlobal2.h"
#include "frame/C_PesquisaGlobal5.h"
#include "frame/C_PesquisaGlobal5Report.h"
#include "frame/EsperaBanco.h"
#include "frame/FormBase.h"
#include "frame/LibraryBoundary.h"
#include "frame/StationSettings.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_Erro.h"

#include "platform/plantdb/Session.h"
#include "support/FakeServices.h"
#include "support/PlantDbFixture.h"
#include "support/TravaEscrita.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessages(&messages);
        SetClock(&clock);
        clock.set(QDateTime::currentDateTime());
        CarregaBiblioteca();
    }
    void TearDown() override
    {
        LibExitBiblioteca();
        SetMessages(nullptr);
        SetClock(nullptr);
    }

    void handOver(const QString& name, const QString& value, int position)
    {
        fixture.sql(QStringLiteral("insert into zefra.zefra_session (name, c_value, n_value) values (:n, :c, :p)"),
                    {{QStringLiteral("n"), plantdb::BindType::Text, QStringLiteral("*BDE*") + name},
                     {QStringLiteral("c"), plantdb::BindType::Text, value},
                     {QStringLiteral("p"), plantdb::BindType::Integer, position}});
    }

    // Shows a bare screen modally through the boundary; true when it was shown.
    bool showModal()
    {
        auto* form = new TFormBase();
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = true;
                modal->close();
            }
        });
        ExibeTela(form, true);
        return shown;
    }

    FakeMessageService messages;
    FakeClock clock;
    plantdb::test::PlantDbFixture fixture{{true, true}};
};

TEST_F(Library, LoadCreatesTheSingletonsAndLibExitFreesThem)
{
    EXPECT_NE(F_PesquisaGlobal, nullptr);
    EXPECT_NE(F_PesquisaGlobal2, nullptr);
    EXPECT_NE(F_PesquisaGlobal5, nullptr);
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_NE(F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(DataModule_Library->Database1().databaseName(), QStringLiteral("Data_Base"));
    EXPECT_EQ(db::moduleSession().formats.shortDateFormat, QStringLiteral("dd/MM/yyyy"));
    LibExitBiblioteca();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    CarregaBiblioteca(); // for TearDown
}

TEST_F(Library, DBSyncTakesTheHandOverRowsInOrderAndDeletesThem)
{
    handOver(QStringLiteral("LANGUAGE"), QStringLiteral("3"), 2);
    handOver(QStringLiteral("SERVER NAME"), fixture.path(), 1);
    handOver(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("7"), 3);
    DBSyncBiblioteca(&fixture.db());
    db::Database& d = DataModule_Library->Database1();
    EXPECT_EQ(d.params(),
              (QStringList{QStringLiteral("SERVER NAME=") + fixture.path(), QStringLiteral("LANGUAGE=3"),
                           QStringLiteral("DEFAULT COMPANY=7")}));
    EXPECT_EQ(d.handle(), &fixture.db());
    EXPECT_EQ(DataModule_Library->ActiveLanguage(), 3);
    EXPECT_TRUE(fixture.sql(QStringLiteral("select * from zefra.zefra_session")).rows.empty());
    // The hand-over company takes no effect on the adopted connection.
    EXPECT_DOUBLE_EQ(fixture.db().session().company(), 1);
}

TEST_F(Library, DBSyncWithoutRowsGivesAnEmptyListAndPortuguese)
{
    for (const char* value : {"", "abc"}) {
        if (*value)
            handOver(QStringLiteral("LANGUAGE"), QString::fromLatin1(value), 1);
        DBSyncBiblioteca(&fixture.db());
        EXPECT_EQ(DataModule_Library->ActiveLanguage(), 1) << value;
    }
    fixture.sql(QStringLiteral("delete zefra.zefra_session"));
    DBSyncBiblioteca(&fixture.db());
    EXPECT_TRUE(DataModule_Library->Database1().params().isEmpty());
}

TEST_F(Library, DBSyncFailureReachesTheCaller)
{
    EXPECT_ANY_THROW(DBSyncBiblioteca(nullptr));
}

TEST_F(Library, ModalScreenOnlyWhenTheClocksAgree)
{
    DBSyncBiblioteca(&fixture.db());
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        qint64 serverAheadSeconds;
        bool shown;
    } cases[] = {
        {0, true},
        {2 * 3600 + 59 * 60, true},
        {-(2 * 3600 + 59 * 60), true},
        {3 * 3600 + 60, false},
        {-(3 * 3600 + 60), false},
    };
    for (const Case& c : cases) {
        messages.clear();
        fixture.db().setServerClockOffsetSeconds(c.serverAheadSeconds);
        clock.set(QDateTime::currentDateTime());
        EXPECT_EQ(showModal(), c.shown) << c.serverAheadSeconds;
        if (c.shown) {
            EXPECT_TRUE(messages.calls().empty());
        } else {
            ASSERT_EQ(messages.calls().size(), 1u);
            EXPECT_EQ(messages.last().text,
                      QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
            EXPECT_EQ(messages.last().buttons, int(MsgOk));
        }
    }
    fixture.db().setServerClockOffsetSeconds(0);
    Q_UNUSED(now);
}

TEST(ClockCheck, ExactlyAnEighthOfADayStillShows)
{
    const QDateTime local(QDate(2026, 5, 1), QTime(12, 0));
    EXPECT_FALSE(RelogiosDivergem(local.addSecs(3 * 3600), local));
    EXPECT_FALSE(RelogiosDivergem(local.addSecs(-3 * 3600), local));
    EXPECT_TRUE(RelogiosDivergem(local.addSecs(3 * 3600 + 1), local));
    EXPECT_TRUE(RelogiosDivergem(local.addSecs(-3 * 3600 - 1), local));
}

// The station's bound reaches the host's connection at DBSync and every connection a screen
// opens; a write that waits shows the wait cursor until it is done; LibExit leaves the host's
// connection with its own wait and none of the library's code.
TEST_F(Library, EveryConnectionWaitsTheStationsBoundWithTheWaitCursor)
{
    QTemporaryDir estacao;
    qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(estacao.filePath(QStringLiteral("station.ini"))));
    StationSettings::setValue(QStringLiteral("database/wait_seconds"), 7);
    ASSERT_EQ(fixture.db().busyTimeout(), 5000);
    DBSyncBiblioteca(&fixture.db());
    EXPECT_EQ(fixture.db().busyTimeout(), 7000);
    db::Database propria(db::moduleSession(), QStringLiteral("Database_Teste"));
    propria.setParams({QStringLiteral("DATABASE FILE=") + fixture.path()});
    propria.open();
    EXPECT_EQ(propria.handle()->busyTimeout(), 7000);

    {
        // Nothing of the event loop runs inside the wait: a timer that ran there would send its
        // statement on the connection in the middle of the one that waits.
        bool timerNaEspera = false, timerDepois = false;
        QTimer::singleShot(0, [&] { (EsperaBancoIndicada() ? timerNaEspera : timerDepois) = true; });
        TravaEscrita outra(fixture.path(), {.observa = [] { return EsperaBancoIndicada(); }, .liberaAoObservar = true});
        fixture.sql(QStringLiteral("update zefra.mensagem_erro set prioridade = prioridade"));
        EXPECT_TRUE(outra.observou());
        EXPECT_FALSE(timerNaEspera);
        QCoreApplication::processEvents();
        EXPECT_TRUE(timerDepois);
    }
    EXPECT_FALSE(EsperaBancoIndicada());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    propria.close();
    LibExitBiblioteca();
    EXPECT_EQ(fixture.db().busyTimeout(), 5000);
    {
        // Nothing of the library hears the host's waits any more.
        TravaEscrita outra(fixture.path(), {.ms = 400});
        fixture.sql(QStringLiteral("update zefra.mensagem_erro set prioridade = prioridade"));
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    CarregaBiblioteca();
    qunsetenv("PLANTFLOOR_STATION_FILE");
}

TEST_F(Library, LibExitClosesAModelessScreenLeftOpen)
{
    DBSyncBiblioteca(&fixture.db());
    QPointer<TFormBase> form = ApplicationLibrary().CreateForm<TFormBase>();
    ExibeTela(form, false);
    EXPECT_TRUE(form->isVisible());
    LibExitBiblioteca();
    EXPECT_TRUE(form.isNull());
    CarregaBiblioteca();
}

} // namespace
