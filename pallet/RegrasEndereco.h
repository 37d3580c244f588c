#pragma once

#include <QString>

#include <optional>

// Rules of the chambers' storage addresses that the addressing and transfer screens share.

// The motive of the address's current block: its newest block row while the address is in
// situation "B"; nothing when the address may be used.
std::optional<QString> MotivoBloqueioEndereco(double idEndereco);

// The market an address keeps (ID_DESTINO_ABATE of the address); 0 when it takes every market.
double MercadoEndereco(double idEndereco);

// The chamber lookups' statement: `selecao` (the select list) over the company's active
// chambers that have addresses in its stores, `almoxarifados` being the stores' table or view;
// ordered by description. Only the company's number reaches the text.
QString SqlPesquisaCamaras(const QString& selecao, const QString& almoxarifados, double empresa);
