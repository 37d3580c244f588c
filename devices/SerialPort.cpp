/*
 * Wraps a QSerialPort behind a station port name and a set of line settings held in members, which
 * open() applies to the device together. Incoming bytes normally travel from readyRead through
 * onReadyRead to the dataReceived signal; waitAndRead takes them directly instead and holds that
 * path off while it waits. A device that disappears is closed and reported through lost(). The
 * settings are saved and restored under the component name, so each port sharing a file needs its
 * own name.
 */
#include "devices/SerialPort.h"

#include "devices/Advertencia.h"
#include "devices/CaminhoPorta.h"
#include "frame/IniFile.h"

namespace {

// Pairs a Qt enum value with its text in the port file. The table is needed because the numbers
// differ from the meaning: Qt's value for 1.5 stop bits is 3.
struct Nome {
    int valor;
    const char* texto;
};

constexpr Nome NomesParidade[] = {
    {QSerialPort::NoParity, "None"},   {QSerialPort::EvenParity, "Even"},   {QSerialPort::OddParity, "Odd"},
    {QSerialPort::MarkParity, "Mark"}, {QSerialPort::SpaceParity, "Space"},
};
constexpr Nome NomesFluxo[] = {
    {QSerialPort::NoFlowControl, "None"},
    {QSerialPort::HardwareControl, "Hardware"},
    {QSerialPort::SoftwareControl, "Software"},
};
constexpr Nome NomesParada[] = {
    {QSerialPort::OneStop, "1"},
    {QSerialPort::OneAndHalfStop, "1.5"},
    {QSerialPort::TwoStop, "2"},
};

template <size_t N>
QString Texto(const Nome (&nomes)[N], int valor)
{
    for (const Nome& n : nomes) {
        if (n.valor == valor)
            return QLatin1String(n.texto);
    }
    return QString();
}

// Case is ignored. On an unknown or empty text `valor` is left untouched, so callers use it only
// after true.
template <size_t N>
bool Valor(const Nome (&nomes)[N], const QString& texto, int& valor)
{
    for (const Nome& n : nomes) {
        if (texto.compare(QLatin1String(n.texto), Qt::CaseInsensitive) == 0) {
            valor = n.valor;
            return true;
        }
    }
    return false;
}

} // namespace

SerialPort::SerialPort(const QString& componentName, QObject* parent)
    : QObject(parent)
    , serial_(new QSerialPort(this))
{
    setObjectName(componentName);
    connect(serial_, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
    connect(serial_, &QSerialPort::errorOccurred, this, &SerialPort::onError);
}

SerialPort::~SerialPort() = default;

bool SerialPort::open()
{
    close();
    errorString_.clear();
    const QString device = CaminhoDispositivoPorta(port_);
    if (device.isEmpty()) {
        errorString_ = QStringLiteral("No device for port \"%1\"").arg(port_);
        return false;
    }
    serial_->setPortName(device);
    serial_->setBaudRate(baudRate_);
    serial_->setDataBits(dataBits_);
    // Qt supports 1.5 stop bits on Windows only, so the device gets 2. The member keeps 1.5, and
    // storeSettings still writes "1.5".
    serial_->setStopBits(stopBits_ == QSerialPort::OneAndHalfStop ? QSerialPort::TwoStop : stopBits_);
    serial_->setParity(parity_);
    serial_->setFlowControl(flowControl_);
    if (!serial_->open(QIODevice::ReadWrite)) {
        // The text is copied first because clearError() resets it.
        errorString_ = serial_->errorString();
        serial_->clearError();
        return false;
    }
    return true;
}

void SerialPort::close()
{
    if (serial_->isOpen())
        serial_->close();
    serial_->clearError();
}

bool SerialPort::connected() const
{
    return serial_->isOpen();
}

void SerialPort::clearBuffers()
{
    if (serial_->isOpen()) {
        serial_->clear(QSerialPort::AllDirections);
        serial_->readAll(); // what Qt had already fetched from the device
    }
    // Sent even when the port is closed, so listeners can drop a half-gathered packet in either
    // case.
    emit buffersCleared();
}

qint64 SerialPort::write(const QByteArray& data)
{
    if (!serial_->isOpen())
        return -1;
    // The result counts the bytes Qt accepted, not those the device has sent; flush() passes on
    // what it can without waiting. A closed port gives -1.
    const qint64 n = serial_->write(data);
    serial_->flush();
    return n;
}

QByteArray SerialPort::waitAndRead(int msecs, qint64 maxSize)
{
    if (!serial_->isOpen())
        return QByteArray();
    // waitForReadyRead() emits readyRead while it waits. Without this flag onReadyRead would empty
    // the buffer and the caller would get nothing.
    readingDirectly_ = true;
    if (serial_->bytesAvailable() == 0)
        serial_->waitForReadyRead(msecs);
    readingDirectly_ = false;
    // Bytes beyond maxSize stay buffered for the next read. Muting and null removal are not
    // applied on this road.
    return serial_->read(maxSize);
}

void SerialPort::onReadyRead()
{
    if (readingDirectly_)
        return;
    // The data is read before the mute test, so bytes that come while muted are gone rather than
    // delivered late.
    QByteArray data = serial_->readAll();
    if (muted_ || data.isEmpty())
        return;
    if (discardNull_)
        data.replace('\0', QByteArray());
    // A chunk made only of nulls is empty by now and is not announced.
    if (!data.isEmpty())
        emit dataReceived(data);
}

// Other errors pass without effect, among them the timeouts waitAndRead meets on a silent port. A
// port that is not open is ignored too: open() reports its own failures.
void SerialPort::onError(QSerialPort::SerialPortError error)
{
    // A vanished device shows as a failing read (a hung-up terminal) or a resource error (an
    // unplugged adapter).
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !serial_->isOpen())
        return;
    // The device went away under an open port: close it so nothing keeps polling a dead
    // descriptor, and tell the screen once, after this signal has unwound.
    serial_->close();
    emit lost();
    if (!lostMessage_.isEmpty())
        MostrarAdvertenciaAdiada(this, lostMessage_);
}

bool SerialPort::storeSettings(IniFile& ini) const
{
    const QString s = objectName();
    // The chain stops at the first write that fails, so earlier keys may already be stored. Both
    // rate keys get the same number.
    return ini.writeString(s, QStringLiteral("Port"), port_)
        && ini.writeString(s, QStringLiteral("BaudRate"), QString::number(baudRate_))
        && ini.writeString(s, QStringLiteral("CustomBaudRate"), QString::number(baudRate_))
        && ini.writeString(s, QStringLiteral("StopBits"), Texto(NomesParada, stopBits_))
        && ini.writeString(s, QStringLiteral("DataBits"), QString::number(int(dataBits_)))
        && ini.writeString(s, QStringLiteral("Parity"), Texto(NomesParidade, parity_))
        && ini.writeString(s, QStringLiteral("FlowControl"), Texto(NomesFluxo, flowControl_));
}

// Changes only the members, so an open port keeps its line settings until the next open(). A
// missing or unusable entry leaves the present value.
void SerialPort::loadSettings(const IniFile& ini)
{
    const QString s = objectName();
    auto read = [&](const char* key) { return ini.readString(s, QLatin1String(key)); };

    const QString port = read("Port");
    if (!port.isEmpty())
        port_ = port;
    bool ok = false;
    // BaudRate=Custom with CustomBaudRate=14400 gives 14400: a text that is no positive number
    // falls back to the second key.
    int rate = read("BaudRate").toInt(&ok);
    if (!ok || rate <= 0)
        rate = read("CustomBaudRate").toInt(&ok);
    if (ok && rate > 0)
        baudRate_ = rate;
    const int bits = read("DataBits").toInt(&ok);
    // Qt's enum values equal the bit counts, so the range check is what makes the cast valid.
    if (ok && bits >= 5 && bits <= 8)
        dataBits_ = QSerialPort::DataBits(bits);
    int v = 0;
    if (Valor(NomesParada, read("StopBits"), v))
        stopBits_ = QSerialPort::StopBits(v);
    if (Valor(NomesParidade, read("Parity"), v))
        parity_ = QSerialPort::Parity(v);
    if (Valor(NomesFluxo, read("FlowControl"), v))
        flowControl_ = QSerialPort::FlowControl(v);
}
