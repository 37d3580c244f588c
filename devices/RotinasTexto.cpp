#include "devices/RotinasTexto.h"

QString SubstituirCaractere(const QString& texto, QChar de, QChar para)
{
    QString t = texto;
    t.replace(de, para);
    return t;
}

QString SomenteNumeros(const QString& texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    }
    return digitos;
}
