#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace ui {

// How the reports measure their texts, in millimetres on paper, with the font they print in: the
// laying out wraps by these measures and the painting draws in the same font, so a text laid out
// to fit its column fits it on the page, on screen and in print alike.

// The space kept free on each side of a text inside its element, so that two columns side by side
// never read as one ("1" beside "10").
constexpr double kFolgaTexto = 0.6;

// Draws `texto` in the reports' font inside `area` (millimetres) on a page painted at
// `pixelsPorMm` device pixels per millimetre. The text is laid out at the resolution the measures
// take and scaled to the device, so it takes on every device (a screen's preview, a printer, a
// PDF) the room the measures gave it. Returns where it was drawn, in millimetres.
QRectF DesenhaTexto(QPainter& painter, const QRectF& area, int flags, const QString& texto, double pontos, bool negrito,
                    double pixelsPorMm);

// Width of one line of text and the distance from line to line, in millimetres.
double LarguraTexto(const QString& texto, double pontos, bool negrito);
double AlturaLinha(double pontos, bool negrito);

// The text broken into lines no wider than `largura` millimetres: between words where it can,
// inside a word that is wider alone; line breaks of the text are kept.
QStringList QuebraLinhas(const QString& texto, double largura, double pontos, bool negrito);

} // namespace ui
