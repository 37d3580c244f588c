#pragma once

#include "support/FakeServices.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>


// A station of its own for one test: its settings file, its private folder (where the port
// file lives) and a message recorder in place of the message boxes.
class StationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(dir.filePath(QStringLiteral("station.ini"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        SetMessages(&messages);
    }
    void TearDown() override
    {
        SetMessages(nullptr);
        qunsetenv("PLANTFLOOR_STATION_FILE");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Lets queued reports and socket events run.
    static void pump(int msecs = 50)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, msecs);
    }

    QTemporaryDir dir;
    FakeMessageService messages;
};

// A pseudo-terminal pair standing in for a serial device: the code under test opens `path`
// (the device side), the test talks through the other side.
class Pty {
public:
    Pty()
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
    ~Pty()
    {
        hangUp();
        if (device_ >= 0)
            ::close(device_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool valid() const { return !path.isEmpty(); }
    void send(const QByteArray& data) { ASSERT_EQ(::write(master_, data.constData(), data.size()), data.size()); }
    // What the code under test wrote to the device, waiting up to `msecs` for it.
    QByteArray received(int msecs = 500)
    {
        QByteArray all;
        for (int waited = 0; waited < msecs && all.isEmpty(); waited += 10) {
            char buf[256];
            const int flags = ::fcntl(master_, F_GETFL);
            ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
            const ssize_t n = ::read(master_, buf, sizeof buf);
            ::fcntl(master_, F_SETFL, flags);
            if (n > 0)
                all.append(buf, int(n));
            else
                ::usleep(10000);
        }
        return all;
    }
    // The device goes away, as an unplugged adapter does.
    void hangUp()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    QString path;

private:
    int master_ = -1;
    int device_ = -1;
};
