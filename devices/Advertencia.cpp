/*
 * Shows a warning box at once, or from the event loop, where destroying the context object first
 * cancels it.
 */
#include "devices/Advertencia.h"

#include "frame/Services.h"

#include <QTimer>

void MostrarAdvertencia(const QString& texto, QWidget* parent)
{
    Messages().messageBox(parent, texto, QStringLiteral(".:: Advertência ::."), MsgIcon::Warning, MsgOk);
}

void MostrarAdvertenciaAdiada(QObject* contexto, const QString& texto)
{
    QTimer::singleShot(0, contexto, [texto] { MostrarAdvertencia(texto); });
}
