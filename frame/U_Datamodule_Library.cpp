/*
 * Connects the library to its database and loads the optional grid translations. The constructor
 * fills in the connection parameters, hooks the after-connect callback and then looks for the
 * translation file beside the program. On connecting, the callback enables the role, sets the NLS
 * parameters and selects the company, in that order. SetEmpresa switches company later through the
 * same PL/SQL block.
 */
#include "frame/U_Datamodule_Library.h"

#include "frame/StationSettings.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

TDataModule_Library* DataModule_Library = nullptr;

namespace {
// Shared by the connect callback and SetEmpresa, which both bind :empresa by name.
const QString kBlock = QStringLiteral("BEGIN ZEFRA.PKG_ZEFRA.SET_EMPRESA(:empresa); END;");
}

// ---------------------------------------------------------------------------------------------

void TGridLocalizer::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw db::DatabaseError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QTextStream in(&file);
    QString section;
    // Cleared only once the file is open: a failed open keeps the texts loaded before, and a
    // successful load replaces them instead of merging.
    languages_.clear();
    texts_.clear();
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            // A heading that comes twice is listed once, so it does not shift the positions
            // LanguageIndex counts; its later lines add to the same section.
            if (!languages_.contains(section))
                languages_ << section;
            continue;
        }
        // The first "=" divides the line: "a=b=c" stores "b=c" under "a". Lines with no name, or
        // ahead of the first section, are skipped, and a repeated name keeps its last text.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !section.isEmpty())
            texts_[section].insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
}

QString TGridLocalizer::Translate(const QString& name, const QString& builtIn) const
{
    // An index outside the loaded sections counts as no translation, so the caller still gets a
    // usable text.
    if (!Active || LanguageIndex < 0 || LanguageIndex >= languages_.size())
        return builtIn;
    return texts_.value(languages_.at(LanguageIndex)).value(name, builtIn);
}

// ---------------------------------------------------------------------------------------------

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner)
    , database1_(std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base")))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    database1_->setParams(DesignTimeParams());
    database1_->afterConnect = [this](db::Database& d) { Database1AfterConnect(d); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

QStringList TDataModule_Library::DesignTimeParams()
{
    // Server, user and password are the station's settings, never built into the library.
    return {
        QStringLiteral("SERVER NAME=") + StationSettings::text(QStringLiteral("database/server")),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + StationSettings::text(QStringLiteral("database/user")),
        QStringLiteral("PASSWORD=") + StationSettings::text(QStringLiteral("database/password")),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/traducaodevexpress.ini");
    if (!QFileInfo::exists(path))
        return;
    localizer_.LoadFromFile(path);
    // Counted from zero: 1 selects the second section of the file. With a single section,
    // Translate returns the built-in texts.
    localizer_.LanguageIndex = 1;
    localizer_.Active = true;
}

void TDataModule_Library::Database1AfterConnect(db::Database& database)
{
    db::Query q(database.session(), database.databaseName());
    // The role password is a setting of the station; the statement is never logged or shown.
    q.setSql(QStringLiteral("SET ROLE ZEFRA_USER IDENTIFIED BY ")
             + StationSettings::text(QStringLiteral("database/role_password")));
    // The role comes first so that the calls after it run with it enabled.
    q.execSql();
    q.setSql(QStringLiteral("BEGIN ZEFRA.SET_NLS_PARAMETERS; END;"));
    q.execSql();
    bool ok = false;
    // "DEFAULT COMPANY=2" gives 2; a missing, blank or non-numeric value leaves ok false and
    // company 1 is used.
    double empresa = database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.setSql(kBlock);
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    // Reaches the database by its registered name. The parameter list is left alone, so the
    // connect callback still starts from DEFAULT COMPANY.
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(kBlock);
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.execSql();
}
