#include "platform/host/StationNotice.h"

#include "platform/plantdb/Connection.h"
#include "platform/station/WorkstationName.h"

namespace {

// The plant's peripheral parameters of a station, for any company: a station without a row has
// no serial reader nor scale, and the screens take its codes from the keyboard.
bool plantKnows(plantdb::Connection& connection, const QString& station)
{
    try {
        const plantdb::ResultSet r
            = connection.execute(QStringLiteral(
                                     "SELECT COUNT(*) FROM ZEFRA_PCP.PARAMETRO_BALANCA WHERE ESTACAO = :estacao"),
                                 {{QStringLiteral("estacao"), plantdb::BindType::Text, station}});
        return !r.rows.empty() && r.rows.front().front().toLongLong() > 0;
    } catch (const plantdb::DatabaseError&) {
        // A database without the parameters is the plug-in's to report; the notice says nothing.
        return true;
    }
}

} // namespace

QStringList StationNotice(plantdb::Connection& connection)
{
    const QString station = WorkstationName();
    QStringList lines{
        QStringLiteral("acting as the station %1 (%2)")
            .arg(station,
                 WorkstationNamedByClientName() ? QStringLiteral("from ClientName") : QStringLiteral("the host name"))};
    if (!plantKnows(connection, station))
        lines << QStringLiteral("the plant's parameters do not know the station %1: it works as a station whose "
                                "barcode reader is the keyboard; to act as another station, start with "
                                "ClientName=NAME in the environment")
                     .arg(station);
    return lines;
}
