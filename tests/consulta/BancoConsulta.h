#pragma once

// A fresh plant database per test, adopted as this module's "Data_Base", holding the least a
// box needs to be found by the label query: a store, a material, a product on it, and the
// 30-character box barcode (box number 1-9, factory code 10-12) of company 1, which prints its
// factory code. Tests add the rows of the case they show.

#include "support/PlantDbFixture.h"
#include "support/PlantRows.h"
#include "support/PrintTo.h"

#include "platform/db/Query.h"

#include <QStringList>
#include <QVariant>

#include <memory>

class BancoConsulta {
public:
    explicit BancoConsulta(plantdb::test::PlantDbFixture::Options opcoes = {})
        : base(opcoes)
        , conexao(&base.db())
    {
        banco = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        banco->adoptHandle(conexao);
        if (opcoes.seed)
            return;
        sql("INSERT INTO ZEFRA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (10, 'ACABADO', 1)");
        sql("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_ALMOXARIFADO) VALUES (1, 'MAT', 10)");
        linhas.product({.seq = 1, .code = 10001, .description = QStringLiteral("PICANHA"), .material = 1});
        layout(1, 30);
        peca(1, "NUMERO_CAIXA", 1, 9);
        peca(1, "CODIGO_FABRICA", 10, 3);
        sql("INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) VALUES (1, 1)");
    }
    ~BancoConsulta() { banco->detachHandle(); }

    void sql(const QString& texto) { conexao->execute(texto); }
    void sql(const char* texto) { sql(QString::fromUtf8(texto)); }

    // A live box of product 1 (weight 18.5, tare 0.5) printed at `emissao` ("DD/MM/YYYY
    // HH24:MI:SS"); `extras` sets further columns ("ID_PALLET = 3, ...") right after.
    void caixa(int id, const QString& numero, const QString& emissao = QStringLiteral("01/03/2024 08:00:00"),
               const QString& extras = QString())
    {
        linhas.box({.id = id,
                    .number = numero,
                    .product = 1,
                    .weight = 18.5,
                    .tare = 0.5,
                    .quantity = 1,
                    .printedAt = emissao,
                    .live = true});
        if (!extras.isEmpty())
            linhas.update(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"), extras, QStringLiteral("ID_LOTE_ENTRADA"), id);
    }
    // A reversed print of a box number, with its motive.
    void estorno(int id, const QString& numero, const QString& emissao, const QString& dataEstorno)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA_ESTORNO (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, "
                "PESO, TARA_TOTAL, DATA_PRODUCAO, DATA_ETIQUETA, DATA_ESTORNO, USUARIO_ESTORNO, "
                "CODIGO_ALMOXARIFADO, ID_MOTIVO_ESTORNO_PRODUCAO) VALUES (%1, '%2', 1, 1.25, 0.5, "
                "TRUNC(TO_DATE('%3', 'DD/MM/YYYY HH24:MI:SS')), TO_DATE('%3', 'DD/MM/YYYY HH24:MI:SS'), "
                "TO_DATE('%4', 'DD/MM/YYYY HH24:MI:SS'), 'OPERADOR', 10, 3)")
                .arg(id)
                .arg(numero, emissao, dataEstorno));
    }
    void layout(int id, int comprimento) { linhas.barcodeLayout(id, comprimento); }
    void peca(int layout, const char* coluna, int posicao, int digitos)
    {
        linhas.barcodePiece(layout, QLatin1String(coluna), posicao, digitos);
    }

    plantdb::test::PlantDbFixture base;
    plantdb::Connection* conexao;
    std::unique_ptr<db::Database> banco;
    plantdb::test::PlantRows linhas{*conexao};
};

// A 30-character label code for a 9-digit box number and factory code 001.
inline QString CodigoEtiqueta(const QString& numero9)
{
    return numero9 + QStringLiteral("001") + QStringLiteral("100010185003240301");
}
