#pragma once

#include "devices/TEtiqueta.h"

#include <QString>
#include <QVariant>

// A label the worker prints for a box or a pallet that already exists: one copy of the layout,
// neither numbered nor checked, and no box row written. The caller adds the screen's side and
// whatever else its road carries (line, pallet).
TEtiqueta EtiquetaAvulsa(double idLayout, const QString& numeroCaixa, const QString& porta,
                         const QVariant& codigoEmpresa);

// A pallet's label: "ISENTO" stands for no box number.
TEtiqueta EtiquetaAvulsaPallet(double idLayout, double idPallet, const QString& porta, const QVariant& codigoEmpresa);
