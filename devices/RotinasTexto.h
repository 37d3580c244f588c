#pragma once

#include <QChar>
#include <QString>

// Small text routines of the device unit, kept apart from the port routines so that the frame
// parsers need nothing but Qt Core.

// The text with every occurrence of `de` replaced by `para`.
QString SubstituirCaractere(const QString& texto, QChar de, QChar para);

// The character a scale's frame starts or ends with, from its code in the station's
// parameters; no character for 0 or a code beyond one UTF-16 unit.
QString MarcaQuadro(int codigo);

// The characters 0 to 9 of the text, in order; everything else dropped.
QString SomenteNumeros(const QString& texto);

// A whole number by a number picture without decimals ("00000000", "000"): "0" a digit place
// shown as zero when empty, "#" one shown only when filled, anything else written as it stands.
// Digits beyond the places are all kept, before the first place.
QString FormatarFiguraInteira(qlonglong valor, const QString& figura);
