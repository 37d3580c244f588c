#pragma once

// The small plant that the reading tests share: company 1 with its parameters, a 16-character
// box label layout (box number, factory code, filler), two lines of different origins, four
// products (the second may stand in for the first), a sales order, pallet 10 of product 1 with
// a minimum of 3 boxes, and box 1 of product 1, free.

#include "BancoPallet.h"

#include <gtest/gtest.h>

inline QString codigo(int caixa)
{
    return QStringLiteral("%1").arg(caixa, 9, 10, QLatin1Char('0')) + QStringLiteral("0010000");
}

inline QString numeroCaixa(int caixa)
{
    return QStringLiteral("%1").arg(caixa, 9, 10, QLatin1Char('0')) + QStringLiteral("001");
}

inline void PreparaPlanta(BancoPallet& b)
{
    b.sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, MENSAGEM_AUTOMATICA, "
                         "IMP_ETIQUETA_MONTAGEM_PALLET, UTILIZA_BLOQ_DESTINO_PALLET_OV) VALUES (1, 0, 1, 1)"));
    b.imprimeEmpresa(1, 1);
    b.layout(1, 16);
    b.peca(1, QStringLiteral("NUMERO_CAIXA"), 1, 9);
    b.peca(1, QStringLiteral("CODIGO_FABRICA"), 10, 3);
    b.linha(1, QStringLiteral("D"));
    b.linha(2, QStringLiteral("M"));
    b.produto(1, 111, 1, 3);
    b.produto(2, 222, 1, 3);
    b.produto(3, 333, 1, 3);
    b.produto(4, 444, 2, 3);
    b.sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO_SIMILAR_PALLET (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO) "
                         "VALUES (1, 2)"));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO, ID_DESTINO_ABATE) "
                         "VALUES (500, 'OV', 3)"));
    b.pallet(10, QStringLiteral("N"), 1);
    b.caixa(1, numeroCaixa(1), 1, 10.5);
}

// Pallet 30, open, of product 5 (code 555, line 1), whose item carries `caixasPorPallet` boxes per
// pallet; a null one is an item without that figure.
inline void PalletDoProduto5(BancoPallet& b, const QVariant& caixasPorPallet)
{
    b.linhas.product({.seq = 5, .code = 555, .line = 1, .boxesPerPallet = caixasPorPallet});
    b.pallet(30, QStringLiteral("N"), 5);
}

// When pallet 30 is full, the same on every road that puts boxes on it: at or past a minimum
// above 0 (past it when two stations raced); an item without a boxes-per-pallet figure gives a
// minimum of 0, which no pallet reaches.
struct Enchimento {
    const char* nome;
    QVariant minimo; // the item's boxes per pallet; null: none
    int jaPostas;    // boxes another station put on the pallet first
    int feitas;      // boxes read or allocated here afterwards, one at a time
    int postas;      // of them, put on the pallet before the close action
};

inline auto CasosEnchimento()
{
    return ::testing::Values(Enchimento{"ItemWithoutFigure", QVariant(), 0, 10, 10},
                             Enchimento{"FigureZero", 0, 0, 10, 10}, Enchimento{"SixthBoxCompletesIt", 6, 0, 7, 6},
                             Enchimento{"RaceLeftItAtSix", 6, 6, 1, 0}, Enchimento{"RaceLeftItPastSix", 6, 7, 1, 0});
}

inline std::string NomeEnchimento(const ::testing::TestParamInfo<Enchimento>& i)
{
    return i.param.nome;
}
