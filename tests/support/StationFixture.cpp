/*
 * Points the process's environment at the test's temporary folder and its messages at the test's
 * recorder; TearDown removes the variables instead of restoring earlier values.
 */
#include "support/StationFixture.h"

#include <QCoreApplication>
#include <QFile>

void StationFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(dir.filePath(QStringLiteral("station.ini"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    SetMessages(&messages);
}

void StationFixture::TearDown()
{
    // The recorder is a member, so it is detached before the fixture destroys it.
    SetMessages(nullptr);
    qunsetenv("PLANTFLOOR_STATION_FILE");
    qunsetenv("XDG_RUNTIME_DIR");
}

void StationFixture::pump(int msecs)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, msecs);
}
