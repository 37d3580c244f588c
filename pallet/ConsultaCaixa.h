#pragma once

#include "pallet/ConsultasPallet.h"
#include "pallet/LeituraCaixaDialogo.h"

namespace SqlConsultaCaixa {
// The live box of a number (parameter numero_caixa) with its product, lot, printed production
// date, weights, pallet, pallet situation, address and chamber.
QStringList LoteEntrada();
} // namespace SqlConsultaCaixa

// What the box query needs of its dialog besides reading.
// (CaixaAberta enables "<F5> &OK" exactly when a box was found.)
class TTelaConsultaCaixa : public virtual TTelaLeituraCaixa {
public:
    // The reader port and the player are closed and the dialog closes.
    virtual void FechaDialogo() = 0;
};

// "Consulta Caixa": the operator reads or types a box label, sees the box with its pallet,
// address and chamber, and the confirmation takes it off its pallet through the pallet package.
// The removal is one statement that commits by itself: nothing is held open meanwhile.
class TConsultaCaixa {
public:
    // `pallet`: the pallet screen's queries (its barcode layouts).
    TConsultaCaixa(TTelaConsultaCaixa& tela, TConsultasPallet& pallet);

    db::Query Q_LoteEntrada;

    // Set by the pallet screen's Retirar: the confirmation removes the box.
    bool retirar = false;

    void setCodigoEmpresa(double empresa) { leitura_.setCodigoEmpresa(empresa); }
    TLeituraCaixaDialogo& Leitura() { return leitura_; }

    // "<F5> &OK". A package refusal goes on to the caller with the dialog left open.
    void Confirma();

private:
    void Aviso(const QString& texto);

    TTelaConsultaCaixa& tela_;
    TLeituraCaixaDialogo leitura_;
};
