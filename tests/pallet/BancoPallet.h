#pragma once

// A fresh plant database per test (a temporary file with the whole schema), adopted as this
// module's "Data_Base", with small helpers that write the few plant rows a test needs.

#include "support/PlantDbFixture.h"
#include "support/PlantRows.h"

#include "platform/db/Query.h"

#include <QVariant>

#include <memory>

class BancoPallet {
public:
    explicit BancoPallet(plantdb::test::PlantDbFixture::Options opcoes = {})
        : base(opcoes)
        , conexao(&base.db())
    {
        banco = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        banco->adoptHandle(conexao);
    }
    ~BancoPallet() { banco->detachHandle(); }

    void sql(const QString& texto) { conexao->execute(texto); }
    QVariant valor(const QString& texto)
    {
        const plantdb::ResultSet r = conexao->execute(texto);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }
    double numero(const QString& texto) { return valor(texto).toDouble(); }

    // A line of production ('D', 'M', ...) and a product on it.
    void linha(int seq, const QString& origem)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ORIGEM) VALUES (%1, 'L%1', '%2')")
                .arg(seq)
                .arg(origem));
    }
    void produto(int seq, int codigo, int linha, int caixasPorPallet)
    {
        linhas.product({.seq = seq, .code = codigo, .line = linha, .boxesPerPallet = caixasPorPallet});
    }
    // A pallet of the stocking origin; `produto` 0 = none; `extras` sets further columns
    // ("CODIGO_CLIENTE = 1, ...") right after the insert.
    void pallet(int id, const QString& tipo, int produto, const QString& situacao = QStringLiteral("I"),
                const QString& extras = QString())
    {
        linhas.pallet({id, tipo, produto, situacao});
        if (!extras.isEmpty())
            linhas.update(QStringLiteral("ZEFRA_PCP.PALLET"), extras, QStringLiteral("ID_PALLET"), id);
    }
    // A box; `extras` as for pallets.
    void caixa(int id, const QString& numero, int produto, double peso, const QString& extras = QString())
    {
        linhas.box({.id = id, .number = numero, .product = produto, .weight = peso, .live = true});
        if (!extras.isEmpty())
            linhas.update(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"), extras, QStringLiteral("ID_LOTE_ENTRADA"), id);
    }
    // A barcode layout for codes of `comprimento` characters with one piece per call.
    void layout(int id, int comprimento) { linhas.barcodeLayout(id, comprimento); }
    void peca(int layout, const QString& coluna, int posicao, int digitos)
    {
        linhas.barcodePiece(layout, coluna, posicao, digitos);
    }
    void imprimeEmpresa(int empresa, int valor)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) "
                           "VALUES (%1, %2)")
                .arg(empresa)
                .arg(valor));
    }

    // The station ESTACAO01's reader row: "S" a serial reader on `porta`, anything else the
    // keyboard.
    void estacaoLeitor(const QString& tipo, const QString& porta = QString())
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, "
                           "PORTA_LEITOR, TIPO_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, "
                           "PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR) VALUES (1, 1, 'ESTACAO01', %1, '%2', 9600, 8, 1, "
                           "'Nenhum', 'Nenhum')")
                .arg(porta.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + porta + QLatin1Char('\''), tipo));
    }

    // Every box with its pallet, every pallet with its state and weight: equal texts before and
    // after an action mean that it wrote nothing.
    QString estado()
    {
        QString s;
        for (const auto& r : conexao
                                 ->execute(QStringLiteral("SELECT ID_LOTE_ENTRADA, NVL(ID_PALLET, 0) FROM "
                                                          "ZEFRA_PCP.LOTE_ENTRADA ORDER BY 1"))
                                 .rows)
            s += QStringLiteral("%1@%2 ").arg(r[0].toInt()).arg(r[1].toInt());
        for (const auto& r : conexao
                                 ->execute(QStringLiteral("SELECT ID_PALLET, SITUACAO, PESO FROM "
                                                          "ZEFRA_PCP.PALLET ORDER BY 1"))
                                 .rows)
            s += QStringLiteral("P%1:%2:%3 ").arg(r[0].toInt()).arg(r[1].toString()).arg(r[2].toDouble());
        return s;
    }
    // Pallets whose weight is not what their boxes weigh.
    int palletsComPesoErrado()
    {
        return int(numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.PALLET P WHERE ABS(NVL(P.PESO, 0) - "
                                         "(SELECT NVL(SUM(L.PESO), 0) FROM ZEFRA_PCP.LOTE_ENTRADA L "
                                         "WHERE L.ID_PALLET = P.ID_PALLET)) > 0.0005")));
    }
    QVariant palletDaCaixa(int caixa)
    {
        return valor(
            QStringLiteral("SELECT ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1").arg(caixa));
    }

    plantdb::test::PlantDbFixture base;
    plantdb::Connection* conexao;
    std::unique_ptr<db::Database> banco;
    plantdb::test::PlantRows linhas{*conexao};
};
