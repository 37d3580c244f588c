#pragma once

// SIGPIPE as a program leaves it when it does nothing about it, while an object of this class
// lives: the default action, which ends the process. A test of a peer that goes away mid-write
// runs under it, so that nothing the test program did before hides the fault.

#include <csignal>

class DefaultSigpipe {
public:
    DefaultSigpipe()
    {
        struct sigaction dfl { };
        dfl.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &dfl, &previous_);
    }
    ~DefaultSigpipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }
    DefaultSigpipe(const DefaultSigpipe&) = delete;
    DefaultSigpipe& operator=(const DefaultSigpipe&) = delete;

private:
    struct sigaction previous_ { };
};
