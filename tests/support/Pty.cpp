#include "support/Pty.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

Pty::Pty()
{
    char name[256] = {};
    if (::openpty(&master_, &device_, name, nullptr, nullptr) != 0)
        return;
    termios t{};
    ::tcgetattr(device_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(device_, TCSANOW, &t);
    path = QString::fromLocal8Bit(name);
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

QByteArray Pty::received(int msecs)
{
    QByteArray all;
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    (void)QTest::qWaitFor(
        [&] {
            char buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0)
                all.append(buf, int(n));
            return !all.isEmpty();
        },
        msecs);
    ::fcntl(master_, F_SETFL, flags);
    return all;
}

void Pty::hangUp()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}
