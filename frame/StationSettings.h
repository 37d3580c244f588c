#pragma once

#include <QString>
#include <QVariant>

// The workstation's own settings: everything the old system kept in fixed Windows paths or
// left to the machine (sound files, port names, folders, the database role password). One INI
// file in the user's configuration folder ($XDG_CONFIG_HOME/plantfloor/station.ini), or the
// file named by the environment variable PLANTFLOOR_STATION_FILE. Keys are "group/name";
// the README lists every key with its default.
namespace StationSettings {

QString filePath();
QVariant value(const QString& key, const QVariant& defaultValue = QVariant());
QString text(const QString& key, const QString& defaultValue = QString());
void setValue(const QString& key, const QVariant& value);

// A numeric setting of the station (the table in StationSettings.cpp holds each key with its
// default and the values it can take): the value written when it reads as a number in the
// notation of the file ("1.5"), else the default. A value written otherwise ("1,5", "60s",
// "60 s", empty, negative where that means nothing) is never read as a zero. A key the table
// does not hold is the caller's mistake (std::invalid_argument).
double number(const QString& key);

// Logs every numeric key whose value was ignored, with the value used instead: the station
// does this once as it starts, so that a setting typed wrong is found in its log.
void reportIgnoredNumbers();

// A folder for the station's passing files (the per-user runtime or cache folder, mode 0700).
QString privateFolder();

// The folder of the station's lasting files (its port file): the setting station/folder, which
// stands for the old program's current folder, else the folder of the settings file (made when
// missing). A folder the setting names is taken as it is.
QString folder();

} // namespace StationSettings
