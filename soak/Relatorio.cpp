/*
 * Gathers the result lines of a run and decides from them whether it failed. Only entries added
 * through Zero can fail it, when their number is not 0; Figura and Meta just inform, so a missed
 * goal leaves Falhou false.
 */
#include "Relatorio.h"

#include <algorithm>
#include <cmath>

void TRelatorio::Zero(const QString& nome, qint64 valor, const QString& detalhe)
{
    linhas_.push_back({nome,
                       detalhe.isEmpty() ? QString::number(valor) : QStringLiteral("%1 (%2)").arg(valor).arg(detalhe),
                       true, valor});
}

void TRelatorio::Figura(const QString& nome, const QString& valor)
{
    linhas_.push_back({nome, valor, false, 0});
}

void TRelatorio::Meta(const QString& nome, double valor, double limite, const QString& unidade)
{
    // The limit itself counts as missed. The unit fills both places marked %2.
    Figura(nome,
           QStringLiteral("%1 %2 (goal under %3 %2: %4)")
               .arg(valor, 0, 'f', 1)
               .arg(unidade)
               .arg(limite)
               .arg(valor < limite ? QStringLiteral("met") : QStringLiteral("missed")));
}

bool TRelatorio::Falhou() const
{
    return !Falhas().isEmpty();
}

QStringList TRelatorio::Falhas() const
{
    QStringList r;
    for (const Linha& l : linhas_)
        if (l.zero && l.numero != 0)
            r << QStringLiteral("%1 %2").arg(l.numero).arg(l.nome);
    return r;
}

QStringList TRelatorio::Linhas(const QString& resumo) const
{
    QStringList r;
    for (const Linha& l : linhas_)
        r << l.nome + QStringLiteral(": ") + l.valor;
    r << resumo;
    return r;
}

// Returns the first match; a figure gives 0, just as an unknown name does.
qint64 TRelatorio::Valor(const QString& nome) const
{
    for (const Linha& l : linhas_)
        if (l.nome == nome)
            return l.numero;
    return 0;
}

// Nearest-rank quantile, with no interpolation: q = 0.5 over 5 values gives ceil(2.5) = 3, the
// third smallest. The clamp makes q = 0 return the smallest.
double Quantil(std::vector<double> valores, double q)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const size_t rank = size_t(std::ceil(q * double(valores.size())));
    return valores[std::clamp<size_t>(rank, 1, valores.size()) - 1];
}
