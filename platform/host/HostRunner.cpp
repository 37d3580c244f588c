#include "platform/host/HostRunner.h"

#include "platform/plantdb/Connection.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ScreenFn = void (*)(void*, bool);
using LibExitFn = void (*)();

void report(const QString& text)
{
    std::fprintf(stderr, "plant-host: %s\n", text.toLocal8Bit().constData());
}

// Runs one call into the plug-in; an exception that escapes it is reported, never fatal.
template <typename F>
bool guarded(const char* what, F&& call)
{
    try {
        call();
        return true;
    } catch (const plantdb::DatabaseError& e) {
        report(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), e.text()));
    } catch (const std::exception& e) {
        report(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        report(QStringLiteral("%1 failed with an unknown error").arg(QLatin1String(what)));
    }
    return false;
}

// A screen export is a function of the library itself other than the two of its life cycle:
// DBSync takes other arguments and LibExit ends the library, and a name that the library does
// not define may still resolve in one of its dependencies.
bool isScreenExport(void* lib, const QString& name, void* symbol)
{
    if (!symbol || name == QLatin1String("DBSync") || name == QLatin1String("LibExit"))
        return false;
    Dl_info info{};
    void* entry = nullptr; // the symbol's ElfW(Sym)
    link_map* library = nullptr;
    if (!dladdr1(symbol, &info, &entry, RTLD_DL_SYMENT) || !entry || dlinfo(lib, RTLD_DI_LINKMAP, &library) != 0
        || !library)
        return false;
    return ELF64_ST_TYPE(static_cast<const ElfW(Sym)*>(entry)->st_info) == STT_FUNC && info.dli_fname && library->l_name
        && std::strcmp(info.dli_fname, library->l_name) == 0;
}

} // namespace

QStringList HandOverParams(const HostOptions& options)
{
    QStringList params{
        QStringLiteral("SERVER NAME=") + options.database,
        QStringLiteral("DATABASE FILE=") + options.database,
        QStringLiteral("LANGUAGE=") + QString::number(options.language),
    };
    params += options.params;
    return params;
}

void WriteHandOverRows(plantdb::Connection& connection, const QStringList& params)
{
    int position = 0;
    for (const QString& line : params) {
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        connection
            .execute(QStringLiteral(
                         "insert into zefra.zefra_session (name, c_value, n_value) values (:name, :c_value, :n_value)"),
                     {{QStringLiteral("name"), plantdb::BindType::Text, QStringLiteral("*BDE*") + name},
                      {QStringLiteral("c_value"), plantdb::BindType::Text, value},
                      {QStringLiteral("n_value"), plantdb::BindType::Integer, ++position}});
    }
}

int RunPlugin(const HostOptions& options, plantdb::Connection& connection)
{
    void* lib = dlopen(options.library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        report(
            QStringLiteral("cannot load the library %1: %2").arg(options.library, QString::fromLocal8Bit(dlerror())));
        return 2;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    void* screenSymbol = dlsym(lib, options.exportName.toLatin1().constData());
    auto screen
        = isScreenExport(lib, options.exportName, screenSymbol) ? reinterpret_cast<ScreenFn>(screenSymbol) : nullptr;
    if (!dbSync || !libExit || !screen) {
        report(!dbSync || !libExit
                   ? QStringLiteral("the library %1 has no export %2")
                         .arg(options.library, !dbSync ? QStringLiteral("DBSync") : QStringLiteral("LibExit"))
                   : QStringLiteral("the library %1 has no screen export %2").arg(options.library, options.exportName));
        // The library's load-time block has run: it gets its LibExit before it goes, and a
        // library without one stays loaded rather than leave dangling hooks in the process.
        if (libExit) {
            guarded("LibExit", [&] { libExit(); });
            dlclose(lib);
        }
        return 2;
    }

    int code = 0;
    // Smoke runs and screenshots: from MS milliseconds on, close whatever the library has open,
    // each window named once on standard output, so a smoke run shows what was up. The timer
    // goes on ticking after its first shot: a screen that was still being set up then (its set-up
    // runs the event loop, and a slow machine gets there late) is closed as soon as it shows,
    // and the quit reaches the loop that runs by then.
    std::unique_ptr<QTimer> closer;
    QList<QPointer<QWidget>> named;
    if (options.exitAfterMs >= 0) {
        closer = std::make_unique<QTimer>();
        QTimer* timer = closer.get();
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &named] {
            timer->setInterval(50);
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (!named.contains(w)) {
                    named << w;
                    QString line = QStringLiteral("closing window \"%1\"").arg(w->windowTitle());
                    if (auto* box = qobject_cast<QMessageBox*>(w))
                        line += QStringLiteral(": %1").arg(box->text());
                    std::printf("plant-host: %s\n", line.toLocal8Bit().constData());
                    std::fflush(stdout);
                }
                w->close();
            }
            QApplication::quit();
        });
        timer->start(options.exitAfterMs);
    }
    if (!guarded("DBSync", [&] { dbSync(nullptr, &connection, nullptr); }))
        code = 1;
    else if (!guarded(options.exportName.toLatin1().constData(), [&] { screen(nullptr, options.modal); }))
        code = 1;
    else if (!options.modal)
        QApplication::exec();
    closer.reset();
    guarded("LibExit", [&] { libExit(); });
    dlclose(lib);
    return code;
}
