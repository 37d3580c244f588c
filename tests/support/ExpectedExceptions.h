#pragma once

// Exceptions that reach the error guard during a test fail that test: a slot that throws where
// nobody looks would otherwise pass as a plain error box. A test that provokes one on purpose
// says so first; its exceptions are then shown as without the watch.

namespace testsupport {

// The running test provokes exceptions that reach the error guard (until it ends).
void ExpectExceptions();

// Puts the watch in place around every test of the program (the shared main does this).
void WatchExceptions();

} // namespace testsupport
