#pragma once

// The figures of a soak run, one line each, and the summary that ends them. A figure that must be
// zero (something lost, duplicated, over a limit, refused, half-made, an error shown) fails the
// run when it is not; the other figures inform.

#include <QString>
#include <QStringList>

#include <vector>

class TRelatorio {
public:
    // A figure that must be 0.
    void Zero(const QString& nome, qint64 valor, const QString& detalhe = QString());
    // A figure that informs.
    void Figura(const QString& nome, const QString& valor);
    // A goal of the run: told as met or missed, never failing it.
    void Meta(const QString& nome, double valor, double limite, const QString& unidade);

    bool Falhou() const;
    // The zero figures that are not.
    QStringList Falhas() const;
    // The lines, the summary `resumo` last.
    QStringList Linhas(const QString& resumo) const;
    // A zero figure's value by name (0 when none).
    qint64 Valor(const QString& nome) const;

private:
    struct Linha {
        QString nome;
        QString valor;
        bool zero = false;
        qint64 numero = 0;
    };
    std::vector<Linha> linhas_;
};

// The q-th quantile (0..1) of `valores`, nearest rank; 0 when there are none.
double Quantil(std::vector<double> valores, double q);
