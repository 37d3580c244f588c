// main() of every test program: one QApplication for the whole run (widget tests need it,
// device tests need its event loop, the others lose nothing), on the offscreen platform when
// the environment does not choose one, the user's configuration, data and cache folders in a
// folder of the run's own (a test that forgets its station never writes the user's), and the
// exception watch around every test.

#include "support/ExpectedExceptions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir usuario;
    for (const char* pasta : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(pasta, QFile::encodeName(usuario.filePath(QString::fromLatin1(pasta))));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::WatchExceptions();
    return RUN_ALL_TESTS();
}
