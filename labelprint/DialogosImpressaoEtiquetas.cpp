/*
 * Creates the production-exit screen's helper dialogs for a given owner and publishes each through
 * a global pointer. The globals defined here are QPointers, so they read null once their dialog is
 * destroyed and must be tested before use. Creating a dialog again repoints its global without
 * deleting the earlier one.
 */
#include "labelprint/DialogosImpressaoEtiquetas.h"

QPointer<TF_ImpressaoEtiquetasTara> F_ImpressaoEtiquetasTara;
QPointer<TF_ImpressaoEtiquetaSaldoProducao> F_ImpressaoEtiquetaSaldoProducao;
QPointer<TF_ImpressaoEtiquetaQuantidade> F_ImpressaoEtiquetaQuantidade;

void CriaF_ImpressaoEtiquetasTara(QWidget* owner)
{
    F_ImpressaoEtiquetasTara = new TF_ImpressaoEtiquetasTara(owner);
    F_ImpressaoEtiquetasTara->hide();
}

void CriaF_ImpressaoEtiquetaSaldoProducao(QWidget* owner, std::function<db::Query*()> detalhes)
{
    F_ImpressaoEtiquetaSaldoProducao = new TF_ImpressaoEtiquetaSaldoProducao(owner, std::move(detalhes));
}

void CriaF_ImpressaoEtiquetaQuantidade(QWidget* owner, TEstadoImpressaoEtiquetas& estado,
                                       std::function<void(int)> imprime, std::function<double()> empresa)
{
    F_ImpressaoEtiquetaQuantidade
        = new TF_ImpressaoEtiquetaQuantidade(owner, estado, std::move(imprime), std::move(empresa));
}

void CriaF_ControleParadaProducao(QWidget* owner)
{
    F_ControleParadaProducao = new TF_ControleParadaProducao(owner);
}
