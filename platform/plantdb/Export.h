#pragma once

// Symbols of libplantdb.so that the host and the plug-ins use. Everything else in the
// library stays hidden.
#define PLANTDB_API __attribute__((visibility("default")))
