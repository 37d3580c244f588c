/*
 * Opens a pseudo-terminal pair and keeps a descriptor for each end: a test writes and reads the
 * master end while other code opens the device end by its path. The path is filled in last, so an
 * empty one marks a failed open.
 */
#include "support/Pty.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

Pty::Pty(Mode mode)
{
    char name[256] = {};
    if (::openpty(&master_, &device_, name, nullptr, nullptr) != 0)
        return;
    if (mode == Mode::Raw) {
        termios t{};
        ::tcgetattr(device_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(device_, TCSANOW, &t);
    }
    path = QString::fromLocal8Bit(name);
}

bool Pty::processesOutput() const
{
    termios t{};
    return ::tcgetattr(device_, &t) == 0 && (t.c_oflag & OPOST) != 0;
}

Pty::~Pty()
{
    hangUp();
    if (device_ >= 0)
        ::close(device_);
}

void Pty::send(const QByteArray& data)
{
    ASSERT_EQ(::write(master_, data.constData(), data.size()), data.size());
}

QByteArray Pty::received(int msecs, qsizetype atLeast)
{
    QByteArray all;
    // Reads must not block, or the wait could not time out; the old flags return afterwards. After
    // a timeout the result may hold fewer than `atLeast` bytes.
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    (void)QTest::qWaitFor(
        [&] {
            char buf[4096];
            ssize_t n = 0;
            while ((n = ::read(master_, buf, sizeof buf)) > 0)
                all.append(buf, int(n));
            return all.size() >= atLeast;
        },
        msecs);
    ::fcntl(master_, F_SETFL, flags);
    return all;
}

// The -1 lets the destructor call this again without closing twice.
void Pty::hangUp()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}
