#pragma once

#include <QString>

class QWidget;

// A barcode typed by hand in the pallet screens' box "Código de Barras - Manual" (or one with its
// own caption and label); empty when the operator cancels or types only blanks. The code goes on
// as typed, like a reader's packet.
QString CodigoBarrasManual(QWidget* dono);
QString CodigoBarrasManual(QWidget* dono, const QString& titulo, const QString& rotulo);
