#include "frame/StationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <optional>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcStation, "plant.frame.station", QtInfoMsg)

namespace {

// The numeric keys of station.ini, their defaults, and whether zero means something (a database
// wait of 0 s: never wait; a printer that may take no data for 0 s would fail every label).
struct NumericKey {
    const char* key;
    double defaultValue;
    bool zeroAllowed;
};
constexpr NumericKey kNumericKeys[] = {
    {"database/wait_seconds", 60, true},
    {"printers/wait_seconds", 10, false},
};

const NumericKey* numericKey(const QString& key)
{
    for (const NumericKey& k : kNumericKeys)
        if (key == QLatin1String(k.key))
            return &k;
    return nullptr;
}

// The value as written in the file. An unquoted comma makes the INI reader split it into a list
// ("1,5" is "1" and "5"): joined again, it is the text the station's owner typed.
std::optional<QString> writtenText(const QString& key)
{
    QSettings s(StationSettings::filePath(), QSettings::IniFormat);
    if (!s.contains(key))
        return std::nullopt;
    const QVariant v = s.value(key);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// The number a text holds, in the file's own notation only (a point for the decimals, nothing
// around it but blanks), when the key can take it.
std::optional<double> parsedNumber(const NumericKey& k, const QString& text)
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || v < 0 || (v == 0 && !k.zeroAllowed))
        return std::nullopt;
    return v;
}

} // namespace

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

double number(const QString& key)
{
    const NumericKey* k = numericKey(key);
    if (!k)
        throw std::invalid_argument("no numeric station setting " + key.toStdString());
    const std::optional<QString> text = writtenText(key);
    if (!text)
        return k->defaultValue;
    return parsedNumber(*k, *text).value_or(k->defaultValue);
}

void reportIgnoredNumbers()
{
    for (const NumericKey& k : kNumericKeys) {
        const QString key = QLatin1String(k.key);
        const std::optional<QString> text = writtenText(key);
        if (text && !parsedNumber(k, *text))
            qCWarning(lcStation).noquote()
                << QStringLiteral("%1: %2=\"%3\" ignored, not a number the station can take; %4 used")
                       .arg(filePath(), key, *text, QString::number(k.defaultValue));
    }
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
