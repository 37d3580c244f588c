#pragma once

#include <QStringList>

namespace plantdb {
class Connection;
}

// What the host says at start about the station it acts as: its name and where the name comes
// from, and, when the plant's parameters have no row for it, that it works as a station whose
// barcode reader is the keyboard and how to act as another one.
QStringList StationNotice(plantdb::Connection& connection);
