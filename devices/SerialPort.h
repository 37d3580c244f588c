#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

class IniFile;

// A serial port component of a screen (ComPortLeitor, ComPortBalanca): its object name is the
// component name, under which its settings are kept in the station's port file. The settings
// live here while the port is closed; the port name is the plant's ("COM3", "\\.\COM12") or a
// device path, mapped to the Linux device when the port opens (CaminhoDispositivoPorta).
//
// Received data goes to the attached packet splitters (dataReceived). Muted, the port reads
// and throws away whatever arrives, so a reader can be silenced while a packet is handled.
// A device that vanishes while open (an unplugged adapter) closes the port, emits lost() and,
// when a loss message is set, shows it once in a warning box.
class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(const QString& componentName = QString(), QObject* parent = nullptr);
    ~SerialPort() override;

    QString port() const { return port_; }
    void setPort(const QString& name) { port_ = name; }
    qint32 baudRate() const { return baudRate_; }
    void setBaudRate(qint32 rate) { baudRate_ = rate; }
    QSerialPort::DataBits dataBits() const { return dataBits_; }
    void setDataBits(QSerialPort::DataBits bits) { dataBits_ = bits; }
    // One and a half stop bits are kept as set; the Linux driver sends two (which the UART
    // turns into one and a half with five data bits).
    QSerialPort::StopBits stopBits() const { return stopBits_; }
    void setStopBits(QSerialPort::StopBits bits) { stopBits_ = bits; }
    QSerialPort::Parity parity() const { return parity_; }
    void setParity(QSerialPort::Parity parity) { parity_ = parity; }
    QSerialPort::FlowControl flowControl() const { return flowControl_; }
    void setFlowControl(QSerialPort::FlowControl flow) { flowControl_ = flow; }

    // Opens the mapped device for reading and writing with the settings above. False (and
    // errorString) when the name maps to no device, or the device is absent or busy.
    bool open();
    void close();
    bool connected() const;
    QString errorString() const { return errorString_; }

    // Clears the input and output buffers, the device's and the attached splitters'.
    void clearBuffers();
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Drops received NUL characters before they reach the splitters.
    void setDiscardNull(bool discard) { discardNull_ = discard; }
    bool discardNull() const { return discardNull_; }

    qint64 write(const QByteArray& data);
    // Waits up to `msecs` for data and reads at most `maxSize` bytes, bypassing the splitters.
    QByteArray waitAndRead(int msecs, qint64 maxSize);

    // The port's settings as a section named after the component, with the keys Port,
    // BaudRate, CustomBaudRate, StopBits, DataBits, Parity and FlowControl. Loading keeps a
    // setting whose value is missing or unreadable.
    bool storeSettings(IniFile& ini) const;
    void loadSettings(const IniFile& ini);

    // The text shown once when the open device vanishes; empty: no message.
    void setLostMessage(const QString& text) { lostMessage_ = text; }

signals:
    void dataReceived(const QByteArray& data);
    void buffersCleared();
    void lost();

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);

    QSerialPort* serial_;
    QString port_;
    qint32 baudRate_ = 9600;
    QSerialPort::DataBits dataBits_ = QSerialPort::Data8;
    QSerialPort::StopBits stopBits_ = QSerialPort::OneStop;
    QSerialPort::Parity parity_ = QSerialPort::NoParity;
    QSerialPort::FlowControl flowControl_ = QSerialPort::NoFlowControl;
    QString errorString_;
    QString lostMessage_;
    bool muted_ = false;
    bool discardNull_ = false;
    bool readingDirectly_ = false;
};
