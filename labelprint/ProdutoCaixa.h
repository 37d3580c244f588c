#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// Q_Produto of the production screen: one labelled box with what its copies, reprints,
// reprocessing and reversals check (order, item, pallet, second-copy mark, reversal, layouts
// and their active flag, language, line type, shipping, pre-label, pre-weighing).
void PreparaProdutoCaixa(db::Query& q);

// Opens `q` for a box number; false when no box carries it. Several boxes may carry one number:
// with an id, the query stands on the row of that box (else on the first).
bool AbreProdutoCaixa(db::Query& q, const QString& numeroCaixa, const QVariant& idLoteEntrada = QVariant());

// Neither the item's nor the material's layout is active (a box with no layout at all is
// refused like one with an inactive layout).
bool LayoutCaixaInativo(db::Query& q);
