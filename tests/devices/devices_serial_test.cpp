/*
 * Checks how serial ports are set up from a peripheral record, how their input is cut into packets
 * and how the port of a scale is found. Pseudo-terminals act as the devices: the fixture maps COM5
 * to the reader's and COM6 to the scale's in the station settings, so the code under test opens
 * them by their Windows names. A typical test configures a port from the record, sends bytes from
 * the device side, runs pump() so that they arrive, and then compares the collected packets and
 * the recorded messages. The mapping, text and port-name tests open no port.
 */
#include "support/Pty.h"
#include "support/StationFixture.h"

#include "devices/CaminhoPorta.h"
#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/IniFile.h"
#include "frame/StationSettings.h"
#include "platform/db/Database.h"
#include "support/PlantDbFixture.h"

#include <QSettings>
#include <QSignalSpy>

namespace {

// --- Mappings of the record onto a port --------------------------------------------------------

TEST(PortMapping, BaudTablesLeaveUnknownRatesAlone)
{
    struct Caso {
        void (*aplicar)(SerialPort&, int);
        int baud;
        int esperado;
    };
    // The two functions accept different rates: 115200 is taken for the scale but ignored for the
    // reader, which stays at 4800.
    const Caso casos[] = {
        {AplicarBaudBalanca, 110, 110},    {AplicarBaudBalanca, 115200, 115200}, {AplicarBaudBalanca, 256000, 256000},
        {AplicarBaudBalanca, 12345, 4800}, {AplicarBaudLeitor, 38400, 38400},    {AplicarBaudLeitor, 115200, 4800},
        {AplicarBaudLeitor, 0, 4800},
    };
    for (const Caso& c : casos) {
        SerialPort p;
        // 4800 is not among the inputs, so reading it back cannot be confused with a rate that was
        // applied.
        p.setBaudRate(4800);
        c.aplicar(p, c.baud);
        EXPECT_EQ(p.baudRate(), c.esperado) << "baud " << c.baud;
    }
}

TEST(PortMapping, DataStopParityAndFlow)
{
    SerialPort p;
    // Gives the refused count of 9 an earlier value that has to stay in place.
    p.setDataBits(QSerialPort::Data7);
    AplicarSerial(p, {9, 1.2, ppEspaco, cfHardware});
    EXPECT_EQ(p.dataBits(), QSerialPort::Data7);   // 9 is no data-bit count
    EXPECT_EQ(p.stopBits(), QSerialPort::TwoStop); // anything but 1 and 1.5
    EXPECT_EQ(p.parity(), QSerialPort::SpaceParity);
    EXPECT_EQ(p.flowControl(), QSerialPort::HardwareControl);

    // The same port is reused, so each value checked next has to replace the one left by the call
    // before.
    AplicarSerial(p, {5, 1.5, ppMarca, cfSoftware});
    EXPECT_EQ(p.dataBits(), QSerialPort::Data5);
    EXPECT_EQ(p.stopBits(), QSerialPort::OneAndHalfStop);
    EXPECT_EQ(p.parity(), QSerialPort::MarkParity);
    EXPECT_EQ(p.flowControl(), QSerialPort::SoftwareControl);

    AplicarSerial(p, {8, 1, ppImpar, cfNenhum});
    EXPECT_EQ(p.stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(p.parity(), QSerialPort::OddParity);
    EXPECT_EQ(p.flowControl(), QSerialPort::NoFlowControl);
    AplicarSerial(p, {8, 2, ppPar, cfNenhum});
    EXPECT_EQ(p.parity(), QSerialPort::EvenParity);
    AplicarSerial(p, {8, 2, ppNenhum, cfNenhum});
    EXPECT_EQ(p.parity(), QSerialPort::NoParity);
}

TEST(TextRoutines, DigitsAndReplacement)
{
    // The decimal comma goes too, so 12,5 becomes 125: the result is a string of digits, not the
    // value of the weight.
    EXPECT_EQ(SomenteNumeros(" 12,5 kg"), "125");
    EXPECT_EQ(SubstituirCaractere("C123", u'C', u' '), " 123");
}

// --- Ports on pseudo-terminals ----------------------------------------------------------------

class SerialDevices : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        // A failure here ends the test before an unusable pseudo-terminal is mapped to a port.
        ASSERT_TRUE(reader.valid() && scale.valid());
        {
            // The block ends this object's life before any test body runs; its destructor writes
            // pending values to the file that the code under test reads.
            QSettings station(StationSettings::filePath(), QSettings::IniFormat);
            // Every name the detection tries but these two leads nowhere.
            for (int n = 1; n <= 20; ++n)
                station.setValue(QStringLiteral("ports/COM%1").arg(n), dir.filePath("absent"));
            // These two come after the loop, which has just pointed COM5 and COM6 at the missing
            // path as well.
            station.setValue("ports/COM5", reader.path);
            station.setValue("ports/COM6", scale.path);
        }
        leitor.Parametrizado = true;
        leitor.PortaComunicacaoLeitor = "COM5";
        // None of these four values is QSerialPort's own default (9600, 8 data bits, one stop bit,
        // no parity), so a port that shows them got them from the record.
        leitor.BitsSegundosLeitor = 19200;
        leitor.BitsDadosLeitor = 7;
        leitor.BitsParadaLeitor = 2;
        leitor.ParidadeLeitor = ppPar;
        leitor.StringFimLeitor = "\r\n";
        balanca.Parametrizado = true;
        balanca.PortaComunicacao = "COM6";
        balanca.BitsSegundos = 9600;
        balanca.BitsDados = 8;
        balanca.BitsParada = 1;
    }

    // The connection lasts as long as the splitter, which must not outlive the fixture whose list
    // the lambda fills.
    void collect(PacketSplitter& s)
    {
        QObject::connect(&s, &PacketSplitter::packet, [this](const QString& p) { collected << p; });
    }

    Pty reader;
    Pty scale;
    TParametrizacaoPeriferico leitor;
    TParametrizacaoPeriferico balanca;
    QStringList collected;
};

TEST_F(SerialDevices, ReaderOpensWithTheRecordsSettingsAndSplitsPacketsAcrossReads)
{
    SerialPort porta("ComPortLeitor");
    PacketSplitter pacote;
    collect(pacote);
    ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacote, leitor));
    EXPECT_TRUE(porta.connected());
    EXPECT_EQ(porta.port(), "COM5");
    EXPECT_EQ(porta.baudRate(), 19200);
    EXPECT_EQ(porta.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(porta.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(porta.parity(), QSerialPort::EvenParity);
    // The test never calls setPort(): configuring the reader also attaches the splitter to the
    // port.
    EXPECT_EQ(pacote.port(), &porta);

    // Pumping after each send makes the pieces arrive as separate reads. 7891 has no end string
    // and waits, the second read completes 7891234 and leaves 0012, and the third completes 00123.
    reader.send("7891");
    pump();
    reader.send("234\r\n0012");
    pump();
    reader.send("3\r\n");
    pump();
    EXPECT_EQ(collected, (QStringList{"7891234", "00123"}));
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(SerialDevices, ScalePacketLeavesOutNoiseAndNulCharacters)
{
    SerialPort porta("ComPortBalanca");
    PacketSplitter pacote;
    // The scale's configuration takes no splitter, unlike the reader's, so the test attaches one
    // and sets its strings itself.
    pacote.setPort(&porta);
    pacote.setStartString(QString(QChar(2)));
    pacote.setStopString(QString(QChar(3)));
    pacote.setIncludeStrings(true);
    collect(pacote);
    ASSERT_TRUE(ConfigurarPortaBalanca(&porta, balanca));
    porta.setDiscardNull(true);
    // The length is explicit because the data holds a NUL, where a plain C string would end: 8
    // bytes of noise, 4 from the start character to the zeros, the NUL and 5 for 12.50 make 18.
    // The literal is split so that the escape \x00 does not take in the digits after it.
    scale.send(QByteArray("\x01garbage\x02 00\x00"
                          "12.50",
                          18));
    pump();
    scale.send("S\x03");
    pump();
    EXPECT_EQ(collected, QStringList{"\x02 0012.50S\x03"});
}

// While muted the reader's data is thrown away; the restart starts from clean buffers.
TEST_F(SerialDevices, MutedReaderDiscardsAndRestartsClean)
{
    SerialPort porta("ComPortLeitor");
    PacketSplitter pacote;
    collect(pacote);
    ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacote, leitor));

    reader.send("half");
    pump();
    porta.setMuted(true);
    // This would complete the waiting half and add a second code, so any data let through while
    // muted would show up as a packet.
    reader.send("-code\r\n111\r\n");
    pump();
    EXPECT_TRUE(collected.isEmpty());

    // The half was read before the mute and had no end string yet. Clearing comes before unmuting,
    // so that the next code comes out as 222 and not as half222.
    porta.clearBuffers();
    porta.setMuted(false);
    reader.send("222\r\n");
    pump();
    EXPECT_EQ(collected, QStringList{"222"});
}

// A handler that mutes the reader for its packet keeps the rest of that read from arriving.
TEST_F(SerialDevices, MutingInsideTheHandlerStopsTheRestOfTheRead)
{
    SerialPort porta("ComPortLeitor");
    PacketSplitter pacote;
    ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacote, leitor));
    QStringList vistos;
    QObject::connect(&pacote, &PacketSplitter::packet, [&](const QString& p) {
        vistos << p;
        // The handler runs inside the emit, so the mute is already in force before the splitter
        // gets to BBB, which was sent together with AAA.
        porta.setMuted(true);
    });
    reader.send("AAA\r\nBBB\r\n");
    pump();
    EXPECT_EQ(vistos, QStringList{"AAA"});
}

TEST_F(SerialDevices, BusyOrAbsentPortIsReportedOnceAndLeftClosed)
{
    EXPECT_TRUE(PortaSerialExiste("COM5"));
    EXPECT_TRUE(PortaSerialExiste("\\\\.\\COM5"));
    EXPECT_TRUE(PortaSerialExiste(reader.path));
    // COM9 is a proper name mapped to a missing path, while NOTAPORT is no port name at all; both
    // give false.
    EXPECT_FALSE(PortaSerialExiste("COM9"));
    EXPECT_FALSE(PortaSerialExiste("NOTAPORT"));

    SerialPort outro("OutroPrograma");
    outro.setPort("COM5");
    // A port that is held open elsewhere counts as not existing, so the check tells whether it can
    // be used now, not just whether the device is there.
    ASSERT_TRUE(outro.open());
    EXPECT_FALSE(PortaSerialExiste("COM5"));

    SerialPort porta("ComPortLeitor");
    PacketSplitter pacote;
    EXPECT_FALSE(ConfigurarPortaLeitor(&porta, &pacote, leitor));
    EXPECT_FALSE(porta.connected());

    balanca.PortaComunicacao = "COM9";
    SerialPort portaBalanca("ComPortBalanca");
    EXPECT_FALSE(ConfigurarPortaBalanca(&portaBalanca, balanca));
    EXPECT_FALSE(portaBalanca.connected());

    // One message for each failed call, in the order of the calls; the reader and the scale have
    // texts of their own.
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_EQ(messages.calls()[0].text,
              QStringLiteral("Leitor Serial parametrizado \"COM5\" não existe ou está indisponível."));
    EXPECT_EQ(messages.calls()[1].text,
              QStringLiteral("Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível."));
    for (const MessageCall& b : messages.calls()) {
        EXPECT_EQ(b.caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(b.icon, MsgIcon::Warning);
    }
}

TEST_F(SerialDevices, UnknownDeviceIsRefused)
{
    // A bare QObject is accepted by the compiler as a device, so the refusal comes at run time,
    // with one message per call.
    QObject nada;
    PacketSplitter pacote;
    EXPECT_FALSE(ConfigurarPortaBalanca(&nada, balanca));
    EXPECT_FALSE(ConfigurarPortaLeitor(&nada, &pacote, leitor));
    EXPECT_EQ(messages.texts(),
              QStringList(2, QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!")));
}

// Closing stores the settings under the component's name; a station without a row gets them
// back from there.
TEST_F(SerialDevices, ClosingPersistsSettingsThatAStationWithoutRowReadsBack)
{
    {
        SerialPort porta("ComPortLeitor");
        PacketSplitter pacote;
        ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacote, leitor));
        FecharDispositivo(&porta);
        EXPECT_FALSE(porta.connected());
    }
    // Beside the station's settings, where it outlives a reboot.
    const QString arquivo = ArquivoPortasEstacao();
    EXPECT_EQ(arquivo, dir.filePath(QStringLiteral("PORT.INI")));
    IniFile ini(arquivo);
    EXPECT_EQ(ini.readString("ComPortLeitor", "Port"), "COM5");
    EXPECT_EQ(ini.readString("ComPortLeitor", "BaudRate"), "19200");
    // A section of another component, there to show that closing the reader again rewrites only
    // its own.
    ini.writeString("F_Pallet", "Port", "LPT1");

    // Nothing is set in this record, so the values checked below come from the file. The new port
    // has the same component name as the closed one and so finds its section.
    const TParametrizacaoPeriferico semLinha;
    SerialPort porta("ComPortLeitor");
    PacketSplitter pacote;
    ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacote, semLinha));
    EXPECT_EQ(porta.port(), "COM5");
    EXPECT_EQ(porta.baudRate(), 19200);
    EXPECT_EQ(porta.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(porta.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(porta.parity(), QSerialPort::EvenParity);
    FecharDispositivo(&porta);
    EXPECT_EQ(ini.readString("F_Pallet", "Port"), "LPT1"); // other sections survive

    // The scale of a station without a row: settings loaded, port not opened, nothing said.
    ini.writeString("ComPortBalanca", "Port", "COM6");
    ini.writeString("ComPortBalanca", "BaudRate", "2400");
    SerialPort portaBalanca("ComPortBalanca");
    // The reader above was opened from its stored settings, but the scale only loads them. False
    // therefore does not imply that a message was shown.
    EXPECT_FALSE(ConfigurarPortaBalanca(&portaBalanca, semLinha));
    EXPECT_FALSE(portaBalanca.connected());
    EXPECT_EQ(portaBalanca.port(), "COM6");
    EXPECT_EQ(portaBalanca.baudRate(), 2400);
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(SerialDevices, VanishedReaderIsReportedOnceAndClosed)
{
    SerialPort porta("ComPortLeitor");
    PacketSplitter pacote;
    ASSERT_TRUE(ConfigurarPortaLeitor(&porta, &pacote, leitor));
    QSignalSpy perdas(&porta, &SerialPort::lost);
    reader.hangUp();
    // Several rounds give a repeated report time to appear, which a single round could miss.
    for (int i = 0; i < 10; ++i)
        pump(20);
    EXPECT_EQ(perdas.count(), 1);
    EXPECT_FALSE(porta.connected());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Leitor Serial parametrizado \"COM5\" não existe ou está indisponível.")});
    FecharDispositivo(&porta); // closing a lost port is harmless
}

TEST_F(SerialDevices, WritesReachTheDevice)
{
    SerialPort porta("ComPortBalanca");
    ASSERT_TRUE(ConfigurarPortaBalanca(&porta, balanca));
    EXPECT_EQ(porta.write("P"), 1);
    EXPECT_EQ(scale.received(), QByteArray("P"));
}

// --- Scale port detection -------------------------------------------------------------------

TEST_F(SerialDevices, DetectionKeepsTheCurrentPortWhenItAnswers)
{
    balanca.detectar_porta_serial = 1;
    SerialPort porta("ComPortBalanca");
    ASSERT_TRUE(ConfigurarPortaBalanca(&porta, balanca));
    PacketSplitter pacote;
    pacote.setPort(&porta);
    collect(pacote);
    // Sent before the detection starts, so that the answer is already waiting on COM6 when the
    // port is probed; the call blocks the test, which could not send it meanwhile.
    scale.send("\x02 0001.00S\x03");
    // Nothing is stored: with no database registered a store would throw.
    EXPECT_NO_THROW(DetectarPortaBalanca(balanca, &porta));
    EXPECT_EQ(porta.port(), "COM6");
    EXPECT_TRUE(porta.connected());
    pump();
    EXPECT_TRUE(collected.isEmpty()); // the probe's data is not a packet
}

// The scale answers on COM7 while its row says COM3: the row learns COM7.
TEST_F(SerialDevices, DetectionStoresThePortWhereTheScaleAnswered)
{
    plantdb::test::PlantDbFixture plant;
    db::Database database(db::moduleSession(), "Data_Base");
    // Until detachHandle() the session's database and the fixture share one connection, so the
    // record is loaded from the rows inserted below and the last SELECT sees what the detection
    // stored.
    database.adoptHandle(&plant.db());
    plant.sql("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, PORTA) "
              "VALUES (1, 1, 'LINHA1', 'COM1')");
    // The item's COM3 differs from the COM1 of its parent row; the assertion after loading shows
    // that the item's port is the one used.
    plant.sql("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA_ITEM (ID_PARAMETRO_BALANCA_ITEM, ID_PARAMETRO_BALANCA, "
              "PADRAO, COMUNICACAO, PORTA, DETECTAR_PORTA_SERIAL) VALUES (5, 1, 1, 'S', 'COM3', 1)");
    StationSettings::setValue("ports/COM6", dir.filePath("absent"));
    // COM5 still leads to the reader's terminal, which opens but sends nothing, so the detection
    // has to pass over a silent port to reach COM7.
    StationSettings::setValue("ports/COM7", scale.path);
    CarregarParametrizacaoPerifericoPadrao(1, "LINHA1", balanca);
    ASSERT_EQ(balanca.PortaComunicacao, "COM3");

    SerialPort porta("ComPortBalanca");
    EXPECT_FALSE(ConfigurarPortaBalanca(&porta, balanca)); // COM3 is not there
    // The S stands before the weight here and after it in the previous test; both forms count as
    // an answer.
    scale.send("\x02S 0012.50\x03");
    DetectarPortaBalanca(balanca, &porta);
    EXPECT_EQ(porta.port(), "COM7");
    EXPECT_TRUE(porta.connected());
    const auto r = plant.sql("SELECT PORTA FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA_ITEM = 5");
    EXPECT_EQ(r.rows.at(0).at(0).toString(), "COM7");
    database.detachHandle();
}

TEST_F(SerialDevices, DetectionThatFindsNothingWarnsAndStaysOnTheLastPort)
{
    balanca.detectar_porta_serial = 1;
    balanca.PortaComunicacao = "COM3";
    // With these two gone as well, all names from COM1 to COM20 lead to a missing path.
    StationSettings::setValue("ports/COM5", dir.filePath("absent"));
    StationSettings::setValue("ports/COM6", dir.filePath("absent"));
    SerialPort porta("ComPortBalanca");
    porta.setPort("COM3");
    DetectarPortaBalanca(balanca, &porta);
    // COM20 is the last name tried. A failed detection does not go back to COM3, so the caller is
    // left with a changed port name and a closed port.
    EXPECT_EQ(porta.port(), "COM20");
    EXPECT_FALSE(porta.connected());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                                         "conectada na Estação de Trabalho!!")});
}

TEST_F(SerialDevices, NoDetectionUnlessTheStationAsks)
{
    SerialPort porta("ComPortBalanca");
    porta.setPort("COM3");
    // The detection flag is not set in this record. Had the search run, the silent scale would
    // have left the port on another name with a warning.
    DetectarPortaBalanca(balanca, &porta);
    EXPECT_EQ(porta.port(), "COM3");
    EXPECT_TRUE(messages.calls().empty());
}

TEST(PortNames, WindowsNamesMapToLinuxDevices)
{
    QTemporaryDir dir;
    // Points the settings at a file in the temporary directory; the variable is unset at the end
    // so that later tests do not inherit a path to a deleted directory.
    qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(dir.filePath("station.ini")));
    StationSettings::setValue("ports/COM3", "/dev/serial/by-id/usb-scale");
    EXPECT_EQ(CaminhoDispositivoPorta("COM3"), "/dev/serial/by-id/usb-scale");
    EXPECT_EQ(CaminhoDispositivoPorta("com3"), "/dev/serial/by-id/usb-scale");
    // Without an entry in the settings the number drops by one, as Linux counts from zero: COM1 is
    // ttyS0 and COM12 is ttyS11. COM3 would be ttyS2, but its entry wins.
    EXPECT_EQ(CaminhoDispositivoPorta("COM1"), "/dev/ttyS0");
    EXPECT_EQ(CaminhoDispositivoPorta("\\\\.\\COM12"), "/dev/ttyS11");
    EXPECT_EQ(CaminhoDispositivoPorta("LPT1"), "/dev/lp0");
    EXPECT_EQ(CaminhoDispositivoPorta(" /dev/ttyUSB0 "), "/dev/ttyUSB0");
    // Counting down from COM0 would give a negative device number, so the result is empty, as for
    // other names that map to no device.
    EXPECT_EQ(CaminhoDispositivoPorta("COM0"), "");
    EXPECT_EQ(CaminhoDispositivoPorta("PRN"), "");
    EXPECT_EQ(CaminhoDispositivoPorta(""), "");
    qunsetenv("PLANTFLOOR_STATION_FILE");
}

} // namespace
