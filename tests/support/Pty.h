#pragma once

// A pseudo-terminal pair standing in for a serial device: the code under test opens `path`
// (the device side), the test talks through the other side.

#include <QByteArray>
#include <QString>

class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool valid() const { return !path.isEmpty(); }
    void send(const QByteArray& data);
    // What the code under test wrote to the device, waiting up to `msecs` for it.
    QByteArray received(int msecs = 500);
    // The device goes away, as an unplugged adapter does.
    void hangUp();

    QString path;

private:
    int master_ = -1;
    int device_ = -1;
};
