/*
 * Plays the printer side for tests in two ways. FakePrinterPorts registers itself as the printer
 * service and keeps jobs in memory, failing on request. FifoPrinter makes a named pipe and reads
 * it on its own thread, which can stall or leave partway; the mutex guards the received bytes and
 * the filler count.
 */
#include "support/PrinterPeers.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

FakePrinterPorts::FakePrinterPorts()
{
    SetPrinters(this);
}

FakePrinterPorts::~FakePrinterPorts()
{
    SetPrinters(nullptr);
}

bool FakePrinterPorts::spoolRaw(const QString& impressora, const QByteArray& dados, PrinterError::Stage* failedAt)
{
    // The job is recorded even when the spooler is set to fail, whereas writePort() throws before
    // recording.
    spooled << qMakePair(impressora, dados);
    if (!spoolWorks && failedAt)
        *failedAt = failStage;
    return spoolWorks;
}

void FakePrinterPorts::writePort(const QString& porta, const QByteArray& dados)
{
    if (failing.contains(porta))
        throw PrinterError(QStringLiteral("port down"), failStage, failClose);
    written << qMakePair(porta, dados);
}

FifoPrinter::FifoPrinter(const QString& path_, Behaviour behaviour, qsizetype leaveAfter)
    : path(path_)
    , behaviour_(behaviour)
    , leaveAfter_(leaveAfter)
{
    const QByteArray native = QFile::encodeName(path);
    // Opening the read end non-blocking returns at once instead of waiting for a writer.
    if (::mkfifo(native.constData(), 0600) == 0)
        fd_ = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_ = std::thread([this] { run(); });
}

FifoPrinter::~FifoPrinter()
{
    // The thread must end before the descriptor is closed, because run() still uses it.
    stop_ = true;
    thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

void FifoPrinter::fillUp()
{
    const int w = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (w < 0)
        return;
    const QByteArray chunk(4096, '#');
    ssize_t n = 0;
    // Holding the lock keeps run() from draining the pipe, so the loop ends when a write finds it
    // full. Call this before the real data is written, since run() discards the first filling_
    // bytes.
    std::lock_guard<std::mutex> lock(mutex_);
    while ((n = ::write(w, chunk.constData(), size_t(chunk.size()))) > 0)
        filling_ += n;
    ::close(w);
}

QByteArray FifoPrinter::received() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy of its own: nothing shared with the peer's thread, which goes on appending.
    return QByteArray(received_.constData(), received_.size());
}

void FifoPrinter::run()
{
    char buf[65536];
    while (!stop_) {
        const Behaviour b = behaviour_;
        if (fd_ < 0 || gone_ || b == Stalls) {
            ::poll(nullptr, 0, 10);
            continue;
        }
        pollfd p{fd_, POLLIN, 0};
        // The short timeout lets the loop notice stop_ and a changed behaviour.
        if (::poll(&p, 1, 10) <= 0)
            continue;
        ssize_t n = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            size_t want = sizeof buf;
            // Reads no further than the limit: with leaveAfter_ 10 and 4 bytes received, it asks
            // for 6.
            if (b == LeavesAfter && filling_ == 0)
                want = size_t(std::max<qsizetype>(leaveAfter_ - received_.size(), 0));
            n = want > 0 ? ::read(fd_, buf, want) : 0;
            if (n > 0) {
                // Filler comes out first: with 100 filler bytes left and 150 read, only the last
                // 50 are kept.
                const qsizetype dropped = std::min<qsizetype>(filling_, n);
                filling_ -= dropped;
                received_.append(buf + dropped, n - dropped);
            }
            if (b == LeavesAfter && filling_ == 0 && received_.size() >= leaveAfter_) {
                // Gone before the writer can see the pipe closed.
                gone_ = true;
                ::close(fd_);
                fd_ = -1;
            }
        }
        if (n <= 0) // no writer at the moment
            ::poll(nullptr, 0, 5);
    }
}
