#pragma once

#include "platform/plantdb/Connection.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plantdb {

// Dates are day numbers (toDayNumber / fromDayNumber in Connection.h), so that date arithmetic
// in SQL (`date + 1`, `date - date`) works as in Oracle.

// Oracle's text form of a number: "2.5", "5", ".5", "-.25".
PLANTDB_API QString numberText(double v);

// Rounds or truncates to `decimals` places the way decimal arithmetic does (2.675 -> 2.68).
PLANTDB_API double decimalRound(double v, int decimals);
PLANTDB_API double decimalTrunc(double v, int decimals);

// TO_CHAR of a number with an Oracle number mask ('00000000', 'FM9999.00', 'FM999G990D0', ...).
// `decimalChar`/`groupChar` are what D and G print. Raises DatabaseError for a mask it cannot take.
PLANTDB_API QString formatNumber(double v, const QString& mask, QChar decimalChar = QLatin1Char('.'),
                                 QChar groupChar = QLatin1Char(','));

// TO_CHAR of a date with an Oracle date mask ('DD/MM/YYYY HH24:MI:SS', ...).
PLANTDB_API QString formatDate(double dayNumber, const QString& mask);

// TO_DATE: parses text with a mask; an empty mask takes the session's default forms
// (DD/MM/YYYY with an optional time, or YYYY-MM-DD). Raises DatabaseError when it cannot.
PLANTDB_API double parseDate(const QString& text, const QString& mask, const QDateTime& now);

// Oracle's implicit text-to-number conversion; nullopt when the text is not a number.
PLANTDB_API std::optional<double> parseNumber(const QString& text);

// True when a mask is a number mask (it holds a 9 or a 0 outside quotes), false for a date mask.
PLANTDB_API bool isNumberMask(const QString& mask);

} // namespace plantdb
