#include "devices/PrinterTransport.h"

#include "devices/CaminhoPorta.h"
#include "frame/EsperaBanco.h"
#include "frame/StationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#ifdef PLANT_HAVE_CUPS
#include <cups/cups.h>
#endif

PrinterError::PrinterError(const QString& text, Stage stage, bool closeFailed)
    : std::runtime_error(text.toStdString())
    , text_(text)
    , stage_(stage)
    , closeFailed_(closeFailed)
{
}

namespace {

const char* const kJobTitle = "Spooler Document Name";
constexpr quint16 kRawPrintPort = 9100;
// How long a printer may take nothing before the station counts it as waiting for the printer
// (and a stop request may end the write); shorter pauses are a printer's ordinary pace.
constexpr int kWaitingAfterMs = 500;
// The longest sleep between two looks at a stop request.
constexpr int kStopLookMs = 100;
// A device that says it is ready and still refuses the bytes (a parallel port whose printer is
// busy: its driver cannot wait, so every wait answers at once) is asked again after a pause that
// grows from the first to the longest, instead of at once, which would keep a core busy for as
// long as the printer is.
constexpr int kFirstRetryMs = 2;
constexpr int kLongestRetryMs = 50;

thread_local PrinterWaitScope* currentWaitScope = nullptr;

QString systemError(const QString& what, int err)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

// Closes a descriptor when the scope ends, whatever way it ends.
class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int take()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and reports the close's own error (lost writes on some devices show only here).
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int fd_;
};

bool isDeviceName(const QString& normalized)
{
    static const QRegularExpression re(QStringLiteral("^(PRN|LPT[1-9][0-9]*|COM[1-9][0-9]*)$"));
    return re.match(normalized).hasMatch();
}

// The station's printer mapping first; else the port's device as the serial ports see it, so
// that one name means one device on the station.
QString deviceMapping(const QString& normalized)
{
    const QString own = StationSettings::text(QStringLiteral("printers/") + normalized).trimmed();
    if (!own.isEmpty())
        return own;
    if (normalized == QLatin1String("PRN"))
        return deviceMapping(QStringLiteral("LPT1"));
    return CaminhoDispositivoPorta(normalized);
}

PrinterPortTarget resolveFileName(const QString& name)
{
    const QString folder = StationSettings::text(QStringLiteral("printers/folder")).trimmed();
    if (folder.isEmpty())
        throw PrinterError(QStringLiteral("no print folder is configured for the file \"%1\"").arg(name));
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        throw PrinterError(QStringLiteral("the print folder \"%1\" does not exist").arg(folder));
    const QFileInfo wanted(QDir::cleanPath(QDir(root).absoluteFilePath(name)));
    const QString parent = QFileInfo(wanted.absolutePath()).canonicalFilePath();
    const QString fileName = wanted.fileName();
    const bool inside = parent == root || parent.startsWith(root + QLatin1Char('/'));
    if (parent.isEmpty() || !inside || fileName.isEmpty() || fileName == QLatin1String(".."))
        throw PrinterError(QStringLiteral("\"%1\" is outside the print folder \"%2\"").arg(name, root));
    PrinterPortTarget t;
    t.kind = PrinterPortTarget::File;
    t.path = parent + QLatin1Char('/') + fileName;
    return t;
}

// One notion of a printer that takes no data, for every road: the write fails once the printer
// has taken nothing for the bound, or, once it has taken nothing for a moment, on the thread's
// stop request. Meanwhile the thread's scope (or the wait cursor) shows the wait.
class ProgressWait {
public:
    using Clock = std::chrono::steady_clock;

    ProgressWait(QString where, int boundMs)
        : where_(std::move(where))
        , boundMs_(std::max(boundMs, 0))
        , last_(Clock::now())
    {
    }
    ~ProgressWait() { announce(false); }
    ProgressWait(const ProgressWait&) = delete;
    ProgressWait& operator=(const ProgressWait&) = delete;

    // The printer took data: the bound starts again.
    void progressed()
    {
        last_ = Clock::now();
        readyWithoutProgress_ = false;
        retryMs_ = kFirstRetryMs;
        announce(false);
    }

    // Why the write must give up now, if it must.
    std::optional<QString> overdue()
    {
        const qint64 idle = idleMs();
        if (idle >= boundMs_)
            return QStringLiteral("%1: no progress for %2 s").arg(where_, QString::number(boundMs_ / 1000.0));
        if (idle >= kWaitingAfterMs) {
            announce(true);
            const PrinterWaitScope* scope = PrinterWaitScope::current();
            if (scope && scope->stopRequested())
                return QStringLiteral("%1: stopped while waiting for the printer").arg(where_);
        }
        return std::nullopt;
    }

    // Waits for `events` on fd (ready, or an error the next call reports); the reason when the
    // write must give up instead.
    std::optional<QString> waitFor(int fd, short events)
    {
        if (readyWithoutProgress_) {
            if (auto reason = overdue())
                return reason;
            ::poll(nullptr, 0,
                   int(std::clamp<qint64>(std::min<qint64>(retryMs_, boundMs_ - idleMs()), 1, kStopLookMs)));
            retryMs_ = std::min(retryMs_ * 2, kLongestRetryMs);
        }
        for (;;) {
            if (auto reason = overdue())
                return reason;
            const qint64 idle = idleMs();
            qint64 slice = boundMs_ - idle;
            if (idle < kWaitingAfterMs)
                slice = std::min<qint64>(slice, kWaitingAfterMs - idle);
            slice = std::clamp<qint64>(slice, 1, kStopLookMs);
            pollfd p{fd, events, 0};
            const int r = ::poll(&p, 1, int(slice));
            if (r > 0) {
                readyWithoutProgress_ = true;
                return std::nullopt;
            }
            if (r < 0 && errno != EINTR)
                return systemError(where_ + QStringLiteral(" (poll)"), errno);
        }
    }

    // Waits until `pending()` (what the driver still holds for the printer) is 0, each change
    // counting as progress; `between` runs between two looks and waits a little.
    std::optional<QString> untilDrained(const std::function<int()>& pending, const std::function<void()>& between)
    {
        int lastPending = -1;
        for (;;) {
            const int n = pending();
            if (n <= 0)
                return std::nullopt;
            if (n != lastPending) {
                lastPending = n;
                progressed();
            } else if (auto reason = overdue()) {
                return QStringLiteral("%1 (%2 bytes not taken)").arg(*reason).arg(n);
            }
            between();
        }
    }

private:
    qint64 idleMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_).count();
    }
    void announce(bool waiting)
    {
        if (waiting == announced_)
            return;
        announced_ = waiting;
        try {
            if (const PrinterWaitScope* scope = PrinterWaitScope::current())
                scope->setWaiting(waiting);
            else
                IndicaEsperaBanco(waiting);
        } catch (...) {
            // Showing the wait must never change how the write ends.
        }
    }

    QString where_;
    int boundMs_;
    Clock::time_point last_;
    bool announced_ = false;
    // The last wait said ready and no byte has gone out since.
    bool readyWithoutProgress_ = false;
    int retryMs_ = kFirstRetryMs;
};

// SIGPIPE blocked for the calling thread while it writes, and one raised by its writes taken
// back, so that a printer, pipe or socket that goes away is an error of the write and never
// the end of the process, whatever the program does with the signal.
class NoSigpipe {
public:
    NoSigpipe()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~NoSigpipe()
    {
        if (!alreadyPending_) {
            sigset_t pending;
            sigemptyset(&pending);
            ::sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec now{0, 0};
                while (::sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
                }
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    NoSigpipe(const NoSigpipe&) = delete;
    NoSigpipe& operator=(const NoSigpipe&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool alreadyPending_ = false;
};

// A serial printer takes the label's bytes as they are: no line-feed translation, no tab
// expansion, no stripping to seven bits, no echo. 8 data bits, no parity, one stop bit; the
// speed and the handshake (RTS/CTS, XON/XOFF) stay as the system set them for the line.
void makeRaw(int fd, const QString& path)
{
    termios t{};
    if (::tcgetattr(fd, &t) < 0)
        throw PrinterError(systemError(path, errno));
    const tcflag_t hardware = t.c_cflag & CRTSCTS;
    const tcflag_t software = t.c_iflag & (IXON | IXOFF);
    ::cfmakeraw(&t);
    t.c_cflag &= ~(CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD | hardware;
    t.c_iflag |= software;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) < 0)
        throw PrinterError(systemError(path, errno));
}

// Waits for `events` on fd; false on timeout.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r >= 0)
            return r > 0;
        if (errno != EINTR)
            throw PrinterError(systemError(QStringLiteral("poll"), errno));
    }
}

int socketError(int fd)
{
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0)
        return errno;
    return err;
}

int connectTo(const QString& host, quint16 port, int timeoutMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    const int rc = ::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found);
    if (rc != 0)
        throw PrinterError(QStringLiteral("%1: %2").arg(host, QString::fromLocal8Bit(::gai_strerror(rc))));
    int lastError = ECONNREFUSED;
    int result = -1;
    for (addrinfo* a = found; a && result < 0; a = a->ai_next) {
        Fd fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (fd.get() < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) < 0) {
            if (errno != EINPROGRESS) {
                lastError = errno;
                continue;
            }
            if (!waitFor(fd.get(), POLLOUT, timeoutMs)) {
                lastError = ETIMEDOUT;
                continue;
            }
            const int err = socketError(fd.get());
            if (err != 0) {
                lastError = err;
                continue;
            }
        }
        result = fd.take();
    }
    ::freeaddrinfo(found);
    if (result < 0)
        throw PrinterError(systemError(QStringLiteral("connect %1:%2").arg(host).arg(port), lastError));
    return result;
}

#ifdef PLANT_HAVE_CUPS
QStringList cupsDestinationNames()
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        if (!names.contains(name))
            names << name;
    }
    cupsFreeDests(n, dests);
    return names;
}

QString cupsDefaultDestination()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return QString();
    const QString name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return name;
}
#else
QStringList cupsDestinationNames()
{
    return {};
}
QString cupsDefaultDestination()
{
    return QString();
}
#endif

DeviceWrite deviceWrite; // empty: the system's write

ssize_t writeToDevice(int fd, const char* data, size_t size)
{
    return deviceWrite ? deviceWrite(fd, data, size) : ::write(fd, data, size);
}

QMutex currentPrinterMutex;
QString currentPrinter; // guarded by currentPrinterMutex

class SystemPrinterPorts final : public PrinterPorts {
public:
    bool spoolRaw(const QString& impressora, const QByteArray& dados, PrinterError::Stage* failedAt) override
    {
        if (failedAt)
            *failedAt = PrinterError::Open;
        try {
            QString destination;
            {
                const QString wanted = impressora.toUpper();
                QMutexLocker lock(&currentPrinterMutex);
                if (!wanted.isEmpty()) {
                    for (const QString& name : cupsDestinationNames())
                        if (name.toUpper().contains(wanted)) {
                            currentPrinter = name;
                            break;
                        }
                }
                destination = currentPrinter;
            }
            if (destination.isEmpty())
                destination = cupsDefaultDestination();
            if (destination.isEmpty())
                return false;
            SendCupsRawJob(destination, dados, QString::fromLatin1(kJobTitle));
            return true;
        } catch (const PrinterError& e) {
            if (failedAt)
                *failedAt = e.stage();
            return false;
        } catch (const std::exception&) {
            return false;
        }
    }

    void writePort(const QString& porta, const QByteArray& dados) override
    {
        const PrinterPortTarget t = ResolvePrinterPort(porta);
        switch (t.kind) {
        case PrinterPortTarget::CurrentPrinter: {
            const QString destination = CurrentPrinterName();
            if (destination.isEmpty())
                throw PrinterError(QStringLiteral("no current printer"));
            SendCupsRawJob(destination, dados, QString::fromLatin1(kJobTitle));
            break;
        }
        case PrinterPortTarget::Device: WriteDeviceFile(t.path, dados, false); break;
        case PrinterPortTarget::File: WriteDeviceFile(t.path, dados, true); break;
        case PrinterPortTarget::Network: SendNetworkRaw(t.host, t.port, dados, PrinterProgressTimeoutMs()); break;
        }
    }
};

SystemPrinterPorts systemPorts;
PrinterPorts* activePorts = nullptr;

} // namespace

PrinterPortTarget ResolvePrinterPort(const QString& porta)
{
    const QString name = porta.trimmed();
    if (name.isEmpty())
        throw PrinterError(QStringLiteral("no port name"));
    PrinterPortTarget t;
    if (name == QLatin1String("TSPRN")) {
        t.kind = PrinterPortTarget::CurrentPrinter;
        return t;
    }
    const QString upper = NomePortaNormalizado(name);
    if (!isDeviceName(upper))
        return resolveFileName(name);

    const QString mapping = deviceMapping(upper);
    if (mapping.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive)) {
        const QUrl url(mapping);
        if (!url.isValid() || url.host().isEmpty())
            throw PrinterError(QStringLiteral("bad network printer address \"%1\" for %2").arg(mapping, upper));
        t.kind = PrinterPortTarget::Network;
        t.host = url.host();
        t.port = quint16(url.port(kRawPrintPort));
        return t;
    }
    if (mapping.isEmpty() || !QDir::isAbsolutePath(mapping))
        throw PrinterError(QStringLiteral("the station maps %1 to no device (\"%2\")").arg(upper, mapping));
    t.kind = PrinterPortTarget::Device;
    t.path = mapping;
    return t;
}

int PrinterProgressTimeoutMs()
{
    const double seconds = StationSettings::number(QStringLiteral("printers/wait_seconds"));
    return int(std::min(seconds, 86400.0) * 1000);
}

PrinterWaitScope::PrinterWaitScope(std::function<bool()> stop, std::function<void(bool)> waiting)
    : stop_(std::move(stop))
    , waiting_(std::move(waiting))
    , previous_(currentWaitScope)
{
    currentWaitScope = this;
}

PrinterWaitScope::~PrinterWaitScope()
{
    currentWaitScope = previous_;
}

PrinterWaitScope* PrinterWaitScope::current()
{
    return currentWaitScope;
}

PrinterPorts& Printers()
{
    return activePorts ? *activePorts : systemPorts;
}

void SetPrinters(PrinterPorts* ports)
{
    activePorts = ports;
}

void SetDeviceWrite(DeviceWrite write)
{
    deviceWrite = std::move(write);
}

QString CurrentPrinterName()
{
    {
        QMutexLocker lock(&currentPrinterMutex);
        if (!currentPrinter.isEmpty())
            return currentPrinter;
    }
    return cupsDefaultDestination();
}

void SendCupsRawJob(const QString& destination, const QByteArray& data, const QString& title)
{
#ifdef PLANT_HAVE_CUPS
    const QByteArray dest = destination.toUtf8();
    const QByteArray name = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest.constData(), name.constData(), 0, nullptr);
    if (job == 0)
        throw PrinterError(QStringLiteral("%1: %2").arg(destination, QString::fromUtf8(cupsLastErrorString())));
    auto fail = [&](const QString& step, PrinterError::Stage stage, bool closeFailed = false) {
        const QString reason = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.constData(), job, 0);
        throw PrinterError(QStringLiteral("%1 %2: %3").arg(destination, step, reason), stage, closeFailed);
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest.constData(), job, name.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE)
        fail(QStringLiteral("start"), PrinterError::Open);
    if (!data.isEmpty()
        && cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
        const bool closeFailed = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.constData()) != IPP_STATUS_OK;
        fail(QStringLiteral("write"), PrinterError::Write, closeFailed);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.constData()) != IPP_STATUS_OK)
        fail(QStringLiteral("finish"), PrinterError::Close);
#else
    Q_UNUSED(data);
    Q_UNUSED(title);
    throw PrinterError(QStringLiteral("%1: this build has no spooler support").arg(destination));
#endif
}

void WriteDeviceFile(const QString& path, const QByteArray& data, bool newFile, int progressTimeoutMs)
{
    // Opening without blocking: a pipe or device with nobody behind it fails at once instead
    // of hanging the label worker. The descriptor stays non-blocking, so that a device that
    // stops taking data is waited for only within the bound.
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    flags |= newFile ? (O_CREAT | O_TRUNC | O_NOFOLLOW) : O_APPEND;
    const QByteArray native = QFile::encodeName(path);
    Fd fd(::open(native.constData(), flags, 0666));
    if (fd.get() < 0)
        throw PrinterError(systemError(path, errno));
    const bool tty = ::isatty(fd.get()) == 1;
    if (tty)
        makeRaw(fd.get(), path);

    ProgressWait wait(path, progressTimeoutMs < 0 ? PrinterProgressTimeoutMs() : progressTimeoutMs);
    // A failed write still closes the device, and says whether that failed too. A serial line
    // drops what it still holds first, or closing would wait for it without a bound.
    auto writeFailed = [&fd, tty](const QString& text) {
        if (tty)
            ::tcflush(fd.get(), TCOFLUSH);
        throw PrinterError(text, PrinterError::Write, fd.release() < 0);
    };
    NoSigpipe noSigpipe;
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = writeToDevice(fd.get(), data.constData() + done, size_t(data.size() - done));
        if (n > 0) {
            done += n;
            wait.progressed();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (auto reason = wait.waitFor(fd.get(), POLLOUT))
                writeFailed(*reason);
            continue;
        }
        writeFailed(n < 0 ? systemError(path, errno) : QStringLiteral("%1: the device took no data").arg(path));
    }
    if (tty) {
        auto pending = [&]() {
            int n = 0;
            return ::ioctl(fd.get(), TIOCOUTQ, &n) < 0 ? 0 : n;
        };
        if (auto reason = wait.untilDrained(pending, [] { ::poll(nullptr, 0, 10); }))
            writeFailed(*reason);
    }
    if (fd.release() < 0)
        throw PrinterError(systemError(path, errno), PrinterError::Close);
}

void SendNetworkRaw(const QString& host, quint16 port, const QByteArray& data, int timeoutMs)
{
    const QString where = QStringLiteral("%1:%2").arg(host).arg(port);
    Fd fd(connectTo(host, port, timeoutMs));
    auto writeFailed = [&fd](const QString& text) { throw PrinterError(text, PrinterError::Write, fd.release() < 0); };

    ProgressWait wait(where, timeoutMs);
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd.get(), data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n >= 0) {
            done += n;
            wait.progressed();
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            writeFailed(systemError(where, errno));
        if (auto reason = wait.waitFor(fd.get(), POLLOUT))
            writeFailed(*reason);
    }
    ::shutdown(fd.get(), SHUT_WR);

    // The kernel has the bytes; wait until the printer has acknowledged them all, so that a
    // printer that drops the connection mid-label is reported instead of counted as printed.
    // Anything the printer sends back (status) is read and dropped.
    bool peerClosed = false;
    char sink[512];
    auto unacknowledged = [&]() {
        const int err = socketError(fd.get());
        if (err != 0)
            writeFailed(systemError(where, err));
        int pending = 0;
        if (::ioctl(fd.get(), SIOCOUTQ, &pending) < 0)
            writeFailed(systemError(where, errno));
        return pending;
    };
    auto readStatus = [&]() {
        if (peerClosed) {
            ::poll(nullptr, 0, 10);
            return;
        }
        if (waitFor(fd.get(), POLLIN, 10)) {
            const ssize_t n = ::recv(fd.get(), sink, sizeof sink, 0);
            if (n == 0)
                peerClosed = true;
            else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                writeFailed(systemError(where, errno));
        }
    };
    if (auto reason = wait.untilDrained(unacknowledged, readStatus))
        writeFailed(*reason);
    if (fd.release() < 0)
        throw PrinterError(systemError(where, errno), PrinterError::Close);
}
