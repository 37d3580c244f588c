#pragma once

#include "labelprint/U_ImpressaoEtiquetas.h"

// The pre-label road on the production-exit screen: F9 opens the reading dialog while weighing
// is active and carries the pre-label id and piece count into the screen; on lines whose
// pre-labels fix the order, the order combo is set to it and locked.
class TPreEtiquetaTela : public TComportamentoTela {
public:
    explicit TPreEtiquetaTela(TF_ImpressaoEtiquetas& tela);

    void btnLerPreEtiquetaClick();
    void AtualizaBotaoPreEtiqueta();
    // The taken pre-label let go: product and pieces open again by their own rules.
    void LargaPreEtiqueta();

private:
    double CampoLinha(const char* campo) const;
    // The order of the pre-label becomes the only one offered and is chosen in the locked combo.
    void FixaOrdem(double idPreEtiqueta);

    TF_ImpressaoEtiquetas& t_;
};
