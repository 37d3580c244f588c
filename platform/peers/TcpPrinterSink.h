#pragma once

// A label printer's raw TCP port on loopback, for runs without the printer: every connection is
// one job, recorded with the moment its last byte arrived. Tests print into it, and the soak run
// gives each station one and reads the labels back from it.

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TcpPrinterSink {
public:
    struct Job {
        QByteArray bytes;
        // When the last byte arrived (the connection's start when none did).
        std::chrono::steady_clock::time_point lastByte;
    };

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
    // Every job whose connection has ended so far, with its time.
    std::vector<Job> jobs() const;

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
    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Job> jobs_;
};
