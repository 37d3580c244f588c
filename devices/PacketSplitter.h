#pragma once

#include "devices/SerialPort.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

// Cuts the data of a serial port into packets: a packet begins after the start string (what
// comes before it is noise and dropped) and ends at the stop string, or after `size`
// characters when that comes first; without a stop string and a size, each chunk received is a
// packet. A barcode reader's packet ends in CR LF; a scale's packet carries its start and stop
// characters (includeStrings). Nothing is handed out while the port is muted, and clearing the
// port's buffers clears the splitter's too.
class PacketSplitter : public QObject {
    Q_OBJECT
public:
    explicit PacketSplitter(QObject* parent = nullptr);

    // Attaches to a port (nullptr detaches); the partial packet of the previous port is dropped.
    void setPort(SerialPort* port);
    SerialPort* port() const { return port_; }

    QString startString() const { return QString::fromLatin1(start_); }
    void setStartString(const QString& text) { start_ = text.toLatin1(); }
    QString stopString() const { return QString::fromLatin1(stop_); }
    void setStopString(const QString& text) { stop_ = text.toLatin1(); }
    int size() const { return size_; }
    void setSize(int size) { size_ = size; }
    bool includeStrings() const { return includeStrings_; }
    void setIncludeStrings(bool include) { includeStrings_ = include; }
    // A partial packet that grows beyond this is dropped (a reader that never sends its stop).
    int maxBufferSize() const { return maxBufferSize_; }
    void setMaxBufferSize(int size) { maxBufferSize_ = size; }

    // Received data; called by the attached port, and directly by tests.
    void feed(const QByteArray& data);
    void clear();

signals:
    // One packet, its bytes as Latin-1 characters.
    void packet(const QString& str);

private:
    bool muted() const;

    QPointer<SerialPort> port_;
    QByteArray start_;
    QByteArray stop_;
    int size_ = 0;
    bool includeStrings_ = false;
    int maxBufferSize_ = 1024;
    QByteArray buffer_;
    bool started_ = false; // the start string was seen and the buffer holds the packet's body
};
