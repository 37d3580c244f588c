#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace plantdb {
class Connection;
}

// What the enterprise system's host program does with a plug-in: leave the hand-over rows,
// load the library, call DBSync, one screen export and LibExit, and unload it.
struct HostOptions {
    QString database; // plant database file
    QString library;  // plug-in path
    QString exportName = QStringLiteral("Ex_F_Pallet");
    bool modal = true;
    int language = 1;
    QStringList params;   // extra "NAME=VALUE" hand-over parameters
    int exitAfterMs = -1; // close the library's windows after this time
};

// The hand-over rows of the connection parameters, in order.
QStringList HandOverParams(const HostOptions& options);
void WriteHandOverRows(plantdb::Connection& connection, const QStringList& params);

// Loads and runs the plug-in. Returns a process exit code; reports failures on stderr.
int RunPlugin(const HostOptions& options, plantdb::Connection& connection);
