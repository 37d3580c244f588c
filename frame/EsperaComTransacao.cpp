/*
 * Checks in turn that an application exists, that the caller is on its thread and that the shared
 * connection is in a transaction, and logs only when all three hold.
 */
#include "frame/EsperaComTransacao.h"

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

bool AvisaEsperaComTransacao(const QString& oQueEspera)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return false;
    const db::Database* banco = db::moduleSession().findDatabase(QStringLiteral("Data_Base"));
    if (!banco || !banco->inTransaction())
        return false;
    qWarning().noquote() << "waiting for the operator inside a write transaction of the shared connection:"
                         << oQueEspera.left(120);
    return true;
}
