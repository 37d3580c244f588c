#pragma once

#include <QString>

// The system's texts are written in the sources as UTF-8 ("Código de Barras não parametrizado!"):
// S() makes one a QString.
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}
