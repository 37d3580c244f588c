#pragma once

// A station of its own for one test: its settings file, its private folder (where the port
// file lives) and a message recorder in place of the message boxes.

#include "support/FakeServices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class StationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets queued reports and socket events run.
    static void pump(int msecs = 50);

    QTemporaryDir dir;
    FakeMessageService messages;
};
