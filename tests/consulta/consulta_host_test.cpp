// Both plug-ins in one host process, as the enterprise system loads them: the test leaves the
// hand-over rows, opens libpalletmod.so and libconsultaetq.so with dlopen, synchronises both on
// its connection and drives the label query screens through what Qt shows, with a
// pseudo-terminal as the station's serial barcode reader.

#include "platform/host/HostRunner.h"
#include "support/GuiTest.h"
#include "support/PlantDbFixture.h"
#include "support/Pty.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ScreenFn = void (*)(void*, bool);
using LibExitFn = void (*)();

// One loaded plug-in and its exports.
struct Biblioteca {
    void* handle = nullptr;
    DBSyncFn DBSync = nullptr;
    ScreenFn tela = nullptr;
    LibExitFn LibExit = nullptr;

    bool carrega(const QString& arquivo, const char* exportacao)
    {
        handle = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        DBSync = reinterpret_cast<DBSyncFn>(dlsym(handle, "DBSync"));
        tela = reinterpret_cast<ScreenFn>(dlsym(handle, exportacao));
        LibExit = reinterpret_cast<LibExitFn>(dlsym(handle, "LibExit"));
        return DBSync && tela && LibExit;
    }
    void descarrega()
    {
        if (LibExit)
            LibExit();
        if (handle)
            dlclose(handle);
        *this = {};
    }
};

const char* const kCodigoDemo = "000009001001100010185003240301";

// Waits for `condicao`, letting the event loop run; the bound only keeps a broken run from
// hanging (a loaded machine can take seconds), passing runs return as soon as it holds.
bool Espera(const std::function<bool()>& condicao, int ms = 30000)
{
    return QTest::qWaitFor(condicao, ms);
}

QList<QWidget*> Janelas(const QString& nome)
{
    QList<QWidget*> achadas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome)
            achadas << w;
    return achadas;
}

// What a modal window said when the test answered it.
struct Resposta {
    bool respondida = false;
    QString janela; // object name
    QString texto;  // the strip's text or the message box's
};

// Answers the next modal window that opens while `acao` runs: the message strip with its OK
// button, a message box with its first button.
Resposta Responde(const std::function<void()>& acao)
{
    Resposta r;
    QWidget* antes = QApplication::activeModalWidget();
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == antes || !m->isVisible())
            return;
        timer.stop();
        r.respondida = true;
        r.janela = m->objectName();
        if (auto* caixa = qobject_cast<QMessageBox*>(m)) {
            r.texto = caixa->text();
            caixa->buttons().value(0)->click();
            return;
        }
        auto* legenda = m->findChild<QLabel*>(QStringLiteral("Caption"));
        auto* label1 = m->findChild<QLabel*>(QStringLiteral("Label1"));
        r.texto = legenda && !legenda->text().isEmpty() ? legenda->text() : label1 ? label1->text() : QString();
        if (auto* ok = m->findChild<QPushButton*>(QStringLiteral("SpeedButton1")))
            ok->click();
    });
    timer.start();
    acao();
    Espera([&] { return r.respondida; });
    timer.stop();
    return r;
}

class DoisPlugins : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta = new QTemporaryDir;
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta->filePath(QStringLiteral("station.ini"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta->path()));
        leitor = new Pty;
        {
            // The demo station's reader is COM2; here it is the pseudo-terminal. The reader's
            // serial settings live in the station folder's port file.
            QSettings estacao(pasta->filePath(QStringLiteral("station.ini")), QSettings::IniFormat);
            estacao.setValue(QStringLiteral("ports/COM2"), leitor->path);
            estacao.setValue(QStringLiteral("station/folder"), pasta->path());
        }
        QFile porta(pasta->filePath(QStringLiteral("PORT.INI")));
        porta.open(QIODevice::WriteOnly);
        porta.write("[PORTA] LPT1\r\n[ComPort2]\r\nPort=COM2\r\nBaudRate=9600\r\n");
        porta.close();

        planta = new plantdb::test::PlantDbFixture({true, true});
        // A layout of 10 characters whose box number runs past the code's end.
        planta->sql(
            QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_CODIGO_BARRAS (ID_PARAMETRO_CODIGO_BARRAS, CAMPO_CHAVE) "
                           "VALUES (9010, 10)"));
        planta->sql(
            QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS (ID_ITEM_PARAMETRO_CODIGO_BARRAS, "
                           "ID_PARAMETRO_CODIGO_BARRAS, COLUNA_RELACIONADA, POSICAO, QTD_DIGITOS) "
                           "VALUES (9010, 9010, 'NUMERO_CAIXA', 5, 9)"));

        const QString lib = qEnvironmentVariable("PLANT_TEST_BUILD_DIR") + QStringLiteral("/lib/");
        pallet = new Biblioteca;
        consulta = new Biblioteca;
        carregadas = pallet->carrega(lib + QStringLiteral("libpalletmod.so"), "Ex_F_Pallet")
            && consulta->carrega(lib + QStringLiteral("libconsultaetq.so"), "Ex_F_ConsultaEtiqueta");
        if (!carregadas)
            return;
        // Each library takes its own hand-over rows: the pallet library in English, the label
        // query in Portuguese.
        HostOptions opcoes;
        opcoes.database = planta->path();
        opcoes.language = 3;
        WriteHandOverRows(planta->db(), HandOverParams(opcoes));
        pallet->DBSync(nullptr, &planta->db(), nullptr);
        opcoes.language = 1;
        WriteHandOverRows(planta->db(), HandOverParams(opcoes));
        consulta->DBSync(nullptr, &planta->db(), nullptr);
    }
    static void TearDownTestSuite()
    {
        consulta->descarrega();
        pallet->descarrega();
        delete consulta;
        delete pallet;
        delete planta;
        delete leitor;
        delete pasta;
        qunsetenv("PLANTFLOOR_STATION_FILE");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void SetUp() override
    {
        ASSERT_TRUE(carregadas) << dlerror();
        qputenv("ClientName", "DEMO");
    }
    void TearDown() override
    {
        // Whatever a test left open goes the operator's way (F10).
        for (QWidget* w : Janelas(QStringLiteral("F_ConsultaEtiqueta")))
            Fecha(w);
        qunsetenv("ClientName");
    }

    // The screen that the export opened: the one window that was not there before.
    static QWidget* AbreConsulta()
    {
        const QList<QWidget*> antes = Janelas(QStringLiteral("F_ConsultaEtiqueta"));
        consulta->tela(nullptr, false);
        for (QWidget* w : Janelas(QStringLiteral("F_ConsultaEtiqueta")))
            if (!antes.contains(w))
                return w;
        return nullptr;
    }
    static void Fecha(QWidget* tela)
    {
        QPointer<QWidget> vigia(tela);
        tela->findChild<QToolButton*>(QStringLiteral("B_Sair"))->click();
        Espera([&] { return vigia.isNull(); });
    }
    static QString Texto(QWidget* tela, const char* nome)
    {
        auto* l = tela->findChild<QLabel*>(QLatin1String(nome));
        return l ? l->text() : QStringLiteral("<none>");
    }
    static QStringList Historico(QWidget* tela, const char* campo)
    {
        QStringList valores;
        auto* lista = tela->findChild<QListWidget*>(QStringLiteral("ctrlgrdOperacao"));
        for (int i = 0; i < lista->count(); ++i)
            valores << lista->itemWidget(lista->item(i))->findChild<QLabel*>(QLatin1String(campo))->text();
        return valores;
    }

    static inline QTemporaryDir* pasta = nullptr;
    static inline Pty* leitor = nullptr;
    static inline plantdb::test::PlantDbFixture* planta = nullptr;
    static inline Biblioteca* pallet = nullptr;
    static inline Biblioteca* consulta = nullptr;
    static inline bool carregadas = false;
};

TEST_F(DoisPlugins, ReaderShowsTheBoxItsDataAndItsHistoryInOrder)
{
    QWidget* tela = AbreConsulta();
    ASSERT_TRUE(tela);
    leitor->send(QByteArray(kCodigoDemo) + "\r\n");
    ASSERT_TRUE(Espera([&] { return !Texto(tela, "txtDESCRICAO").isEmpty(); }));

    EXPECT_EQ(tela->findChild<QLineEdit*>(QStringLiteral("edtCodBar"))->text(), QStringLiteral("000009001001"));
    EXPECT_EQ(Texto(tela, "txtDESCRICAO"), QStringLiteral("10001 - PICANHA BOVINA RESFRIADA"));
    EXPECT_EQ(Texto(tela, "txtPESO_LIQUIDO"), QStringLiteral("18,500"));
    EXPECT_EQ(Texto(tela, "txtDATA_ETIQUETA"), QStringLiteral("01/03/2024 08:15:30"));
    EXPECT_EQ(Texto(tela, "txtID_PALLET"), QStringLiteral("9001"));
    EXPECT_EQ(Texto(tela, "txtSITUACAO_PALLET"), QStringLiteral("ENCERRADO"));
    EXPECT_EQ(Texto(tela, "txtSIGLA"), QStringLiteral("UE"));
    EXPECT_EQ(Texto(tela, "lblEndereco"), QStringLiteral("CAMARA 02 - RUA B - POSICAO 07"));
    EXPECT_EQ(Historico(tela, "OPERACAO"),
              (QStringList{QStringLiteral("Faturamento"), QStringLiteral("Expedição"),
                           QStringLiteral("Produção Desbloqueada"), QStringLiteral("Produção Bloqueada"),
                           QStringLiteral("Produção"), QStringLiteral("Estorno Produção")}));
    EXPECT_EQ(Historico(tela, "SEQUENCIA_OPERACAO"),
              (QStringList{QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                           QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(Historico(tela, "PESO_OPERACAO").last(), QStringLiteral("1.85 Kg"));
    EXPECT_EQ(Texto(tela, "txtStatus"), QStringLiteral("Vendida"));
}

TEST_F(DoisPlugins, ReaderNoticesForAnUnknownBoxAShortCodeAndAnUnknownLength)
{
    QWidget* tela = AbreConsulta();
    ASSERT_TRUE(tela);
    struct Caso {
        QByteArray leitura;
        QString janela;
        QString texto;
    };
    const Caso casos[] = {
        {"000009999001100010185003240301", QStringLiteral("F_ImpressaoEtiquetasMensagem"),
         QStringLiteral("Caixa não localizada !")},
        {"ABCD123456", QStringLiteral("F_ImpressaoEtiquetasMensagem"), QStringLiteral("Código de barra inválido !")},
        {"12345", QString(), QStringLiteral("Códio de Barras não parametrizado!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.leitura.constData());
        const Resposta r = Responde([&] { leitor->send(c.leitura + "\r\n"); });
        EXPECT_EQ(r.texto, c.texto);
        if (!c.janela.isEmpty()) {
            EXPECT_EQ(r.janela, c.janela);
        }
        EXPECT_TRUE(Texto(tela, "txtDESCRICAO").isEmpty());
    }
    // The reader still listens after the notices.
    leitor->send(QByteArray(kCodigoDemo) + "\r\n");
    EXPECT_TRUE(Espera([&] { return !Texto(tela, "txtDESCRICAO").isEmpty(); }));
}

TEST_F(DoisPlugins, ClosingTheStripsOwnerLeavesTheOtherScreenItsMessages)
{
    // A station that types its codes: the two screens do not compete for the reader.
    qputenv("ClientName", "BANCADA");
    pallet->tela(nullptr, false);
    QWidget* primeira = AbreConsulta();
    QWidget* segunda = AbreConsulta();
    ASSERT_TRUE(primeira && segunda);
    // One strip per library, each owned by the first screen of its library that needed it:
    // the libraries keep their own singletons.
    const QList<QWidget*> palletes = Janelas(QStringLiteral("F_Pallet"));
    ASSERT_EQ(palletes.size(), 1);
    EXPECT_EQ(Janelas(QStringLiteral("F_ImpressaoEtiquetasMensagem")).size(), 2);
    EXPECT_EQ(palletes[0]->findChildren<QWidget*>(QStringLiteral("F_ImpressaoEtiquetasMensagem")).size(), 1);
    EXPECT_EQ(primeira->findChildren<QWidget*>(QStringLiteral("F_ImpressaoEtiquetasMensagem")).size(), 1);
    EXPECT_TRUE(segunda->findChildren<QWidget*>(QStringLiteral("F_ImpressaoEtiquetasMensagem")).isEmpty());

    Fecha(primeira);
    auto* codigo = segunda->findChild<QLineEdit*>(QStringLiteral("edtCodBar"));
    guitest::focus(codigo);
    const Resposta r = Responde([&] {
        QTest::keyClicks(codigo, QStringLiteral("000009999001100010185003240301"));
        QTest::keyClick(codigo, Qt::Key_Return);
    });
    EXPECT_EQ(r.texto, QStringLiteral("Caixa não localizada !"));
    EXPECT_EQ(segunda->findChildren<QWidget*>(QStringLiteral("F_ImpressaoEtiquetasMensagem")).size(), 1);
    palletes[0]->close();
}

TEST_F(DoisPlugins, ModalRunRefusedWhenTheServerClockIsFourHoursOff)
{
    planta->db().setServerClockOffsetSeconds(4 * 3600);
    const Resposta r = Responde([] { consulta->tela(nullptr, true); });
    planta->db().setServerClockOffsetSeconds(0);
    EXPECT_EQ(r.texto, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Janelas(QStringLiteral("F_ConsultaEtiqueta")).isEmpty());
}

} // namespace
