#pragma once

// Readable failure reports for texts and lists of texts.

#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QStringList& l, std::ostream* os);
QT_END_NAMESPACE
