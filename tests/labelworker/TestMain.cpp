#include <QApplication>

#include <gtest/gtest.h>

// The worker's synchronised calls need the user-interface thread's event loop, and the screen's
// controls need a widget application.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
