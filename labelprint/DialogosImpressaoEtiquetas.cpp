#include "labelprint/DialogosImpressaoEtiquetas.h"

QPointer<TFormBase> F_ImpressaoEtiquetasTara;
QPointer<TFormBase> F_ImpressaoEtiquetaSaldoProducao;
QPointer<TFormBase> F_ImpressaoEtiquetaQuantidade;
QPointer<TFormBase> F_ControleParadaProducao;

namespace {

TFormBase* Reservado(QWidget* owner, const QString& nome)
{
    auto* f = new TFormBase(owner);
    f->setObjectName(nome);
    f->hide();
    return f;
}

} // namespace

void CriaF_ImpressaoEtiquetasTara(QWidget* owner)
{
    F_ImpressaoEtiquetasTara = Reservado(owner, QStringLiteral("F_ImpressaoEtiquetasTara"));
}

void CriaF_ImpressaoEtiquetaSaldoProducao(QWidget* owner)
{
    F_ImpressaoEtiquetaSaldoProducao = Reservado(owner, QStringLiteral("F_ImpressaoEtiquetaSaldoProducao"));
}

void CriaF_ImpressaoEtiquetaQuantidade(QWidget* owner)
{
    F_ImpressaoEtiquetaQuantidade = Reservado(owner, QStringLiteral("F_ImpressaoEtiquetaQuantidade"));
}

void CriaF_ControleParadaProducao(QWidget* owner)
{
    F_ControleParadaProducao = Reservado(owner, QStringLiteral("F_ControleParadaProducao"));
}

void LiberaDialogo(QPointer<TFormBase>& dialogo, QWidget* owner)
{
    if (!dialogo || dialogo->parent() != owner)
        return;
    delete dialogo.data();
    dialogo.clear();
}
