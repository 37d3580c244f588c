#include "devices/PrinterTransport.h"

#include "devices/CaminhoPorta.h"
#include "frame/StationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
        case PrinterPortTarget::Network: SendNetworkRaw(t.host, t.port, dados); break;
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

PrinterPorts& Printers()
{
    return activePorts ? *activePorts : systemPorts;
}

void SetPrinters(PrinterPorts* ports)
{
    activePorts = ports;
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

void WriteDeviceFile(const QString& path, const QByteArray& data, bool newFile)
{
    // Opening without blocking: a pipe or device with nobody behind it fails at once instead
    // of hanging the label worker.
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    flags |= newFile ? (O_CREAT | O_TRUNC | O_NOFOLLOW) : O_APPEND;
    const QByteArray native = QFile::encodeName(path);
    Fd fd(::open(native.constData(), flags, 0666));
    if (fd.get() < 0)
        throw PrinterError(systemError(path, errno));
    const int fl = ::fcntl(fd.get(), F_GETFL);
    if (fl < 0 || ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK) < 0)
        throw PrinterError(systemError(path, errno));
    // A failed write still closes the device, and says whether that failed too.
    auto writeFailed = [&fd](const QString& text) { throw PrinterError(text, PrinterError::Write, fd.release() < 0); };
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd.get(), data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            writeFailed(systemError(path, errno));
        }
        if (n == 0)
            writeFailed(QStringLiteral("%1: the device took no data").arg(path));
        done += n;
    }
    if (fd.release() < 0)
        throw PrinterError(systemError(path, errno), PrinterError::Close);
}

void SendNetworkRaw(const QString& host, quint16 port, const QByteArray& data, int timeoutMs)
{
    const QString where = QStringLiteral("%1:%2").arg(host).arg(port);
    Fd fd(connectTo(host, port, timeoutMs));
    auto writeFailed = [&fd](const QString& text) { throw PrinterError(text, PrinterError::Write, fd.release() < 0); };

    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd.get(), data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n >= 0) {
            done += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            writeFailed(systemError(where, errno));
        if (!waitFor(fd.get(), POLLOUT, timeoutMs))
            writeFailed(QStringLiteral("%1: the printer stopped taking data").arg(where));
    }
    ::shutdown(fd.get(), SHUT_WR);

    // The kernel has the bytes; wait until the printer has acknowledged them all, so that a
    // printer that drops the connection mid-label is reported instead of counted as printed.
    // Anything the printer sends back (status) is read and dropped.
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int lastPending = -1;
    bool peerClosed = false;
    char sink[512];
    for (;;) {
        const int err = socketError(fd.get());
        if (err != 0)
            writeFailed(systemError(where, err));
        int pending = 0;
        if (::ioctl(fd.get(), SIOCOUTQ, &pending) < 0)
            writeFailed(systemError(where, errno));
        if (pending == 0)
            break;
        if (pending != lastPending) {
            lastPending = pending;
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        } else if (Clock::now() >= deadline) {
            writeFailed(QStringLiteral("%1: %2 bytes were not acknowledged").arg(where).arg(pending));
        }
        if (peerClosed) {
            ::poll(nullptr, 0, 10);
            continue;
        }
        if (waitFor(fd.get(), POLLIN, 10)) {
            const ssize_t n = ::recv(fd.get(), sink, sizeof sink, 0);
            if (n == 0)
                peerClosed = true;
            else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                writeFailed(systemError(where, errno));
        }
    }
    if (fd.release() < 0)
        throw PrinterError(systemError(where, errno), PrinterError::Close);
}
