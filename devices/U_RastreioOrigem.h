#pragma once

#include <QDateTime>
#include <QString>

// The balance of one tracked raw-material item: what its reception brought in, what boxes of
// production orders already took from it, and what is left to produce.
struct TRastreioOrigem {
    double idOrdemRecebimento = 0;
    QDateTime dataRecebimento;
    double idRastreioOrigem = 0;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// One statement on "Data_Base" (on the label worker's thread, the worker's own connection). An
// item that does not exist, is to be ignored or has no box gives zeros and an empty unit;
// database errors reach the caller.
TRastreioOrigem BuscarRastreioOrigem(double idRastreio);
