#include "Diario.h"

#include <chrono>
#include <cstdio>

namespace diario {

namespace {

// Fields before the text, by line type (the type included).
int CamposDoTipo(const QString& tipo)
{
    if (tipo == QLatin1String("leitura"))
        return 7;
    if (tipo == QLatin1String("confirmacao"))
        return 4;
    if (tipo == QLatin1String("trabalho"))
        return 4;
    if (tipo == QLatin1String("retencao"))
        return 3;
    return 1;
}

} // namespace

int64_t Agora()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Escreve(const QString& linha)
{
    std::fputs(linha.simplified().toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

void Escreve(const QStringList& campos, const QString& texto)
{
    Escreve(texto.isEmpty() ? campos.join(QLatin1Char(' ')) : campos.join(QLatin1Char(' ')) + QLatin1Char(' ') + texto);
}

Linha Le(const QString& linha)
{
    Linha l;
    const QString t = linha.trimmed();
    const int n = CamposDoTipo(t.section(QLatin1Char(' '), 0, 0));
    l.campos = t.section(QLatin1Char(' '), 0, n - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    l.texto = t.section(QLatin1Char(' '), n);
    // A line cut short (the station was killed while writing it) counts as none.
    if (l.campos.size() < n)
        l.campos = QStringList{QString()};
    return l;
}

} // namespace diario
