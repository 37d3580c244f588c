/*
 * Holds pure text helpers for device frames and number pictures: each builds its result from its
 * arguments alone and keeps no state.
 */
#include "devices/RotinasTexto.h"

QString SubstituirCaractere(const QString& texto, QChar de, QChar para)
{
    QString t = texto;
    t.replace(de, para);
    return t;
}

QString MarcaQuadro(int codigo)
{
    // Code 2 gives the single character U+0002; 0, negative codes and 70000 give an empty text.
    return codigo > 0 && codigo <= 0xFFFF ? QString(QChar(char16_t(codigo))) : QString();
}

QString SomenteNumeros(const QString& texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto) {
        // Only ASCII digits pass, so signs and separators are lost: "-1,5" becomes "15".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    }
    return digitos;
}

QString FormatarFiguraInteira(qlonglong valor, const QString& figura)
{
    // Digits fill the places from the right.
    QString digitos = QString::number(valor < 0 ? -valor : valor);
    // Zero counts as having no digits, so "000" shows 000 and "###" shows nothing.
    if (valor == 0)
        digitos.clear();
    qsizetype lugares = 0;
    for (QChar c : figura)
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++lugares;
    QString resultado;
    qsizetype proximo = digitos.size() - 1; // next digit to place, from the right
    qsizetype lugar = 0;                    // places met, from the right
    for (qsizetype i = figura.size() - 1; i >= 0; --i) {
        const QChar c = figura.at(i);
        if (c != QLatin1Char('0') && c != QLatin1Char('#')) {
            resultado.prepend(c);
            continue;
        }
        ++lugar;
        // The leftmost place takes all digits still left: 1234 in "00-00" places 4, 3, the dash
        // and 2, then 1; in "000" it places 4 and 3, then 12.
        if (lugar == lugares && proximo >= 0) {
            resultado.prepend(digitos.left(proximo + 1)); // every digit left over
            proximo = -1;
        } else if (proximo >= 0) {
            resultado.prepend(digitos.at(proximo--));
        } else if (c == QLatin1Char('0')) {
            resultado.prepend(QLatin1Char('0'));
        }
    }
    if (lugares == 0)
        resultado += digitos;
    // The sign goes before everything, literals included: -7 in "000" gives "-007".
    if (valor < 0)
        resultado.prepend(QLatin1Char('-'));
    return resultado;
}
