#pragma once

#include "devices/U_RotinaBalanca.h"

// The generic scale of the tests and the benchmark: the status character at 1, the weight in
// the 7 characters from 3 with 2 implied decimals ("S 0012.50" is a stable 12.5).
inline void LayoutPosicional(TBalanca& b)
{
    b.PosicaoCaracterEstabilizacao = 1;
    b.CaracterPesoEstavel = QStringLiteral("S");
    b.PosicaoInicioPeso = 3;
    b.TamanhoPeso = 7;
    b.CasasDecimaisPeso = 2;
    b.UtilizaEstabilizacaoBalanca = 1;
}
