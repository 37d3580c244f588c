#pragma once

// A loopback label printer behind a station's printer port, and a text layout of one line, for
// the tests that print production labels with the real label worker.

#include "support/PlantRows.h"
#include "support/PrinterPeers.h"

#include "frame/StationSettings.h"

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
