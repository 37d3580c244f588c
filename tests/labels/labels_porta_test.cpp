// The station's label printer port file (PORT.INI in the station folder) and its dialog.

#include "support/FakeServices.h"
#include "support/GuiTest.h"

#include "devices/U_PortaImpressao.h"
#include "frame/EventGuard.h"
#include "frame/IniFile.h"
#include "frame/StationSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Exercises the port-file functions and the port dialog against a real PORT.INI in a temporary
// folder. The fixture points the station settings at a station.ini of its own and stores that
// folder as the station folder before a port is read. Tests seed the file as raw bytes, call the
// code, and compare the bytes left on disk, so line breaks and neighbouring sections count as much
// as the port. PORT.INI does not exist until a test or the code writes it.
class PortFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The variable comes first so that the folder setting on the next line lands in this
        // test's own station.ini.
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(dir_.filePath(QStringLiteral("station.ini"))));
        StationSettings::setValue(QStringLiteral("station/folder"), dir_.path());
        file_ = dir_.filePath(QStringLiteral("PORT.INI"));
    }
    void TearDown() override { qunsetenv("PLANTFLOOR_STATION_FILE"); }

    // Replaces the whole file, since WriteOnly truncates, and closes it on return, so the code
    // under test reads complete content. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void put(const QByteArray& content)
    {
        QFile f(file_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The "<missing>" text keeps an absent file apart from an empty one when contents are
    // compared.
    QByteArray content() const
    {
        QFile f(file_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
    QString file_;
};

TEST_F(PortFile, TheFileLivesInTheStationFolder)
{
    EXPECT_EQ(ArquivoPortasEstacao(), file_);
    // SetUp makes the folder but no PORT.INI: a missing file means no port, not an error.
    EXPECT_FALSE(LePortaImpressao().has_value());
}

TEST_F(PortFile, ThePortIsTheFirstLineFromItsEighthCharacter)
{
    // "[PORTA]" takes seven characters, so the port is the rest of the line, trimmed: "[PORTA]
    // GENERIC  " gives "GENERIC". The tag alone gives an empty port, which is still a value and
    // differs from no port.
    const struct {
        QByteArray content;
        QString port;
    } cases[] = {
        {"[PORTA] LPT1", QStringLiteral("LPT1")},
        {"[PORTA]   GENERIC  \r\n[ComPort2]\r\nPort=COM3\r\n", QStringLiteral("GENERIC")},
        {"[PORTA] COM2\n", QStringLiteral("COM2")},
        {"[porta] LPT3", QStringLiteral("LPT3")},
        {"[PORTA]", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.constData());
        put(c.content);
        const std::optional<QString> port = LePortaImpressao();
        ASSERT_TRUE(port.has_value());
        EXPECT_EQ(*port, c.port);
    }
}

// The file is the readers' and scales' too: until a port is chosen it may hold only their
// sections, and then no port is chosen (the send refuses, the dialog shows none).
TEST_F(PortFile, AFileWithoutAPortLineHasNoPort)
{
    for (const QByteArray& content : {QByteArray("[ComPortLeitor]\r\nPort=COM2\r\n"), QByteArray("")}) {
        SCOPED_TRACE(content.constData());
        put(content);
        EXPECT_FALSE(LePortaImpressao().has_value());
    }
}

TEST_F(PortFile, ChoosingAPortWritesOneLineAndKeepsTheSerialSections)
{
    GravaPortaImpressao(QStringLiteral("LPT2"));
    EXPECT_EQ(content(), QByteArray("[PORTA] LPT2")); // no line break

    // The pallet dialogs store their reader in the same file; a new port keeps it.
    IniFile ini(file_);
    // The file holds one line without a line break here, so the new section has to start on a line
    // of its own for the port to survive.
    ASSERT_TRUE(ini.writeString(QStringLiteral("ComPort2"), QStringLiteral("Port"), QStringLiteral("COM3")));
    GravaPortaImpressao(QStringLiteral("GENERIC"));
    EXPECT_EQ(*LePortaImpressao(), QStringLiteral("GENERIC"));
    EXPECT_EQ(ini.readString(QStringLiteral("ComPort2"), QStringLiteral("Port")), QStringLiteral("COM3"));
    EXPECT_TRUE(content().startsWith("[PORTA] GENERIC\r\n"));

    // A file that starts with a section of its own gets the port line in front of it.
    put("[ComPort3]\r\nPort=COM4\r\nBaudRate=9600\r\n");
    GravaPortaImpressao(QStringLiteral("COM1"));
    EXPECT_EQ(content(), QByteArray("[PORTA] COM1\r\n[ComPort3]\r\nPort=COM4\r\nBaudRate=9600\r\n"));
    // ini was made before this content existed, so COM4 can only come from the file as it is now.
    EXPECT_EQ(ini.readString(QStringLiteral("ComPort3"), QStringLiteral("Port")), QStringLiteral("COM4"));
}

TEST_F(PortFile, AFolderThatCannotBeWrittenIsAnError)
{
    // This folder was never created, so the file cannot be either, and the caller must hear of it.
    StationSettings::setValue(QStringLiteral("station/folder"), dir_.filePath(QStringLiteral("missing")));
    EXPECT_THROW(GravaPortaImpressao(QStringLiteral("LPT1")), Exception);
}

TEST_F(PortFile, TheDialogShowsTheStoredPortAndStoresTheChoice)
{
    FakeServices services;
    // The printer port and the reader's Port differ, so showing COM3 proves that the dialog reads
    // the first line and not the section.
    put("[PORTA] COM3\r\n[ComPort2]\r\nPort=COM1\r\n");
    TF_PortaImpressao f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Porta Impressão"));
    QStringList names;
    for (int i = 0; i < f.ComboBox1->count(); ++i)
        names << f.ComboBox1->itemText(i);
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("PRN TSPRN GENERIC LPT1 LPT2 LPT3 LPT4 COM1 COM2 COM3 COM4"));

    guitest::showAndActivate(&f);
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("COM3"));
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("LPT2")));
    f.b_OK->click();
    EXPECT_EQ(content(), QByteArray("[PORTA] LPT2\r\n[ComPort2]\r\nPort=COM1\r\n"));
    // A stored choice closes the dialog without a message.
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(services.messages.calls().empty());
}

TEST_F(PortFile, TheDialogRefusesAnEmptyPort)
{
    FakeServices services;
    TF_PortaImpressao f;
    guitest::showAndActivate(&f);
    EXPECT_EQ(f.ComboBox1->currentText(), QString());

    f.b_OK->click();
    const MessageCall call = services.messages.last();
    EXPECT_EQ(call.text, QStringLiteral("A porta de impressão não foi selecionada!"));
    EXPECT_EQ(call.icon, MsgIcon::Error);
    EXPECT_EQ(call.buttons, int(MsgOk));
    EXPECT_TRUE(f.isVisible());
    // The refusal comes before any write, so not even an empty PORT.INI is left behind.
    EXPECT_FALSE(QFile::exists(file_));

    // A typed name is taken as it is.
    f.ComboBox1->setEditText(QStringLiteral("socket-printer"));
    f.b_OK->click();
    EXPECT_EQ(content(), QByteArray("[PORTA] socket-printer"));
}

} // namespace
