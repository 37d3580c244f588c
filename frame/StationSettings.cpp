#include "frame/StationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace StationSettings {

QString filePath()
{
    const QByteArray env = qgetenv("PLANTFLOOR_STATION_FILE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/plantfloor/station.ini");
}

QVariant value(const QString& key, const QVariant& defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

QString text(const QString& key, const QString& defaultValue)
{
    return value(key, defaultValue).toString();
}

void setValue(const QString& key, const QVariant& v)
{
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(key, v);
}

QString privateFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString path = base + QStringLiteral("/plantfloor");
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString folder()
{
    const QString named = text(QStringLiteral("station/folder")).trimmed();
    if (!named.isEmpty())
        return named;
    const QString beside = QFileInfo(filePath()).absolutePath();
    QDir().mkpath(beside);
    return beside;
}

} // namespace StationSettings
