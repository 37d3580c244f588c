#pragma once

#include <QString>

class QObject;
class QWidget;

// Device set-up problems: the application's message box with the warning caption and icon.
void MostrarAdvertencia(const QString& texto, QWidget* parent = nullptr);

// The same, shown once control is back in the event loop: for reports raised inside a
// device's own signal (a port that vanished), which must unwind before a modal box runs.
// Nothing is shown when `contexto` is destroyed first.
void MostrarAdvertenciaAdiada(QObject* contexto, const QString& texto);
