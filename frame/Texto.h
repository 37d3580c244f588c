#pragma once

#include <QString>

#include <cmath>

// The system's texts are written in the sources as UTF-8 ("Código de Barras não parametrizado!"):
// S() makes one a QString.
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// An id or code as the screens write it in texts and keys: the whole number, without decimals.
inline QString TextoId(double id)
{
    return QString::number(qlonglong(std::llround(id)));
}

// The old string copy: `count` characters from the 1-based `index`; fewer when the text ends
// first, none when the index lies past its end; an index below 1 starts at the first character.
inline QString Copia(const QString& s, int index, int count)
{
    if (count <= 0)
        return QString();
    return s.mid(index < 1 ? 0 : index - 1, count);
}
