/*
 * Declares one object that stands between the print screen and two pieces of logic, the product
 * road and the standard-weight mode. It implements both of their screen interfaces, so each road
 * reaches the controls through virtual calls and does not need the form. Events go from the
 * controls into PesoPadrao and Produto, and their effects come back through the overrides. The
 * overrides under "Both roads" give the two a common answer, so they see the same line, boxes and
 * confirmation state.
 */
#pragma once

#include "labelprint/IdentificacaoProduto.h"
#include "labelprint/PesoPadrao.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

#include <QObject>

// The product road and the standard-weight mode on the production-exit screen: the screen's
// controls, the login context and the other behaviours' steps behind the two roads' screen
// interfaces, and the roads themselves.
class TIdentificacaoProdutoTela : public QObject,
                                  public TComportamentoTela,
                                  public TTelaIdentificacaoProduto,
                                  public TTelaPesoPadrao {
    Q_OBJECT
public:
    // Keeps a reference to tela and hands it and its queries to the roads, so the screen must
    // outlive this object.
    explicit TIdentificacaoProdutoTela(TF_ImpressaoEtiquetas& tela);

    // Has to stay declared above Produto: members are built in declaration order, and Produto is
    // handed a reference to this one. In destruction Produto goes first, while this still exists.
    TPesoPadrao PesoPadrao;
    TIdentificacaoProduto Produto;

    // Opens the station's serial product reader (a station whose reader is serial).
    void AbreLeitorProduto();

    // Both roads.
    QString TipoLinha() override;
    QString ArquivoBalanca() override;
    bool ProdutoHabilitado() override;
    bool PesoPadraoMarcado() override;
    bool PesoPadraoVariavelMarcado() override;
    // Called with false to take the confirmation back, so it must be safe to repeat in either
    // state.
    void Confirmacao(bool pronta) override;
    void LimpaBufferBalanca() override;
    void Atualiza_Tara() override;

    // The product road.
    db::Query& Linha() override;
    double ProcessoAtual() override;
    QString TextoProduto() override;
    void SetTextoProduto(const QString& texto) override;
    // Affects typing alone; SetTextoProduto still works while the field is read-only.
    void SetProdutoSomenteLeitura(bool somenteLeitura) override;
    void FocaProduto() override;
    bool ProdutoTemFoco() override;
    bool FocaPecas() override;
    void SetPecas(int pecas) override;
    void SetEstadoPecas(TEstadoPecas estado) override;
    void SetDescricao(const QString& descricao, int tamanhoFonte) override;
    void LimpaLote() override;
    void SetLote(const QString& numero, const QString& descricao) override;
    void HabilitaSaldoProducao(bool habilita) override;
    // Governs CheckBox5 and not cbPesoPadraoVariavel, whose state comes through AplicaModos.
    void HabilitaPesoPadrao(bool habilita) override;
    bool ProcessoVisivel() override;
    bool LoteAbateVisivel() override;
    void SetChaveComboOrdem(const QVariant& chave) override;
    QVariant ChaveComboOrdem() override;
    bool PesagemAutomatica() override;
    void LigaPesagem() override;
    void Desliga() override;
    void MostraAguardandoPesagem() override;
    void DesmarcaDataFixa() override;
    void DescartaNulosBalanca() override;
    bool TimerLeitorAtivo() override;
    void TimerLeitor(bool ativo) override;
    // Ends the silence that begins with each serial packet; a path that handles a packet without
    // reaching this leaves the reader muted.
    void ReiniciaLeituraLeitor() override;
    void MostraMensagem(const QString& texto, int tamanhoFonte) override;
    bool PerguntaSimNao(const QString& texto, int tamanhoFonte) override;
    void MensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro) override;
    void CaixaErro(const QString& texto) override;
    bool Confirma(const QString& texto) override;
    QVariant PesquisaProduto(const QString& sql) override;
    void LocalizaOrdemProducao(const QString& codigo) override;
    void LocalizaProximaOrdem() override;
    void FechaBuscasOrdem() override;
    void AtualizaGridProdutosProcessos() override;
    void SetIdTabelaPCP(double id) override;
    void RecipienteIndustrial() override;
    void BuscaLote() override;
    void ExibePainelLoteAbate() override;
    void CarregaLotesAbateOrdem(double idTabelaPcp) override;
    void PreparaLoteAbate() override;
    void DefineDataImpressao() override;
    void AtualizaRastreabilidadeDataImpressao() override;
    void BitBtn31Click() override;
    bool ConfereEtiquetasInternas() override;
    int EtiquetasLidas() override;
    void DescartaEtiquetasLidas() override;
    void ReabreGRF() override;
    void AtualizaBotaoPreEtiqueta() override;

    // The standard-weight mode.
    db::Query& Parametros() override;
    void AplicaModos(const TModosPeso& modos) override;
    void MostraPesoPadrao(bool visivel) override;
    double ValorPesoPadrao() override;
    void SetValorPesoPadrao(double valor) override;
    void LimpaPesoPadrao() override;
    void FocaPesoPadrao() override;
    // Makes the gross weight label visible and has no counterpart here that hides it.
    void MostraPesoBruto() override;
    void SetPesos(const QString& bruto, const QString& liquido) override;
    void Liga(bool ligado) override;

private:
    // Not owned. Declared last, hence bound after both roads.
    TF_ImpressaoEtiquetas& t_;
};
