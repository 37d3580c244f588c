#pragma once

#include "platform/db/Query.h"

#include <QString>

// Where are the pallets stored? The descriptions of the allocated addresses that hold complete
// or incomplete pallets, narrowed to one pallet and to one product code (0 = any).
class TConsultaPallet {
public:
    TConsultaPallet();

    db::Query Q_Pallet;

    void Localiza(double pallet, double produto);
    // The product's description for Label3: "<Todos>" for 0, empty when there is no such product.
    static QString DescricaoProduto(double produto);

    // The lookups' statements.
    static QString SqlPesquisaPallet();
    static QString SqlPesquisaProduto();
};
