#pragma once

#include <QString>

// The name the plant's parameters know this workstation by, in upper case: the environment
// variable ClientName when it is usable (set, longer than three characters, not "Console" nor a
// remote session's placeholder), else the machine's host name cut to 15 characters.
QString WorkstationName();

// True when WorkstationName() comes from ClientName rather than from the host name.
bool WorkstationNamedByClientName();
