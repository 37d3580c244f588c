#pragma once

// Peers that stand in for label printers: the loopback TCP listener that records each job (a
// network printer's raw port, or the far end of a CUPS socket queue), a printer on a named pipe
// (a device file), and a fake transport that records what would be printed.

#include "devices/PrinterTransport.h"
#include "platform/peers/TcpPrinterSink.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

// Records every text that would go to a printer; a port listed in `failing` fails.
class FakePrinterPorts : public PrinterPorts {
public:
    FakePrinterPorts();
    ~FakePrinterPorts() override;

    bool spoolRaw(const QString& impressora, const QByteArray& dados, PrinterError::Stage* failedAt) override;
    void writePort(const QString& porta, const QByteArray& dados) override;

    bool spoolWorks = true;
    QStringList failing;
    PrinterError::Stage failStage = PrinterError::Open; // where a failing port or spool job fails
    bool failClose = false;                             // a failed write's close fails too
    QList<QPair<QString, QByteArray>> spooled;
    QList<QPair<QString, QByteArray>> written;
};

// A label printer behind a device file, played by a named pipe whose reading end the peer
// holds: it takes everything, goes away (closes) after the first few bytes of a label, or
// stops taking data. A pipe takes a label whole into its buffer while it is not full, so
// `fillUp` first leaves no room, as a printer whose buffer is full.
class FifoPrinter {
public:
    enum Behaviour { TakesAll, LeavesAfter, Stalls };
    // Makes the pipe at `path` and opens its reading end. `leaveAfter`: bytes read before it
    // goes away (LeavesAfter).
    FifoPrinter(const QString& path, Behaviour behaviour, qsizetype leaveAfter = 16);
    ~FifoPrinter();
    FifoPrinter(const FifoPrinter&) = delete;
    FifoPrinter& operator=(const FifoPrinter&) = delete;

    // Fills the pipe's buffer (the bytes are dropped again when reading resumes).
    void fillUp();
    // A stalled printer takes data again, everything from here on.
    void resume() { behaviour_ = TakesAll; }
    // What it took, without the filling.
    QByteArray received() const;
    bool gone() const { return gone_; }

    const QString path;

private:
    void run();

    std::atomic<Behaviour> behaviour_;
    const qsizetype leaveAfter_;
    int fd_ = -1;
    qsizetype filling_ = 0; // bytes of filling still in the pipe
    std::atomic<bool> gone_{false};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QByteArray received_;
    std::thread thread_;
};
