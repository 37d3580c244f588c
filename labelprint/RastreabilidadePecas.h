#pragma once

#include "platform/db/Query.h"

#include <QString>

// The pieces of one order item that slaughter destinations with piece control follow: how many
// pieces entered the order (deboning weighings of the group's raw materials, carcasses of the
// order's slaughter day) and how many the order's boxes already took for the product, for the
// other products of its group and for its compositions.
class TRastreabilidadePecas {
public:
    TRastreabilidadePecas();

    // Reopens the figures of the product's order item. A failure leaves the query closed and
    // gives false: the figures are a help for the operator and never stop the weighing.
    bool AbreRastreabilidade(const QString& codigo_produto, double id_item_tabela_pcp);

    db::Query Q_Rastreabilidade;
};
