/*
 * Plays a printer on a loopback port: one background thread accepts connections in turn, reads
 * each to its end and appends it to a job list. The mutex guards that list, and the condition
 * variable wakes a caller waiting for a number of jobs.
 */
#include "platform/peers/TcpPrinterSink.h"

#include <algorithm>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TcpPrinterSink::TcpPrinterSink(qsizetype closeAfter)
    : closeAfter_(closeAfter)
{
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one.
    a.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, when the socket listens and the members declared after thread_ already exist,
    // because run() uses them at once.
    thread_ = std::thread([this] { run(); });
}

TcpPrinterSink::~TcpPrinterSink()
{
    // run() looks at the flag after an idle wait of at most 50 ms. The socket is closed only after
    // the join, as run() uses listen_ and may have set it to -1.
    stop_ = true;
    thread_.join();
    if (listen_ >= 0)
        ::close(listen_);
}

std::vector<QByteArray> TcpPrinterSink::waitForJobs(size_t count, int timeoutMs)
{
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return jobs_.size() >= count; });
    std::vector<QByteArray> bytes;
    bytes.reserve(jobs_.size());
    for (const Job& j : jobs_)
        bytes.push_back(j.bytes);
    return bytes;
}

std::vector<TcpPrinterSink::Job> TcpPrinterSink::jobs() const
{
    std::lock_guard lock(mutex_);
    return jobs_;
}

quint16 TcpPrinterSink::closedPort()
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

void TcpPrinterSink::run()
{
    size_t aceitas = 0;
    while (!stop_) {
        // A printer switched off listens no more (poll ignores the descriptor -1 and only waits).
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            continue;
        // Counting starts at 1, so an offAfter_ of 0 never matches and the printer stays on.
        if (++aceitas == offAfter_) {
            ::close(listen_);
            listen_ = -1;
        }
        Job job;
        job.lastByte = std::chrono::steady_clock::now();
        char buf[4096];
        for (;;) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 50) <= 0) {
                if (stop_)
                    break;
                continue;
            }
            size_t want = sizeof buf;
            // Never reads past the limit: with closeAfter 10 and 7 bytes received, at most 3 more
            // are asked for. A limit of 0 reads nothing and drops the connection at once.
            if (closeAfter_ >= 0)
                want = std::min<size_t>(want, size_t(closeAfter_ - job.bytes.size()));
            const ssize_t n = want ? ::recv(c, buf, want, 0) : 0;
            if (n <= 0)
                break;
            job.bytes.append(buf, n);
            job.lastByte = std::chrono::steady_clock::now();
            if (closeAfter_ >= 0 && job.bytes.size() >= closeAfter_)
                break;
        }
        ::close(c);
        std::lock_guard lock(mutex_);
        // A connection that sent nothing is recorded too, as an empty job.
        jobs_.push_back(std::move(job));
        done_.notify_all();
    }
}
