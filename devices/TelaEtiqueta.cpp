/*
 * Supplies the default answers of a label job's link to its screen, so a subclass overrides just
 * the parts it offers. Progress, status and query calls do nothing or return null. The notice of a
 * failed label goes through the virtual message call, so overriding that one changes both.
 */
#include "devices/TelaEtiqueta.h"

#include "frame/Services.h"

#include <QWidget>

TParteTela ParteDaConsulta(TConsultaTela qual)
{
    switch (qual) {
    case TConsultaTela::Rastreabilidade: return TParteTela::Rastreabilidade;
    case TConsultaTela::Resumo: return TParteTela::Resumo;
    case TConsultaTela::BuscaPallet: return TParteTela::BuscaPallet;
    case TConsultaTela::SaldoProducao: return TParteTela::SaldoProducao;
    }
    return TParteTela::SaldoProducao;
}

// temDono_ remembers that an owner was given, since a guarded pointer is null both for none and
// for a destroyed one.
TTelaEtiqueta::TTelaEtiqueta(QObject* dono, TPartesTela partes)
    : dono_(dono)
    , temDono_(dono != nullptr)
    , partes_(partes)
{
}

TTelaEtiqueta::~TTelaEtiqueta() = default;

void TTelaEtiqueta::IniciarProgresso(int) { }

void TTelaEtiqueta::AvancarProgresso() { }

void TTelaEtiqueta::MostrarStatus(const QString&, bool) { }

void TTelaEtiqueta::MostrarMensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    // The cast gives null for a destroyed owner or one that is no widget.
    Messages().mensagemPadrao(qobject_cast<QWidget*>(dono_.data()), texto, tamanhoFonte, somErro);
}

void TTelaEtiqueta::MostrarEtiquetaNaoImpressa(const QString& texto, const QString&, bool, int tamanhoFonte,
                                               bool somErro)
{
    MostrarMensagem(texto, tamanhoFonte, somErro);
}

void TTelaEtiqueta::MostrarPainelConfirmacao(bool) { }

db::Query* TTelaEtiqueta::Consulta(TConsultaTela)
{
    return nullptr;
}

void TTelaEtiqueta::ConsultaReaberta(TConsultaTela, db::Query&) { }

QVariant TTelaEtiqueta::PalletProximaCaixa(const QVariant& atual)
{
    return atual;
}

void TTelaEtiqueta::FimExecucao(const TResultadoEtiqueta&) { }
