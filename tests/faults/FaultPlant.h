#pragma once

// The plant of the fault tests, shared by the tests and the station driver: company 1 prints
// its factory code, box labels of 16 characters (box id in 9 digits, factory "001", filler),
// one product whose pallets close at 3 boxes, open product pallets and free boxes.

#include "support/PlantRows.h"

#include "platform/plantdb/Connection.h"

#include <QString>

namespace faults {

constexpr int CaixasPorPallet = 3;

inline QString CodigoCaixa(int caixa)
{
    return QStringLiteral("%1").arg(caixa, 9, 10, QLatin1Char('0')) + QStringLiteral("0010000");
}

inline QString NumeroCaixa(int caixa)
{
    return QStringLiteral("%1").arg(caixa, 9, 10, QLatin1Char('0')) + QStringLiteral("001");
}

inline double PesoCaixa(int caixa)
{
    return 10 + caixa % 7 * 0.25;
}

inline void PreparaPlanta(plantdb::Connection& c, int pallets, int caixas)
{
    plantdb::test::PlantRows rows(c);
    c.execute(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, MENSAGEM_AUTOMATICA, "
                             "IMP_ETIQUETA_MONTAGEM_PALLET, UTILIZA_BLOQ_DESTINO_PALLET_OV) VALUES (1, 0, 0, 1)"));
    c.execute(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) "
                             "VALUES (1, 1)"));
    rows.barcodeLayout(1, 16);
    rows.barcodePiece(1, QStringLiteral("NUMERO_CAIXA"), 1, 9);
    rows.barcodePiece(1, QStringLiteral("CODIGO_FABRICA"), 10, 3);
    c.execute(
        QStringLiteral("INSERT INTO ZEFRA_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ORIGEM) VALUES (1, 'L1', 'D')"));
    rows.product({.seq = 1, .code = 111, .line = 1, .boxesPerPallet = CaixasPorPallet});
    for (int p = 1; p <= pallets; ++p)
        rows.pallet({10 + p, QStringLiteral("N"), 1, QStringLiteral("I")});
    for (int i = 1; i <= caixas; ++i)
        rows.box({.id = i, .number = NumeroCaixa(i), .product = 1, .weight = PesoCaixa(i), .live = true});
}

// What a label station of the fault tests needs besides the schema: company 1 numbers its
// boxes in eight digits followed by the factory code of line 1 (001), and layout 901 prints
// the box number of the label.
inline void PreparaEtiquetas(plantdb::Connection& c)
{
    plantdb::test::PlantRows rows(c);
    c.execute(QStringLiteral("INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO')"));
    c.execute(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) VALUES (1, 1)"));
    c.execute(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, CODIGO_FABRICA,"
                             " TIPO_PROCESSO) VALUES (1, 1, 1, 'D')"));
    rows.product({.seq = 1, .code = 111});
    rows.pallet({11, QStringLiteral("N"), 1, QStringLiteral("I")});
    rows.labelLayout(
        {.id = 901, .description = QStringLiteral("CAIXA"), .sql = QStringLiteral("SELECT :NUMERO_CAIXA N FROM DUAL")});
    rows.layoutRegister(901, 1, 1, 0);
    rows.layoutField({1, 1, QStringLiteral("V"), QStringLiteral("N")});
}

} // namespace faults
