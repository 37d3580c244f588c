// The production exit through libpalletmod.so as the host loads it: the test leaves the
// hand-over rows, opens the plug-in with dlopen, synchronises it on the demo plant and calls
// Ex_F_ImpressaoEtiquetas, modal and modeless; the login's OK opens the production-exit screen,
// and leaving that screen frees both. The station ESTACAO07 weighs on a pseudo-terminal.

#include "platform/host/HostRunner.h"
#include "support/GuiTest.h"
#include "support/PlantDbFixture.h"
#include "support/Pty.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ScreenFn = void (*)(void*, bool);
using LibExitFn = void (*)();

QWidget* Janela(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome)
            return w;
    return nullptr;
}

// What the operator meets once the login's OK is pressed: the production screen (its caption
// is recorded and it is left with "&Sair"), and any message box (its text is recorded and it
// is answered with its first button, so a failing run ends rather than hangs).
class Operador {
public:
    Operador()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { olha(); });
        timer_.start();
    }
    QString tela;       // the production screen's caption, once it showed
    QStringList caixas; // texts of the message boxes met

private:
    void olha()
    {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caixas << caixa->text();
            caixa->buttons().value(0)->click();
            return;
        }
        QWidget* t = Janela(QStringLiteral("F_ImpressaoEtiquetas"));
        if (!t || !t->isVisible() || !tela.isEmpty())
            return;
        tela = t->windowTitle();
        t->findChild<QToolButton*>(QStringLiteral("B_Sair"))->click();
    }
    QTimer timer_;
};

class ExportacaoImpressao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta = new QTemporaryDir;
        balanca = new Pty;
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta->filePath(QStringLiteral("station.ini"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta->path()));
        {
            QSettings estacao(pasta->filePath(QStringLiteral("station.ini")), QSettings::IniFormat);
            estacao.setValue(QStringLiteral("ports/COM1"), balanca->path);
            estacao.setValue(QStringLiteral("station/folder"), pasta->path());
        }
        planta = new plantdb::test::PlantDbFixture({true, true});
        const QByteArray lib
            = QFile::encodeName(qEnvironmentVariable("PLANT_TEST_BUILD_DIR") + QStringLiteral("/lib/libpalletmod.so"));
        handle = dlopen(lib.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(handle, "DBSync"));
        exportacao = reinterpret_cast<ScreenFn>(dlsym(handle, "Ex_F_ImpressaoEtiquetas"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(handle, "LibExit"));
        if (!dbSync || !exportacao || !libExit)
            return;
        HostOptions opcoes;
        opcoes.database = planta->path();
        WriteHandOverRows(planta->db(), HandOverParams(opcoes));
        dbSync(nullptr, &planta->db(), nullptr);
    }
    static void TearDownTestSuite()
    {
        if (libExit)
            libExit();
        if (handle)
            dlclose(handle);
        delete planta;
        delete balanca;
        delete pasta;
        qunsetenv("PLANTFLOOR_STATION_FILE");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void SetUp() override
    {
        ASSERT_TRUE(exportacao && libExit) << dlerror();
        qputenv("ClientName", "ESTACAO07");
    }
    void TearDown() override { qunsetenv("ClientName"); }

    // ZEFRA's password and OK on the login that is up.
    static void Entra(QWidget* login)
    {
        login->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("zefra"));
        guitest::pressKey(login, Qt::Key_Return);
    }

    static inline QTemporaryDir* pasta = nullptr;
    static inline Pty* balanca = nullptr;
    static inline plantdb::test::PlantDbFixture* planta = nullptr;
    static inline void* handle = nullptr;
    static inline ScreenFn exportacao = nullptr;
    static inline LibExitFn libExit = nullptr;
};

TEST_F(ExportacaoImpressao, ModelessTheLoginOpensTheScreenAndBothGoWhenTheOperatorLeaves)
{
    exportacao(nullptr, false);
    QPointer<QWidget> login = Janela(QStringLiteral("F_ImpressaoEtiquetasLogin"));
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->isVisible());
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Login"));
    guitest::showAndActivate(login);

    Operador operador;
    Entra(login);
    EXPECT_EQ(operador.caixas, QStringList());
    EXPECT_EQ(operador.tela, QStringLiteral("Saída da Produção"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, 10000)) << "the login is freed";
    EXPECT_FALSE(Janela(QStringLiteral("F_ImpressaoEtiquetas"))) << "so is the screen";
    EXPECT_EQ(planta
                  ->sql(QStringLiteral(
                      "SELECT PORTA_IMPRESSORA_1 FROM ZEFRA_PCP.PARAMETRO_BALANCA WHERE ESTACAO = 'ESTACAO07'"))
                  .rows.at(0)
                  .at(0)
                  .toString(),
              QStringLiteral("LPT1"))
        << "the login stored the station's port";
}

TEST_F(ExportacaoImpressao, ModalTheExportReturnsOnceTheOperatorLeftWithBothFreed)
{
    Operador operador;
    bool entrou = false;
    QTimer::singleShot(0, [&] {
        QWidget* login = Janela(QStringLiteral("F_ImpressaoEtiquetasLogin"));
        ASSERT_TRUE(login && login->isVisible());
        entrou = true;
        guitest::showAndActivate(login);
        Entra(login);
    });
    exportacao(nullptr, true);
    EXPECT_TRUE(entrou);
    EXPECT_EQ(operador.caixas, QStringList());
    EXPECT_EQ(operador.tela, QStringLiteral("Saída da Produção"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Janela(QStringLiteral("F_ImpressaoEtiquetasLogin")));
    EXPECT_FALSE(Janela(QStringLiteral("F_ImpressaoEtiquetas")));
}

} // namespace
