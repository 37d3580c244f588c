/*
 * Installs a test listener that sets `watch` as the application's exception handler at each test's
 * start and removes it at the end. `watch` fails the test unless `expected` was raised, then shows
 * the exception as usual in both cases.
 */
#include "support/ExpectedExceptions.h"

#include "frame/EventGuard.h"

#include <gtest/gtest.h>

#include <atomic>

namespace testsupport {

namespace {

std::atomic<bool> expected{false};

void watch(const std::exception_ptr& e)
{
    if (!expected)
        ADD_FAILURE() << "an unexpected exception reached the error guard: " << ExceptionText(e).toStdString();
    // What the operator would have seen stays visible to the test's fakes.
    DefaultExceptionHandler(e);
}

class ExceptionWatch : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Reset for each test, so that one test's permission doesn't carry over to the next.
        expected = false;
        SetApplicationExceptionHandler(watch);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { SetApplicationExceptionHandler({}); }
};

} // namespace

void ExpectExceptions()
{
    expected = true;
}

void WatchExceptions()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ExceptionWatch);
}

} // namespace testsupport
