#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace ui {
class DataSource;
}

// What the production-order road needs of the production-exit screen and its login context.
class TTelaOrdemProducao {
public:
    virtual ~TTelaOrdemProducao() = default;

    // The login context: the current line row, the current process, the line type.
    virtual db::Query& Linha() = 0;
    virtual double ProcessoAtual() = 0;
    virtual QString TipoLinha() = 0;

    // The company's parameters (their after-open check may abort).
    virtual void AbreParametros(double codigoEmpresa) = 0;
    virtual db::Query& Parametros() = 0;
    // The product details row of the product being weighed.
    virtual db::Query& DetalhesProduto() = 0;

    virtual QString TextoProduto() = 0; // Edit2
    virtual void SetTextoProduto(const QString& texto) = 0;
    virtual bool ProcessoVisivel() = 0;   // pnlProcesso
    virtual bool ResumoLoteVisivel() = 0; // pnlResumoLote

    // The order combo (cmbPrioridadeOP).
    virtual bool ComboOrdemHabilitado() = 0;
    virtual void HabilitaComboOrdem(bool habilita) = 0;
    virtual QVariant ChaveComboOrdem() = 0;
    virtual void SetChaveComboOrdem(const QVariant& chave) = 0;
    virtual QString TextoComboOrdem() = 0;

    // A notice on the reading screens' message strip: the text in its panel at a font size,
    // OK only.
    virtual void MostraMensagem(const QString& texto, int tamanhoFonte) = 0;
    virtual void Habilita_Desabilita_Botoes(bool situacao) = 0;
    // B_SegundaVia, B_Estorno and b_EstornaUltimaEtiqueta disabled.
    virtual void DesabilitaReimpressao() = 0;
    virtual bool DataAbateVisivel() = 0; // pnlDataAbate
    virtual void MostraDataAbate(bool visivel) = 0;
    virtual void SetDataAbateReprocesso(const QDateTime& data) = 0; // cxDataAbateRep
    virtual void MostraEtiquetaPallet(bool visivel) = 0;            // btnEtqPallet
    virtual void ResumoAberto() = 0;                                // the summary grid shows Q_Resumo again
    virtual void ResumoLoteAberto() { }                             // the lot grid shows Q_ResumoLote again

    // Weighing: automatic weighing ticked, the weighing switch, the confirmation.
    virtual bool PesagemAutomatica() = 0;                                                // CheckBox2
    virtual void Liga(bool ligado) = 0;                                                  // b_Liga
    virtual void ConfirmaPesagem() = 0;                                                  // BitBtn3's action
    virtual void DesligaConfirmacao() = 0;                                               // LedConfirma off
    virtual void MostraDescricaoProduto(const QString& descricao, int tamanhoFonte) = 0; // Label5
    virtual void LimpaPesagem() = 0; // product, description, pieces, weights; focus to Edit2

    // Steps of other behaviours.
    virtual void HabilitaPallet(bool habilita) = 0; // pallets on the line
    virtual void ExibePainelLoteAbate() = 0;        // slaughter lots
    virtual void CarregaLotesAbateOrdem(double idTabelaPcp) = 0;
    virtual void SaidaProduto() = 0;              // the product field's exit action
    virtual void EncerraMultiplasEtiquetas() = 0; // the multiple-label dialog's run ends
    virtual void ReabreDetalhesProduto(double ordem, double item, const QString& produto) = 0;
};

// The production-order road of the production-exit screen: the order of the product in work
// (the production day's, or by priority, or the next one), the candidates in CLAUSULA_IN key 9
// and the order combo, the summary of this station's labels, and the steps after a weighing that
// let the database close finished items and orders.
class TOrdemProducao {
public:
    TOrdemProducao(TTelaOrdemProducao& tela, TEstadoImpressaoEtiquetas& estado, db::Query& Q_OrdemProducao,
                   ui::DataSource& dsOrdemProducao, db::Query& Q_Resumo, db::Query& Q_ResumoLote);

    void LocalizaOrdemProducao(const QString& codigo_produto);
    void LocalizaProximaOrdem();
    void BuscaResumoProducao(const QString& NomeUser, double vIdOp);
    void TrataPesagemConcluida();
    void VerificaQuantidadeProduzida();

    // Reopens the order combo's list for a product (the after-open and after-scroll routines run).
    void AbreOrdemProducao(const QString& codigoProduto);
    // Empties key 9 and the order combo (a line or process change).
    void LimpaOrdens();

    void Q_OrdemProducaoAfterOpen();
    void Q_OrdemProducaoAfterScroll();
    void Q_ResumoAfterScroll();
    // The summary grid shows Q_Resumo again, reopened here or by the label worker, and the lot
    // panel follows its current box.
    void ResumoReaberto();
    // The lot panel for one box of the summary (the grid's row the operator moved to).
    void MostraLotesDaCaixa(double idLoteEntrada);

    // The production day: the server date, or the day before while the server time is before
    // the company's start of the day (both "HH24:MI" texts).
    static QDate DiaProducao(const QDateTime& servidor, const QString& horaInicioDia, const QString& horaTransacao);

    db::Query Q_OrdemProducaoDefault;
    db::Query Q_Prioridade_OP;
    db::Query Q_CodigoBarra;
    db::Query Q_LayoutPallet;

    // Texts of this system's own.
    static QString TextoSemOrdem(const QString& produto);

private:
    double OrdemAtual() const;
    // Key 9 and the order list follow the product when it or its item changed.
    void TrocaProduto(db::Query& origem, const QVariant& ordemAnterior);
    void VerificaSituacaoOrdem(const QString& codigo_produto);
    QString ProdutoDoCodigoBarra();

    TTelaOrdemProducao& tela_;
    TEstadoImpressaoEtiquetas& e_;
    db::Query& Q_OrdemProducao_;
    ui::DataSource& dsOrdem_;
    db::Query& Q_Resumo_;
    db::Query& Q_ResumoLote_;
};
