#include "frame/EsperaBanco.h"

#include "frame/StationSettings.h"
#include "frame/UiThread.h"
#include "platform/db/Database.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>

#include <dlfcn.h>

namespace {
// Calls of the user-interface thread that wait now (several connections may). Written on that
// thread only; read from any (a watchdog, a test).
std::atomic<int> esperasIndicadas{0};

// Sends the cursor to the X server now. Nothing of Qt's event loop may run here: the thread is
// inside a statement that waits, and a timer, a key or a worker's call would run another
// statement on the same connection in the middle of it. So the X connection's output is flushed
// directly, when the station runs on X; elsewhere the cursor shows with the next repaint.
void EnviaCursorAoServidor()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    using Flush = int (*)(void*);
    static const Flush flush = [] {
        void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return xcb ? reinterpret_cast<Flush>(dlsym(xcb, "xcb_flush")) : nullptr;
    }();
    if (flush)
        flush(x11->connection());
}
} // namespace

int EsperaBancoMs()
{
    const double segundos = StationSettings::number(QStringLiteral("database/wait_seconds"));
    return segundos > 0 ? int(std::min(segundos, 86400.0) * 1000) : 0;
}

void AplicaEsperaBanco()
{
    db::moduleSession().setBusyWait(EsperaBancoMs(), &IndicaEsperaBanco);
}

void RetiraEsperaBanco()
{
    db::moduleSession().setBusyWait(-1, nullptr);
    while (esperasIndicadas > 0)
        IndicaEsperaBanco(false);
}

void IndicaEsperaBanco(bool esperando)
{
    if (!OnUiThread() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (esperando) {
        ++esperasIndicadas;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // The thread goes on waiting: the window system must see the cursor now.
        EnviaCursorAoServidor();
    } else if (esperasIndicadas > 0) {
        --esperasIndicadas;
        QGuiApplication::restoreOverrideCursor();
    }
}

bool EsperaBancoIndicada()
{
    return esperasIndicadas.load() > 0;
}
