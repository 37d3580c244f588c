// main() of every test program: one QApplication for the whole run (widget tests need it,
// device tests need its event loop, the others lose nothing), on the offscreen platform when
// the environment does not choose one, and the exception watch around every test.

#include "support/ExpectedExceptions.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::WatchExceptions();
    return RUN_ALL_TESTS();
}
