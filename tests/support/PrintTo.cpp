/*
 * Writes texts quoted, inside Qt's namespace so that GoogleTest finds these overloads by
 * argument-dependent lookup.
 */
#include "support/PrintTo.h"

QT_BEGIN_NAMESPACE

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{";
    for (const QString& s : l)
        *os << "\n  \"" << s.toStdString() << '"';
    *os << " }";
}

QT_END_NAMESPACE
