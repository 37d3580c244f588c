/*
 * Collects the chunks of a serial port in a buffer and emits the complete packets found in it,
 * several from one chunk if need be. The buffer and the flag for a start string already seen
 * survive between calls, so a packet may arrive in pieces.
 */
#include "devices/PacketSplitter.h"

#include "devices/SerialPort.h"

PacketSplitter::PacketSplitter(QObject* parent)
    : QObject(parent)
{
}

void PacketSplitter::setPort(SerialPort* port)
{
    // Setting the same port again keeps the partial packet and avoids a second connection, which
    // would feed data twice.
    if (port_ == port)
        return;
    if (port_)
        disconnect(port_, nullptr, this, nullptr);
    clear();
    port_ = port;
    if (port) {
        connect(port, &SerialPort::dataReceived, this, &PacketSplitter::feed);
        connect(port, &SerialPort::buffersCleared, this, &PacketSplitter::clear);
    }
}

bool PacketSplitter::muted() const
{
    return port_ && port_->muted();
}

void PacketSplitter::clear()
{
    buffer_.clear();
    started_ = false;
}

void PacketSplitter::feed(const QByteArray& data)
{
    if (muted()) {
        clear();
        return;
    }
    buffer_ += data;
    const QPointer<PacketSplitter> self(this);

    while (!buffer_.isEmpty()) {
        if (!start_.isEmpty() && !started_) {
            const qsizetype at = buffer_.indexOf(start_);
            if (at < 0) {
                // Keep only what may be the beginning of a start string cut by the chunking.
                buffer_ = buffer_.right(start_.size() - 1);
                return;
            }
            buffer_.remove(0, at + start_.size());
            started_ = true;
        }

        qsizetype end = -1;
        qsizetype consumed = 0;
        bool stopped = false;
        if (!stop_.isEmpty()) {
            const qsizetype at = buffer_.indexOf(stop_);
            // A stop string right after the last allowed character still counts. With size 5,
            // "12345" and CR LF in the buffer, the body is 5 bytes and 7 are consumed.
            if (at >= 0 && (size_ <= 0 || at <= size_)) {
                end = at;
                consumed = at + stop_.size();
                stopped = true;
            }
        }
        if (end < 0 && size_ > 0 && buffer_.size() >= size_)
            end = consumed = size_;
        if (end < 0 && stop_.isEmpty() && size_ <= 0)
            end = consumed = buffer_.size();
        if (end < 0) {
            if (buffer_.size() > maxBufferSize_)
                clear();
            return;
        }

        QByteArray body = buffer_.left(end);
        // The buffer and flag are brought up to date before the signal, since a handler may call
        // back into this object.
        buffer_.remove(0, consumed);
        started_ = false;
        if (includeStrings_)
            body = start_ + body + (stopped ? stop_ : QByteArray());
        emit packet(QString::fromLatin1(body));
        // The handler may have muted the port, cleared it or destroyed this splitter.
        if (!self)
            return;
        if (muted()) {
            clear();
            return;
        }
    }
}
