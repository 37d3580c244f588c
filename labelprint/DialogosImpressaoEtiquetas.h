#pragma once

// The dialogs that the production-exit screen creates, owned by itself, when it is created
// (tare, production balance, multiple-label quantity, production stops), as globals named as
// the forms.

#include "frame/FormBase.h"
#include "labelprint/U_ControleParadaProducao.h"
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"
#include "labelprint/U_ImpressaoEtiquetaSaldoProducao.h"
#include "labelprint/U_ImpressaoEtiquetasTara.h"

#include <QPointer>

extern QPointer<TF_ImpressaoEtiquetasTara> F_ImpressaoEtiquetasTara;
extern QPointer<TF_ImpressaoEtiquetaSaldoProducao> F_ImpressaoEtiquetaSaldoProducao;
extern QPointer<TF_ImpressaoEtiquetaQuantidade> F_ImpressaoEtiquetaQuantidade;

void CriaF_ImpressaoEtiquetasTara(QWidget* owner);
// The balance window reads the product details that `detalhes` gives.
void CriaF_ImpressaoEtiquetaSaldoProducao(QWidget* owner, std::function<db::Query*()> detalhes);
// The quantity dialog starts its jobs through `imprime` and reads the company from `empresa`.
void CriaF_ImpressaoEtiquetaQuantidade(QWidget* owner, TEstadoImpressaoEtiquetas& estado,
                                       std::function<void(int)> imprime, std::function<double()> empresa);
void CriaF_ControleParadaProducao(QWidget* owner);

// Frees a dialog that `owner` created and clears its global; one created by another screen stays.
template <typename F>
void LiberaDialogo(QPointer<F>& dialogo, QWidget* owner)
{
    if (!dialogo || dialogo->parent() != owner)
        return;
    delete dialogo.data();
    dialogo.clear();
}
