#pragma once

// Peers that stand in for label printers: a loopback TCP listener that records each job
// (a network printer's raw port, or the far end of a CUPS socket queue), and a fake transport
// that records what would be printed.

#include "devices/PrinterTransport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TcpPrinterSink {
public:
    // closeAfter >= 0: drop each connection once that many bytes arrived, like a printer
    // switched off mid-label.
    explicit TcpPrinterSink(qsizetype closeAfter = -1);
    ~TcpPrinterSink();
    TcpPrinterSink(const TcpPrinterSink&) = delete;
    TcpPrinterSink& operator=(const TcpPrinterSink&) = delete;

    quint16 port() const { return port_; }

    // From the `jobs`-th connection on the printer is off: it stops listening once it took that
    // many, and later labels find nobody at the port. Call before the first job.
    void switchOffAfter(size_t jobs) { offAfter_ = jobs; }

    // The jobs received once `count` connections have ended (fewer on timeout).
    std::vector<QByteArray> waitForJobs(size_t count, int timeoutMs = 20000);

    // A port on which nothing listens.
    static quint16 closedPort();

private:
    void run();

    qsizetype closeAfter_;
    std::atomic<size_t> offAfter_{0};
    int listen_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<QByteArray> jobs_;
};

// Records every text that would go to a printer; a port listed in `failing` fails.
class FakePrinterPorts : public PrinterPorts {
public:
    FakePrinterPorts();
    ~FakePrinterPorts() override;

    bool spoolRaw(const QString& impressora, const QByteArray& dados, PrinterError::Stage* failedAt) override;
    void writePort(const QString& porta, const QByteArray& dados) override;

    bool spoolWorks = true;
    QStringList failing;
    PrinterError::Stage failStage = PrinterError::Open;   // where a failing port or spool job fails
    bool failClose = false;                               // a failed write's close fails too
    QList<QPair<QString, QByteArray>> spooled;
    QList<QPair<QString, QByteArray>> written;
};
