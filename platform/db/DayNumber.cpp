#include "platform/plantdb/Connection.h"

#include <cmath>

namespace plantdb {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
} // namespace

double toDayNumber(const QDateTime& t)
{
    if (!t.isValid())
        return 0;
    const qint64 days = kEpoch.daysTo(t.date());
    const qint64 ms = t.time().msecsSinceStartOfDay();
    return double(days) + double(ms) / double(kMsPerDay);
}

QDateTime fromDayNumber(double days)
{
    // Round to the millisecond first, so 0.99999 days never reads back as 23:59:59.999 of a
    // value that was written as a whole second.
    const qint64 totalMs = qint64(std::llround(days * double(kMsPerDay)));
    qint64 day = totalMs / kMsPerDay;
    qint64 ms = totalMs % kMsPerDay;
    if (ms < 0) {
        ms += kMsPerDay;
        --day;
    }
    return QDateTime(kEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace plantdb
