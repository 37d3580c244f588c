#pragma once

// The small plant of the box dialogs' tests: the reading tests' plant (16-character labels whose
// box number is 9 digits and the factory code), with a material and label layout behind every
// product (the box queries join them), a 10-character layout that cuts past its end, and a
// 6-character one whose box number is its first 4 characters.

#include "pallet/PlantaTeste.h"

inline void PreparaPlantaCaixas(BancoPallet& b)
{
    PreparaPlanta(b);
    b.linhas.labelLayout({.id = 1, .description = QStringLiteral("CAIXA")});
    b.sql(QStringLiteral(
        "INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_LAYOUT_EXP) VALUES (1, 'M', 1)"));
    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET CODIGO_MATERIAL = 1"));
    b.layout(2, 10);
    b.peca(2, QStringLiteral("NUMERO_CAIXA"), 5, 9);
    b.layout(3, 6);
    b.peca(3, QStringLiteral("NUMERO_CAIXA"), 1, 4);
}
