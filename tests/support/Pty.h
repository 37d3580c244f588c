#pragma once

// A pseudo-terminal pair standing in for a serial device: the code under test opens `path`
// (the device side), the test talks through the other side. The device side is raw, as a
// serial adapter set up by its program, or left in the mode a tty has when nothing set it up
// (cooked: output processing on, line feeds sent as CR LF), as a plant's serial printer port.

#include <QByteArray>
#include <QString>

class Pty {
public:
    enum class Mode { Raw, Default };
    explicit Pty(Mode mode = Mode::Raw);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool valid() const { return !path.isEmpty(); }
    void send(const QByteArray& data);
    // What the code under test wrote to the device, waiting up to `msecs` for at least
    // `atLeast` bytes.
    QByteArray received(int msecs = 500, qsizetype atLeast = 1);
    // Whether the device side processes output (the default mode does, a raw tty does not).
    bool processesOutput() const;
    // The device goes away, as an unplugged adapter does.
    void hangUp();

    QString path;

private:
    int master_ = -1;
    int device_ = -1;
};
