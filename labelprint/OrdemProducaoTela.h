/*
 * Joins the order logic to the real form. The class implements the interface that TOrdemProducao
 * calls and also owns that object, so the two live and die together. Outside code works through
 * Ordem, and the overrides serve as its way back to the form.
 */
#pragma once

#include "labelprint/OrdemProducao.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

// The production-order road on the production-exit screen: the screen's controls and the login
// context behind the road's screen interface, and the road itself.
class TOrdemProducaoTela : public TComportamentoTela, public TTelaOrdemProducao {
public:
    explicit TOrdemProducaoTela(TF_ImpressaoEtiquetas& tela);
    ~TOrdemProducaoTela() override;

    // Must stay declared ahead of t_ only as long as its constructor makes no calls on the screen
    // interface, since members are built in declaration order.
    TOrdemProducao Ordem;

    db::Query& Linha() override;
    double ProcessoAtual() override;
    QString TipoLinha() override;
    void AbreParametros(double codigoEmpresa) override;
    db::Query& Parametros() override;
    db::Query& DetalhesProduto() override;
    QString TextoProduto() override;
    void SetTextoProduto(const QString& texto) override;
    bool ProcessoVisivel() override;
    bool ResumoLoteVisivel() override;
    bool ComboOrdemHabilitado() override;
    void HabilitaComboOrdem(bool habilita) override;
    QVariant ChaveComboOrdem() override;
    void SetChaveComboOrdem(const QVariant& chave) override;
    QString TextoComboOrdem() override;
    void MostraMensagem(const QString& texto, int tamanhoFonte) override;
    void Habilita_Desabilita_Botoes(bool situacao) override;
    void DesabilitaReimpressao() override;
    bool DataAbateVisivel() override;
    void MostraDataAbate(bool visivel) override;
    void SetDataAbateReprocesso(const QDateTime& data) override;
    void MostraEtiquetaPallet(bool visivel) override;
    void ResumoAberto() override;
    void ResumoLoteAberto() override;
    bool PesagemAutomatica() override;
    void Liga(bool ligado) override;
    void ConfirmaPesagem() override;
    void DesligaConfirmacao() override;
    void MostraDescricaoProduto(const QString& descricao, int tamanhoFonte) override;
    void LimpaPesagem() override;
    void HabilitaPallet(bool habilita) override;
    void ExibePainelLoteAbate() override;
    void CarregaLotesAbateOrdem(double idTabelaPcp) override;
    void SaidaProduto() override;
    void EncerraMultiplasEtiquetas() override;
    void ReabreDetalhesProduto(double ordem, double item, const QString& produto) override;

private:
    // Borrowed, not owned: the form has to outlive this object, whose destructor runs while the
    // form is being torn down.
    TF_ImpressaoEtiquetas& t_;
    // Handle of the summary grid's row-change connection, kept so that the destructor can cut it.
    QMetaObject::Connection linhaResumo_;
};
