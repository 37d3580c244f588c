#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

#include <sys/types.h>

// How bytes reach a label printer on this station: raw CUPS jobs, device files, a network
// printer's raw port, or a file under the station's print folder.
//
// Port names are the ones the screens offer. "TSPRN" (exactly) is the process's current
// printer. "PRN", "LPTn" and "COMn" (in any case, "\\.\" prefix allowed) are device names
// that the station maps in its settings (StationSettings) to a device file or to a network
// printer:
//
//   printers/LPT1 = /dev/usb/lp0                 (a device file; it must exist)
//   printers/LPT2 = socket://192.0.2.7:9100      (raw TCP, port 9100 when none is given)
//
// Without a printers/ entry a name means the device the serial ports give it (CaminhoPorta.h:
// the setting ports/NAME, else COMn -> /dev/ttyS(n-1), LPTn -> /dev/lp(n-1)); PRN means LPT1.
// Any other name is a file name: it is written (created anew) only when it lies inside the
// folder of the setting printers/folder (a relative name is taken inside it); without that
// setting such names are refused. A regular file as a mapped device is appended to, so that a
// capture file keeps every label. A device that is a tty (a serial printer) is put in raw mode
// first, so that the label's bytes reach the printer as they are.
//
// No printer holds a station forever: every road (device, network) gives up once the printer
// has taken no data for the station's bound (PrinterProgressTimeoutMs), and a write never ends
// the process with SIGPIPE, whatever the program's own handling of that signal.

// What failed: reaching the printer (resolving, opening, connecting), handing it the data, or
// closing the connection. A write failure still closes; `closeFailed` says that failed too.
class PrinterError : public std::runtime_error {
public:
    enum Stage { Open, Write, Close };
    explicit PrinterError(const QString& text, Stage stage = Open, bool closeFailed = false);
    const QString& text() const { return text_; }
    Stage stage() const { return stage_; }
    bool closeFailed() const { return closeFailed_; }

private:
    QString text_;
    Stage stage_;
    bool closeFailed_;
};

// Where a port name leads.
struct PrinterPortTarget {
    enum Kind { CurrentPrinter, Device, Network, File };
    Kind kind = Device;
    QString path;     // Device, File
    QString host;     // Network
    quint16 port = 0; // Network
};

// Resolves a port name other than the spooler's; throws PrinterError when the station has no
// usable target for it.
PrinterPortTarget ResolvePrinterPort(const QString& porta);

// The printer transport in use. Tests swap in a fake that records what would be printed.
class PrinterPorts {
public:
    virtual ~PrinterPorts() = default;
    // Makes the first spooler destination whose name contains `impressora` (without case) the
    // current printer, then sends `dados` to the current printer as one raw job. False when no
    // job could be queued; `failedAt` then tells whether the job could not be created (Open),
    // not be given its data (Write) or not be released for printing (Close).
    virtual bool spoolRaw(const QString& impressora, const QByteArray& dados, PrinterError::Stage* failedAt = nullptr)
        = 0;
    // Writes `dados` to a port name as ResolvePrinterPort maps it; throws PrinterError.
    virtual void writePort(const QString& porta, const QByteArray& dados) = 0;
};

// How long a printer may take no data before a write to it fails: the station setting
// printers/wait_seconds, 10 s by default. A printer that keeps taking data, however slowly, is
// waited for.
int PrinterProgressTimeoutMs();

// What the printer writes of one thread do while a printer takes no data. While a scope lives
// on a thread (the label worker's run), a write of that thread that has waited a moment for the
// printer tells `waiting` (true), and false again when the printer goes on or the write ends;
// and it gives up as soon as `stop` answers true, with the printer's failure. Without a scope, a
// write on the user-interface thread shows the station's wait cursor while it waits.
class PrinterWaitScope {
public:
    PrinterWaitScope(std::function<bool()> stop, std::function<void(bool)> waiting);
    ~PrinterWaitScope();
    PrinterWaitScope(const PrinterWaitScope&) = delete;
    PrinterWaitScope& operator=(const PrinterWaitScope&) = delete;

    static PrinterWaitScope* current();
    bool stopRequested() const { return stop_ && stop_(); }
    void setWaiting(bool waiting) const
    {
        if (waiting_)
            waiting_(waiting);
    }

private:
    std::function<bool()> stop_;
    std::function<void(bool)> waiting_;
    PrinterWaitScope* previous_;
};

// Never null: the system transport is installed until a test swaps it; nullptr restores it.
PrinterPorts& Printers();
void SetPrinters(PrinterPorts* ports);

// The call that hands a device file its bytes, ::write unless a test puts in its place a device
// that behaves as one the station cannot reach (a busy parallel port that is always ready to
// poll and still answers EAGAIN). Set it only while no label is written; an empty one restores
// the system's.
using DeviceWrite = std::function<ssize_t(int fd, const char* data, size_t size)>;
void SetDeviceWrite(DeviceWrite write);

// The process's current printer: the destination a raw spooler job last selected, else the
// spooler's default destination (empty when there is none). Report printing uses it too.
QString CurrentPrinterName();

// The transports themselves, used by the system transport and by tests with real peers.
// Each throws PrinterError with a technical reason.
// A raw job (no filters) on a spooler destination.
void SendCupsRawJob(const QString& destination, const QByteArray& data, const QString& title);
// `newFile`: create or truncate a regular file (no links followed); otherwise the path must
// exist (a device) and a regular file is appended to. Succeeds only when the device has taken
// every byte. `progressTimeoutMs` < 0 means the station's bound.
void WriteDeviceFile(const QString& path, const QByteArray& data, bool newFile, int progressTimeoutMs = -1);
// Succeeds only when the peer's TCP stack has acknowledged every byte. `timeoutMs` bounds the
// connection and each wait for progress.
void SendNetworkRaw(const QString& host, quint16 port, const QByteArray& data, int timeoutMs = 10000);
