#pragma once

// Where a box is stored (ZEFRA_PCP.LOTE_ENTRADA.ID_CAMARA and ID_ENDERECO_ALMOXARIFADO) follows
// its pallet: every package road that puts a box on a pallet, takes it off, moves a pallet into or
// out of an address or carries it to another chamber goes through these, so that the label query
// never finds a box in one chamber at another chamber's address. A box's stays at addresses
// (ZEFRA_PCP.ENDERECAMENTO_CAIXA) end when it leaves the address and open where it arrives.

#include "platform/plantdb/Connection.h"

#include <QVariant>

namespace plantdb::lugar {

// The box goes onto the pallet: it takes the pallet's address and chamber (a pallet without a
// chamber gives `idCamara`, the caller's).
void caixaNoPallet(Connection& c, const QVariant& idLote, const QVariant& idPallet, const QVariant& idCamara);

// The box leaves its pallet and the pallet's address; it stays in `idCamara` when given, else in
// its own chamber.
void caixaForaDoPallet(Connection& c, const QVariant& idLote, const QVariant& idCamara);

// Every box of the pallet leaves it (and its address), staying in its chamber.
void desmontaPallet(Connection& c, const QVariant& idPallet);

// The pallet's boxes take the pallet's current chamber and address (after the pallet moved).
void caixasSeguemOPallet(Connection& c, const QVariant& idPallet);

// The box is out of stock (reversed): on no pallet, in no chamber, at no address.
void caixaForaDoEstoque(Connection& c, const QVariant& idLote);

// A stay of the box begins at the chamber and address (or chamber alone).
void abreEstadia(Connection& c, const QVariant& idLote, const QVariant& idCamara, const QVariant& idEndereco);

// ALOCADO of an address: 1 exactly while some pallet is stored at it (null: no address).
void atualizaAlocado(Connection& c, const QVariant& idEndereco);

// The pallet is carried to the chamber and address (or none) with every box on it.
void palletPara(Connection& c, const QVariant& idPallet, const QVariant& idCamara, const QVariant& idEndereco);

} // namespace plantdb::lugar
