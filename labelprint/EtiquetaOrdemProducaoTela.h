#pragma once

#include "labelprint/EtiquetaOrdemProducao.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

// The order-label field "Etiqueta O.P(F7)" of the production-exit screen: Enter moves on to the
// product field, and leaving the field reads the label.
class TEtiquetaOrdemProducaoTela : public TComportamentoTela, public TTelaEtiquetaOrdemProducao {
public:
    explicit TEtiquetaOrdemProducaoTela(TF_ImpressaoEtiquetas& tela);

    TEtiquetaOrdemProducao Etiqueta;

    double ProcessoAtual() override;
    bool ProdutoHabilitado() override;
    QString TextoProduto() override;
    void IdentificaProduto(const QString& codigoProduto) override;
    bool LocalizaOrdem(double idTabelaPcp) override;
    void Mensagem(const QString& texto) override;
    void DesabilitaBotoes() override;
    void LimpaEtiqueta() override;

private:
    TF_ImpressaoEtiquetas& t_;
};
