#include <QCoreApplication>

#include <gtest/gtest.h>

// Device tests need an event loop for port notifications, sockets and queued reports.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
