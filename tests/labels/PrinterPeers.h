#pragma once

// Peers that stand in for label printers: a loopback TCP listener that records each job
// (a network printer's raw port, or the far end of a CUPS socket queue), and a fake transport
// that records what would be printed.

#include "devices/PrinterTransport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class TcpPrinterSink {
public:
    // closeAfter >= 0: drop each connection once that many bytes arrived, like a printer
    // switched off mid-label.
    explicit TcpPrinterSink(qsizetype closeAfter = -1) : closeAfter_(closeAfter)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~TcpPrinterSink()
    {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    TcpPrinterSink(const TcpPrinterSink&) = delete;
    TcpPrinterSink& operator=(const TcpPrinterSink&) = delete;

    quint16 port() const { return port_; }

    // The jobs received once `count` connections have ended (fewer on timeout).
    std::vector<QByteArray> waitForJobs(size_t count, int timeoutMs = 20000)
    {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return jobs_.size() >= count; });
        return jobs_;
    }

    // A port on which nothing listens.
    static quint16 closedPort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    void run()
    {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            QByteArray job;
            char buf[4096];
            for (;;) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 50) <= 0) {
                    if (stop_)
                        break;
                    continue;
                }
                size_t want = sizeof buf;
                if (closeAfter_ >= 0)
                    want = std::min<size_t>(want, size_t(closeAfter_ - job.size()));
                const ssize_t n = want ? ::recv(c, buf, want, 0) : 0;
                if (n <= 0)
                    break;
                job.append(buf, n);
                if (closeAfter_ >= 0 && job.size() >= closeAfter_)
                    break;
            }
            ::close(c);
            std::lock_guard lock(mutex_);
            jobs_.push_back(job);
            done_.notify_all();
        }
    }

    qsizetype closeAfter_;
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
    FakePrinterPorts() { SetPrinters(this); }
    ~FakePrinterPorts() override { SetPrinters(nullptr); }

    bool spoolRaw(const QString& impressora, const QByteArray& dados) override
    {
        spooled << qMakePair(impressora, dados);
        return spoolWorks;
    }
    void writePort(const QString& porta, const QByteArray& dados) override
    {
        if (failing.contains(porta))
            throw PrinterError(QStringLiteral("port down"));
        written << qMakePair(porta, dados);
    }

    bool spoolWorks = true;
    QStringList failing;
    QList<QPair<QString, QByteArray>> spooled;
    QList<QPair<QString, QByteArray>> written;
};
