// Printer transports with real peers: a loopback network printer, device files, files under the
// print folder, and the port vocabulary of EnviarImpressora.

#include "support/AvisosGravados.h"
#include "support/DefaultSigpipe.h"
#include "support/PrinterPeers.h"
#include "support/Pty.h"

#include "devices/PrinterTransport.h"
#include "devices/U_EtiquetaZPL.h"
#include "frame/EventGuard.h"
#include "frame/StationSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLabel = QStringLiteral("^XA^FO20,20^A0N,30,30^FDLombo suíno 12,5 kg – Açúcar€^FS^XZ");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString failureOf(const QString& texto, const QString& porta)
{
    try {
        EnviarImpressora(texto, porta);
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

class Transport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(dir_.filePath(QStringLiteral("station.ini"))));
        QDir(dir_.path()).mkdir(QStringLiteral("spool"));
        folder_ = QDir(dir_.filePath(QStringLiteral("spool"))).canonicalPath();
    }
    void TearDown() override { qunsetenv("PLANTFLOOR_STATION_FILE"); }

    void map(const QString& name, const QString& target)
    {
        StationSettings::setValue(QStringLiteral("printers/") + name, target);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString folder_;
};

TEST_F(Transport, NetworkPrinterReceivesEachLabelAsUtf8WithCrLf)
{
    TcpPrinterSink printer;
    map(QStringLiteral("LPT2"), QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));

    EnviarImpressora(kLabel, QStringLiteral("LPT2"));
    EnviarImpressora(QStringLiteral("^XA^FDsegunda^FS^XZ"), QStringLiteral("lpt2"));

    const auto jobs = printer.waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0], kLabel.toUtf8() + "\r\n"); // UTF-8, no byte-order mark
    EXPECT_EQ(jobs[1], QByteArray("^XA^FDsegunda^FS^XZ\r\n"));
}

TEST_F(Transport, NetworkPrinterGetsALargeJobWhole)
{
    TcpPrinterSink printer;
    QByteArray graphic(3 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < graphic.size(); ++i)
        graphic[i] = char('A' + i % 23);
    SendNetworkRaw(QStringLiteral("127.0.0.1"), printer.port(), graphic);
    const auto jobs = printer.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0] == graphic);
}

TEST_F(Transport, NetworkPrinterThatIsOffOrDropsTheJobIsAFailure)
{
    const QString message = QStringLiteral("Problemas ao abrir conexão com a porta LPT2 da impressora !");

    map(QStringLiteral("LPT2"), QStringLiteral("socket://127.0.0.1:%1").arg(TcpPrinterSink::closedPort()));
    EXPECT_EQ(failureOf(kLabel, QStringLiteral("LPT2")), message);

    // Switched off after the first few bytes of a label: the job did not go out.
    TcpPrinterSink dropping(1000);
    map(QStringLiteral("LPT2"), QStringLiteral("socket://127.0.0.1:%1").arg(dropping.port()));
    const QString big = QString(QStringLiteral("^XA^FO10,10^GFA,1,1,1,FF^FS")).repeated(200000) + QStringLiteral("^XZ");
    EXPECT_EQ(failureOf(big, QStringLiteral("LPT2")), message);
}

TEST_F(Transport, DeviceFilesAreAppendedToAndMustExist)
{
    const QString device = path(QStringLiteral("usblp0"));
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    map(QStringLiteral("LPT1"), device);

    EnviarImpressora(QStringLiteral("^XA^FD1^FS^XZ"), QStringLiteral("LPT1"));
    EnviarImpressora(QStringLiteral("^XA^FD2^FS^XZ"), QStringLiteral("PRN")); // PRN is LPT1 here
    EXPECT_EQ(readAll(device), QByteArray("^XA^FD1^FS^XZ\r\n^XA^FD2^FS^XZ\r\n"));

    // An unplugged printer: the device is gone, and no file is made in its place.
    map(QStringLiteral("COM2"), path(QStringLiteral("ttyUSB9")));
    EXPECT_EQ(failureOf(kLabel, QStringLiteral("COM2")),
              QStringLiteral("Problemas ao abrir conexão com a porta COM2 da impressora !"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ttyUSB9"))));

    // A device with nobody reading it (a pipe with no reader) fails at once instead of hanging.
    const QString fifo = path(QStringLiteral("lp-fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    map(QStringLiteral("COM3"), fifo);
    EXPECT_FALSE(failureOf(kLabel, QStringLiteral("COM3")).isEmpty());
}

// A serial printer whose port nobody set up: the tty is in its default (cooked) mode, which
// would send every line feed as CR LF. The label and a binary graphic arrive as they are.
TEST_F(Transport, TtyInItsDefaultModeGetsTheBytesAsTheyAre)
{
    Pty printer(Pty::Mode::Default);
    ASSERT_TRUE(printer.valid());
    ASSERT_TRUE(printer.processesOutput());
    map(QStringLiteral("COM2"), printer.path);

    const QString label = QStringLiteral("^XA\n^FO20,20^FDLinha 1\n\tLinha 2 ç^FS\r\n^XZ");
    EnviarImpressora(label, QStringLiteral("COM2"));
    const QByteArray expected = label.toUtf8() + "\r\n";
    EXPECT_EQ(printer.received(5000, expected.size()), expected);

    QByteArray graphic;
    for (int i = 0; i < 4 * 256; ++i)
        graphic += char(i % 256);
    WriteDeviceFile(printer.path, graphic, false);
    EXPECT_TRUE(printer.received(5000, graphic.size()) == graphic);
}

// A printer on a pipe that takes the first bytes of a label and goes away: the write fails with
// the printer message, the log keeps the reason, and the program, which left SIGPIPE alone,
// goes on.
TEST_F(Transport, PrinterThatGoesAwayMidLabelIsAFailureNotTheEndOfTheProgram)
{
    DefaultSigpipe defaultSigpipe;
    FifoPrinter printer(path(QStringLiteral("lp-fifo")), FifoPrinter::LeavesAfter, 16);
    map(QStringLiteral("COM3"), printer.path);
    const QString big = QStringLiteral("^XA^GFA,1,1,1,FF^FS").repeated(50000) + QStringLiteral("^XZ");

    AvisosGravados log("default");
    EXPECT_EQ(failureOf(big, QStringLiteral("COM3")),
              QStringLiteral("Problemas ao abrir conexão com a porta COM3 da impressora !"));
    EXPECT_TRUE(printer.gone());
    ASSERT_EQ(log.avisos.size(), 1);
    EXPECT_TRUE(log.avisos[0].contains(printer.path)) << log.avisos[0].toStdString();
    EXPECT_TRUE(log.avisos[0].contains(QString::fromLocal8Bit(std::strerror(EPIPE)))) << log.avisos[0].toStdString();
}

// Devices that stop taking data: a pipe whose printer reads nothing more, a serial line whose
// far end reads nothing. The label fails once nothing went out for the station's bound, and
// the reason says so.
TEST_F(Transport, DeviceThatStopsTakingDataFailsOnceNothingWentOutForTheBound)
{
    StationSettings::setValue(QStringLiteral("printers/wait_seconds"), 0.3);
    FifoPrinter fifo(path(QStringLiteral("lp-fifo")), FifoPrinter::Stalls);
    fifo.fillUp();
    Pty serial;
    ASSERT_TRUE(serial.valid());
    map(QStringLiteral("COM3"), fifo.path);
    map(QStringLiteral("COM4"), serial.path);
    const QString big = QStringLiteral("^XA^GFA,1,1,1,FF^FS").repeated(50000) + QStringLiteral("^XZ");

    for (const char* port : {"COM3", "COM4"}) {
        SCOPED_TRACE(port);
        AvisosGravados log("default");
        EXPECT_EQ(failureOf(big, QString::fromLatin1(port)),
                  QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(QLatin1String(port)));
        ASSERT_EQ(log.avisos.size(), 1);
        EXPECT_TRUE(log.avisos[0].contains(QStringLiteral("no progress for 0.3 s"))) << log.avisos[0].toStdString();
    }
}

// A printer that pauses longer than a moment and then goes on is waited for; one that does not
// go on is given up when the writing thread asks to stop, whatever the bound.
TEST_F(Transport, AStopRequestEndsTheWaitAndAPauseIsWaitedFor)
{
    StationSettings::setValue(QStringLiteral("printers/wait_seconds"), 3600);
    FifoPrinter printer(path(QStringLiteral("lp-fifo")), FifoPrinter::Stalls);
    printer.fillUp();
    map(QStringLiteral("COM3"), printer.path);

    // Pauses, and takes data again once the writer counts as waiting.
    {
        QStringList waits;
        const PrinterWaitScope scope([] { return false; },
                                     [&](bool waiting) {
                                         waits << (waiting ? QStringLiteral("waiting") : QStringLiteral("going on"));
                                         if (waiting)
                                             printer.resume();
                                     });
        EnviarImpressora(kLabel, QStringLiteral("COM3"));
        EXPECT_EQ(waits, (QStringList{QStringLiteral("waiting"), QStringLiteral("going on")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return printer.received() == kLabel.toUtf8() + "\r\n"; }, 5000));
    }

    // Stalls for good: the stop request asked once the writer waits ends the write.
    FifoPrinter stalled(path(QStringLiteral("lp-fifo-2")), FifoPrinter::Stalls);
    stalled.fillUp();
    map(QStringLiteral("COM4"), stalled.path);
    std::atomic<bool> stop{false};
    const PrinterWaitScope scope([&] { return stop.load(); }, [&](bool waiting) { stop = stop || waiting; });
    AvisosGravados log("default");
    EXPECT_EQ(failureOf(kLabel, QStringLiteral("COM4")),
              QStringLiteral("Problemas ao abrir conexão com a porta COM4 da impressora !"));
    ASSERT_EQ(log.avisos.size(), 1);
    EXPECT_TRUE(log.avisos[0].contains(QStringLiteral("stopped while waiting for the printer")))
        << log.avisos[0].toStdString();
}

// A parallel port whose printer is busy: its driver cannot wait, so every wait answers ready at
// once, and the write answers EAGAIN until the printer takes data again (for good, if it never
// does). The device file itself is a regular file, which polls ready as such a port does.
class BusyParallelPort {
public:
    explicit BusyParallelPort(std::optional<std::chrono::milliseconds> busyFor)
    {
        const auto start = std::chrono::steady_clock::now();
        SetDeviceWrite([=](int fd, const char* data, size_t size) -> ssize_t {
            if (!busyFor || std::chrono::steady_clock::now() - start < *busyFor) {
                errno = EAGAIN;
                return -1;
            }
            return ::write(fd, data, size);
        });
    }
    ~BusyParallelPort() { SetDeviceWrite({}); }
    BusyParallelPort(const BusyParallelPort&) = delete;
    BusyParallelPort& operator=(const BusyParallelPort&) = delete;
};

double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The station waits for a busy parallel printer within the same bound as for any other, and the
// wait leaves the processor to the rest of the station: the writing thread's processor time over
// the stall stays a small part of its length.
TEST_F(Transport, BusyParallelPortIsWaitedForWithoutKeepingACoreBusy)
{
    struct Case {
        const char* name;
        std::optional<std::chrono::milliseconds> busyFor;
        double waitSeconds;
        const char* failure; // empty: the label goes out
    };
    const Case cases[] = {
        {"takes_the_label_after_two_seconds", std::chrono::milliseconds(2000), 10, ""},
        {"never_takes_data", std::nullopt, 1.5, "no progress for 1.5 s"},
    };
    const QString device = path(QStringLiteral("lp0"));
    map(QStringLiteral("LPT1"), device);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.close();
        StationSettings::setValue(QStringLiteral("printers/wait_seconds"), c.waitSeconds);
        BusyParallelPort port(c.busyFor);
        AvisosGravados log("default");

        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        const QString failure = failureOf(kLabel, QStringLiteral("LPT1"));
        const double cpu = threadCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::cout << c.name << ": " << wall << " s waited, " << cpu * 1000 << " ms of processor time\n";

        if (*c.failure) {
            EXPECT_EQ(failure, QStringLiteral("Problemas ao abrir conexão com a porta LPT1 da impressora !"));
            ASSERT_EQ(log.avisos.size(), 1);
            EXPECT_TRUE(log.avisos[0].contains(QLatin1String(c.failure))) << log.avisos[0].toStdString();
            EXPECT_EQ(readAll(device), QByteArray());
        } else {
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(readAll(device), kLabel.toUtf8() + "\r\n");
        }
        EXPECT_GE(wall, 1.4);
        EXPECT_LT(cpu, 0.1 * wall);
    }
}

TEST_F(Transport, FileNamesAreWrittenAnewOnlyInsideThePrintFolder)
{
    // Without a print folder no file name is accepted.
    EXPECT_FALSE(failureOf(kLabel, QStringLiteral("tsprn")).isEmpty());

    StationSettings::setValue(QStringLiteral("printers/folder"), folder_);
    EnviarImpressora(QStringLiteral("first label, longer"), QStringLiteral("tsprn"));
    EnviarImpressora(QStringLiteral("second"), QStringLiteral("tsprn"));
    EXPECT_EQ(readAll(folder_ + QStringLiteral("/tsprn")), QByteArray("second\r\n"));

    // A link inside the folder that leads out of it is not followed.
    const QString outside = path(QStringLiteral("outside.txt"));
    QFile o(outside);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("keep");
    o.close();
    ASSERT_TRUE(QFile::link(outside, folder_ + QStringLiteral("/link")));
    EXPECT_FALSE(failureOf(kLabel, QStringLiteral("link")).isEmpty());
    EXPECT_EQ(readAll(outside), QByteArray("keep"));
}

TEST_F(Transport, PortNamesResolveThroughTheStationSettings)
{
    StationSettings::setValue(QStringLiteral("printers/folder"), folder_);
    map(QStringLiteral("LPT1"), QStringLiteral("/dev/usb/lp0"));
    map(QStringLiteral("LPT2"), QStringLiteral("socket://printer-7.local"));
    map(QStringLiteral("LPT3"), QStringLiteral("socket://[::1]:6101"));
    map(QStringLiteral("LPT4"), QStringLiteral("usb/lp3"));
    StationSettings::setValue(QStringLiteral("ports/COM4"), QStringLiteral("/dev/serial/by-id/usb-label"));

    struct Case {
        const char* port;
        PrinterPortTarget::Kind kind;
        QString where; // path, or host:port
    };
    const Case cases[] = {
        {"TSPRN", PrinterPortTarget::CurrentPrinter, {}},
        {"lpt1", PrinterPortTarget::Device, QStringLiteral("/dev/usb/lp0")},
        {"PRN", PrinterPortTarget::Device, QStringLiteral("/dev/usb/lp0")},
        {"LPT2", PrinterPortTarget::Network, QStringLiteral("printer-7.local:9100")},
        {"LPT3", PrinterPortTarget::Network, QStringLiteral("::1:6101")},
        {"\\\\.\\COM2", PrinterPortTarget::Device, QStringLiteral("/dev/ttyS1")},
        {"COM4", PrinterPortTarget::Device, QStringLiteral("/dev/serial/by-id/usb-label")},
        {"tsprn", PrinterPortTarget::File, folder_ + QStringLiteral("/tsprn")},
        {"sub/../label.zpl", PrinterPortTarget::File, folder_ + QStringLiteral("/label.zpl")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const PrinterPortTarget t = ResolvePrinterPort(QString::fromLatin1(c.port));
        EXPECT_EQ(t.kind, c.kind);
        if (c.kind == PrinterPortTarget::Network)
            EXPECT_EQ(QStringLiteral("%1:%2").arg(t.host).arg(t.port), c.where);
        else
            EXPECT_EQ(t.path, c.where);
    }

    const char* refused[] = {"", "LPT4", "../outside.zpl", "/etc/passwd", "\\\\server\\zebra/../../x"};
    for (const char* port : refused) {
        SCOPED_TRACE(port);
        EXPECT_THROW(ResolvePrinterPort(QString::fromLatin1(port)), PrinterError);
    }
}

TEST(PortVocabulary, SpoolerPortsAndBlankTexts)
{
    FakePrinterPorts printers;

    // Blank texts send nothing at all, not even a line break.
    EnviarImpressora(QString(), QStringLiteral("LPT1"));
    EnviarImpressora(QStringLiteral(" \r\n\t"), QStringLiteral("GENERIC"));
    EXPECT_TRUE(printers.written.isEmpty());
    EXPECT_TRUE(printers.spooled.isEmpty());

    // GENERIC in any case is a raw spooler job of the text as it is; other names are ports.
    EnviarImpressora(kLabel, QStringLiteral("generic"));
    EnviarImpressora(kLabel, QStringLiteral("tsprn"));
    ASSERT_EQ(printers.spooled.size(), 1);
    EXPECT_EQ(printers.spooled[0].first, QStringLiteral("Generic"));
    EXPECT_EQ(printers.spooled[0].second, kLabel.toUtf8());
    ASSERT_EQ(printers.written.size(), 1);
    EXPECT_EQ(printers.written[0].first, QStringLiteral("tsprn"));

    // A spooler job that could not be queued is a failure the caller sees.
    printers.spoolWorks = false;
    EXPECT_EQ(failureOf(kLabel, QStringLiteral("Generic")),
              QStringLiteral("Problemas ao abrir conexão com a porta Generic da impressora !"));
    EXPECT_FALSE(ImprimirSpoolRaw(QStringLiteral("Generic"), kLabel));
}

} // namespace
