/*
 * Takes the workstation's name from the environment or the machine, with one test deciding which.
 */
#include "platform/station/WorkstationName.h"

#include <QHostInfo>

bool WorkstationNamedByClientName()
{
    const QString client = qEnvironmentVariable("ClientName");
    const QString trimmed = client.trimmed();
    // The length counts without surrounding blanks, so "PC1" is refused and the host name is used.
    return !(trimmed.isEmpty() || trimmed == QLatin1String("Console") || trimmed == QLatin1String("MS Sans Serif")
             || trimmed.size() <= 3 || client.contains(QLatin1Char('?')) || client.contains(QChar(0x00FF)));
}

QString WorkstationName()
{
    if (WorkstationNamedByClientName())
        return qEnvironmentVariable("ClientName").toUpper();
    // The old computer-name call had room for 15 characters.
    return QHostInfo::localHostName().left(15).toUpper();
}
