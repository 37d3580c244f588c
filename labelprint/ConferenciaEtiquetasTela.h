#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

#include <vector>

// The internal-label conference on the production-exit screen: the labels read for the box in
// work (the screen's qEtq) and the road that opens the conference dialog for a product that
// requires them.
class TConferenciaEtiquetasTela : public TComportamentoTela {
public:
    explicit TConferenciaEtiquetasTela(TF_ImpressaoEtiquetas& tela);

    // The labels of the last conference, in read order.
    std::vector<TEtiquetaInterna> qEtq;

    // The product in the details requires internal labels.
    bool ExigeLeituraEtiqueta() const;
    // Opens the conference when the product requires it and either `force` is set or a whole
    // internal label waits in the product field; true when the product requires it.
    bool ConfereEtiquetasInternas(bool force);
    int EtiquetasLidas() const { return int(qEtq.size()); }
    void DescartaEtiquetasLidas() { qEtq.clear(); }

private:
    void Conferencia(bool& leitorAberto);
    void Encerra(bool confirmado, bool leitorAberto);

    TF_ImpressaoEtiquetas& t_;
};
