#pragma once

#include <QString>

// The system's texts are written in the sources as UTF-8 ("Código de Barras não parametrizado!"):
// S() makes one a QString.
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The old string copy: `count` characters from the 1-based `index`; fewer when the text ends
// first, none when the index lies past its end; an index below 1 starts at the first character.
inline QString Copia(const QString& s, int index, int count)
{
    if (count <= 0)
        return QString();
    return s.mid(index < 1 ? 0 : index - 1, count);
}
