#pragma once

// A loopback label printer behind a station's printer port, and a text layout of one line, for
// the tests that print production labels with the real label worker.

#include "support/PlantRows.h"
#include "support/PrinterPeers.h"

#include "frame/StationSettings.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

// A printer listening on loopback, where the station's port `porta` ("LPT1") leads.
inline std::unique_ptr<TcpPrinterSink> ImpressoraNaPorta(const QString& porta)
{
    auto impressora = std::make_unique<TcpPrinterSink>();
    StationSettings::setValue(QStringLiteral("printers/") + porta,
                              QStringLiteral("socket://127.0.0.1:%1").arg(impressora->port()));
    return impressora;
}

// Layout `id` prints one line: the column `campo` of its statement `sqlLayout`.
inline void LayoutDeUmaLinha(plantdb::Connection& conexao, int id, const QString& sqlLayout, const QString& campo)
{
    plantdb::test::PlantRows linhas(conexao);
    linhas.labelLayout({.id = id, .description = QStringLiteral("CAIXA"), .sql = sqlLayout});
    linhas.layoutRegister(id, id, 1, 0);
    linhas.layoutField({id, 1, QStringLiteral("V"), campo});
}

// On a screen in production: product 10001 of order 1 (item 11) named, 4 pieces, lot 77 (id 900)
// and 12.500 kg net with a tare of 0.300 shown. The details row stands in for the product road's:
// the product with its item in the order.
inline void PesagemDoProduto(TF_ImpressaoEtiquetas* t)
{
    t->Q_DetalhesProduto.setSql(QStringLiteral(
        "SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, 30 DIAS_VALIDADE"
        "  FROM ZEFRA_VEN.PRODUTO P, ZEFRA_PCP.ITEM_TABELA_PCP I"
        " WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"
        "   AND I.ID_TABELA_PCP = :ORDEM_PRODUCAO AND I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP"
        "   AND :ORIGEM IS NOT NULL"));
    t->Edit2->setText(QStringLiteral("10001"));
    t->TavrelSpinEdit1->setValue(4);
    t->codigo_produto_new = QStringLiteral("10001");
    t->Passos.LocalizaOrdemProducao(QStringLiteral("10001"));
    t->ReabreDetalhesProduto(1, 11, QStringLiteral("10001"));
    MostraValorExibido(t->Label22, 77, QStringLiteral("77"));
    t->parametro_lote = 900;
    MostraPesoExibido(t->lblPesoBruto, 12.8);
    MostraPesoExibido(t->lblTara, 0.3);
    MostraPesoExibido(t->lblPesoLiq, 12.5);
}
