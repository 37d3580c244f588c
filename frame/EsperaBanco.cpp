#include "frame/EsperaBanco.h"

#include "frame/StationSettings.h"
#include "frame/UiThread.h"
#include "platform/db/Database.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>

namespace {
// Calls of the user-interface thread that wait now (several connections may). Written on that
// thread only; read from any (a watchdog, a test).
std::atomic<int> esperasIndicadas{0};
} // namespace

int EsperaBancoMs()
{
    const double segundos = StationSettings::value(QStringLiteral("database/wait_seconds"), 60.0).toDouble();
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
        QGuiApplication::sync();
    } else if (esperasIndicadas > 0) {
        --esperasIndicadas;
        QGuiApplication::restoreOverrideCursor();
    }
}

bool EsperaBancoIndicada()
{
    return esperasIndicadas.load() > 0;
}
