// plant-host: the stand-in of the enterprise system's desktop host. Opens the plant database,
// leaves the hand-over rows for the plug-in, loads it and calls its exports in the fixed order.

#include "platform/host/HostRunner.h"
#include "platform/host/StationNotice.h"
#include "platform/host/TraducaoQt.h"
#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Schema.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>

namespace {

// The plug-ins live in ../lib beside the host's bin/, in the build folder as in an installed
// tree, whatever its prefix. A plug-in given by its file name alone is looked for there.
QString pluginPath(const QString& library)
{
    // Any slash marks a path, kept as given, so "./libx.so" stays relative to the working
    // directory; "libx.so" alone becomes <bin>/../lib/libx.so.
    if (library.contains(QLatin1Char('/')))
        return library;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/") + library;
}

QString demoDatabase()
{
    // The generic location carries no application name: by default on Linux this gives
    // ~/.local/share/plantfloor/demo-plant.db.
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/plantfloor");
    // SQLite creates a missing database file but not its folder, so the folder must exist before
    // the connection is opened.
    QDir().mkpath(folder);
    return folder + QStringLiteral("/demo-plant.db");
}

} // namespace

// Runs in a fixed order: options, translation, database, hand-over rows, station notice, plug-in.
// A database failure before the plug-in is loaded ends with exit code 2; otherwise the exit code
// is the one RunPlugin returns.
int main(int argc, char** argv)
{
    // A printer, pipe or socket that goes away fails the write to it; it never ends the station.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("plant-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loads a shop-floor plug-in on the plant database."));
    parser.addHelpOption();
    QCommandLineOption databaseOpt(
        QStringLiteral("database"),
        QStringLiteral("Plant database file (default: the demo database, created and seeded on first run)."),
        QStringLiteral("FILE"));
    QCommandLineOption libraryOpt(
        QStringLiteral("library"),
        QStringLiteral(
            "Plug-in to load: a path, or a file name in the host's plug-in folder ../lib (default: libpalletmod.so)."),
        QStringLiteral("PATH"), QStringLiteral("libpalletmod.so"));
    QCommandLineOption exportOpt(QStringLiteral("export"),
                                 QStringLiteral("Screen export to call (default Ex_F_Pallet)."), QStringLiteral("NAME"),
                                 QStringLiteral("Ex_F_Pallet"));
    QCommandLineOption modelessOpt(QStringLiteral("modeless"), QStringLiteral("Open the screen modelessly."));
    QCommandLineOption languageOpt(QStringLiteral("language"),
                                   QStringLiteral("Interface language: 1 Portuguese, 2 Spanish, 3 English."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption paramOpt(QStringLiteral("param"), QStringLiteral("Extra hand-over parameter."),
                                QStringLiteral("NAME=VALUE"));
    QCommandLineOption userOpt(QStringLiteral("user"),
                               QStringLiteral("Database user to log in as (password from PLANT_DB_PASSWORD)."),
                               QStringLiteral("NAME"));
    QCommandLineOption exitAfterOpt(QStringLiteral("exit-after"),
                                    QStringLiteral("Close the library's windows after MS milliseconds."),
                                    QStringLiteral("MS"));
    parser.addOptions({databaseOpt, libraryOpt, exportOpt, modelessOpt, languageOpt, paramOpt, userOpt, exitAfterOpt});
    // Ends the process itself on --help or an unknown option, so neither touches the database.
    parser.process(app);

    HostOptions options;
    // demoDatabase() creates its folder as a side effect, so it is called only when no database
    // was named.
    options.database = parser.isSet(databaseOpt) ? parser.value(databaseOpt) : demoDatabase();
    options.library = pluginPath(parser.value(libraryOpt));
    options.exportName = parser.value(exportOpt);
    options.modal = !parser.isSet(modelessOpt);
    // Text that is not a number becomes 0, an index without a Qt catalogue, which leaves Qt's own
    // texts in English.
    options.language = parser.value(languageOpt).toInt();
    // Installed before the plug-in opens a window, so that Qt's dialogs and buttons are built with
    // translated texts.
    InstalaTraducaoQt(app, options.language);
    options.params = parser.values(paramOpt);
    // Without the option exitAfterMs keeps its -1, which is distinct from an explicit 0.
    if (parser.isSet(exitAfterOpt))
        options.exitAfterMs = parser.value(exitAfterOpt).toInt();

    // Declared outside the try block because the plug-in runs on this same connection after it.
    // Being declared after the application object, it is also closed before that object is
    // destroyed.
    std::unique_ptr<plantdb::Connection> connection;
    try {
        // Must be asked before the connection is opened, since opening with create makes the file
        // and the answer would then be no.
        const bool fresh = !QFileInfo::exists(options.database);
        // Only the demo database may be created. A mistyped --database path stops here instead of
        // leaving a new, empty plant behind.
        if (fresh && parser.isSet(databaseOpt)) {
            std::fprintf(stderr, "plant-host: the database %s does not exist\n", qPrintable(options.database));
            return 2;
        }
        plantdb::ConnectOptions co;
        co.path = options.database;
        // An empty user opens the session as the file's default user, and the password is then not
        // checked.
        co.user = parser.value(userOpt);
        co.password = qEnvironmentVariable("PLANT_DB_PASSWORD");
        co.create = fresh;
        connection = plantdb::Connection::open(co);
        // The schema comes first because the demo rows need its tables. Later runs find the file
        // and skip both steps, keeping what was written to it.
        if (fresh) {
            plantdb::createSchema(*connection);
            plantdb::seedDemo(*connection);
        }
        // Written before RunPlugin loads the library, so that the rows are already there when its
        // exports run.
        WriteHandOverRows(*connection, HandOverParams(options));
        for (const QString& line : StationNotice(*connection))
            std::printf("plant-host: %s\n", line.toLocal8Bit().constData());
        // Output to a pipe or file is buffered in blocks; without the flush the notice could
        // appear only after the plug-in has ended.
        std::fflush(stdout);
    } catch (const plantdb::DatabaseError& e) {
        std::fprintf(stderr, "plant-host: cannot open the database %s: %s\n", qPrintable(options.database),
                     qPrintable(e.text()));
        return 2;
    }
    return RunPlugin(options, *connection);
}
