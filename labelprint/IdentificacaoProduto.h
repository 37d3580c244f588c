#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QChar>
#include <QString>
#include <QVariant>

#include <optional>

class TPesoPadrao;

// A portioned-product code: "F", the product in 8 digits, gross and net weight in grams in 6
// digits each, pieces in 3 and the production day as DDMMYYYY; what follows position 32 is
// ignored. Nothing when the code is shorter, a field is not all digits or the day is no date.
std::optional<TEtiquetaPorcionado> DecodificaEtiquetaPorcionado(const QString& codigo);

// The product of a 22-digit internal label (positions 11-18), leading zeros dropped.
QString ProdutoEtiquetaInterna(const QString& codigo);

// The font size of the product's description: the longer, the smaller.
int TamanhoFonteDescricao(const QString& descricao);

// How the piece count is offered: read-only and grey, editable, or read-only in its colours.
enum class TEstadoPecas { Cinza, Aberta, SomenteLeitura };
struct TPecasProduto {
    int pecas = 0;
    TEstadoPecas estado = TEstadoPecas::Cinza;
};
// The piece count of a product on a line other than meat on the bone: the first row that
// holds of internal labels, a portioned code, slaughter lots on the box, the line's piece entry
// with the item's minimum and maximum.
struct TEntradaPecas {
    bool exigeEtiquetaInterna = false;
    std::optional<int> pecasPorcionado; // the portioned code's pieces
    bool loteAbateNaEtiqueta = false;   // LOTE_ABATE_ETIQUETA = 1 and the lot panel shows
    double informarQtdePecas = 0;       // the line's INFORMAR_QTDE_PECAS
    double qtdMinima = 0;
    double qtdMaxima = 0;
    double quantidadeEmbalagem = 0;
};
TPecasProduto PecasProduto(const TEntradaPecas& e);

// The weight window of a product: the item's limits when above 0, else the gross weight's
// share (0.7 to 1.7; on meat-on-the-bone lines always 0.9 to 1.9).
struct TJanelaPeso {
    double minimo = 0;
    double maximo = 0;
};
TJanelaPeso JanelaPeso(bool carneComOsso, double pesoBruto, double limiteMinimo, double limiteMaximo);

// The product search of the production exit: the products of the company's parameter order and
// of the line's orders, without blocked materials; ids are written as integers.
QString SqlPesquisaProduto(qint64 empresa, qint64 linha, std::optional<qint64> processo);

// What the product road needs of the production-exit screen, its login context and the steps of
// the behaviours around it.
class TTelaIdentificacaoProduto {
public:
    virtual ~TTelaIdentificacaoProduto() = default;

    // The login context.
    virtual db::Query& Linha() = 0;       // Q_Linha
    virtual QString TipoLinha() = 0;      // v_origem
    virtual QString ArquivoBalanca() = 0; // arquivo_balanca
    virtual double ProcessoAtual() = 0;   // Q_Processo's id

    // The product field (Edit2) and the piece count (TavrelSpinEdit1).
    virtual QString TextoProduto() = 0;
    virtual void SetTextoProduto(const QString& texto) = 0;
    virtual bool ProdutoHabilitado() = 0;
    virtual void SetProdutoSomenteLeitura(bool somenteLeitura) = 0;
    virtual void FocaProduto() = 0; // when it can take the focus
    virtual bool ProdutoTemFoco() = 0;
    virtual bool FocaPecas() = 0; // false when it cannot take the focus
    virtual void SetPecas(int pecas) = 0;
    virtual void SetEstadoPecas(TEstadoPecas estado) = 0;
    virtual void SetDescricao(const QString& descricao, int tamanhoFonte) = 0; // Label5; 0 keeps the size
    virtual void LimpaLote() = 0;                                              // Label17, Label22, Label16
    virtual void SetLote(const QString& numero, const QString& descricao) = 0; // Label22, Label16
    virtual void HabilitaSaldoProducao(bool habilita) = 0;                     // B_SaldoProducao
    virtual void HabilitaPesoPadrao(bool habilita) = 0;                        // CheckBox5
    virtual bool PesoPadraoMarcado() = 0;
    virtual bool ProcessoVisivel() = 0;                         // pnlProcesso
    virtual bool LoteAbateVisivel() = 0;                        // pnlLoteAbate
    virtual void SetChaveComboOrdem(const QVariant& chave) = 0; // cmbPrioridadeOP
    virtual QVariant ChaveComboOrdem() = 0;

    // Weighing.
    virtual bool PesagemAutomatica() = 0;      // CheckBox2
    virtual void LigaPesagem() = 0;            // b_Liga enabled and on
    virtual void Desliga() = 0;                // the weighing switch turned off
    virtual void Confirmacao(bool pronta) = 0; // BitBtn3 enabled and LedConfirma on, or both off
    virtual void MostraAguardandoPesagem() = 0;
    virtual void DesmarcaDataFixa() = 0;     // cbDataFixa
    virtual void LimpaBufferBalanca() = 0;   // when the scale port is connected
    virtual void DescartaNulosBalanca() = 0; // the scale port muted

    // The reader: the 200 ms window of a keyboard-wedge reader; the serial reader restarted.
    virtual bool TimerLeitorAtivo() = 0;
    virtual void TimerLeitor(bool ativo) = 0;
    virtual void ReiniciaLeituraLeitor() = 0;

    // Messages: the strip with OK, the strip's Sim/Não question (true for Sim), the standard
    // message, the error box, the Yes/No confirmation box.
    virtual void MostraMensagem(const QString& texto, int tamanhoFonte) = 0;
    virtual bool PerguntaSimNao(const QString& texto, int tamanhoFonte) = 0;
    virtual void MensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro) = 0;
    virtual void CaixaErro(const QString& texto) = 0;
    virtual bool Confirma(const QString& texto) = 0;
    // The product search dialog; null when cancelled.
    virtual QVariant PesquisaProduto(const QString& sql) = 0;

    // Steps of the order road and of the behaviours built on the screen.
    virtual void LocalizaOrdemProducao(const QString& codigo) = 0;
    virtual void LocalizaProximaOrdem() = 0;
    virtual void FechaBuscasOrdem() = 0; // Q_Prioridade_OP, Q_OrdemProducaoDefault
    virtual void AtualizaGridProdutosProcessos() = 0;
    virtual void SetIdTabelaPCP(double id) = 0; // the stop control's order
    virtual void RecipienteIndustrial() = 0;    // panel, last recipient, its tare
    virtual void Atualiza_Tara() = 0;
    virtual void BuscaLote() = 0;
    virtual void ExibePainelLoteAbate() = 0;
    virtual void CarregaLotesAbateOrdem(double idTabelaPcp) = 0;
    virtual void PreparaLoteAbate() = 0; // lots of the box opened, its edit focused
    virtual void DefineDataImpressao() = 0;
    virtual void AtualizaRastreabilidadeDataImpressao() = 0;
    virtual void BitBtn31Click() = 0; // confirmation and print
    // The internal-label requirement, with the conference opened when the product has it.
    virtual bool ConfereEtiquetasInternas() = 0;
    virtual int EtiquetasLidas() = 0;          // rows of qEtq
    virtual void DescartaEtiquetasLidas() = 0; // qEtq closed and reopened empty
    virtual void ReabreGRF() = 0;              // Q_GRF
    virtual void AtualizaBotaoPreEtiqueta() = 0;
};

// The product road of the production-exit screen: what the operator types, searches or scans
// into the product field (a product code, a GTIN-13 by keyboard-wedge or serial reader, the
// 22-digit internal label also inside a "=" ... "&" QR code, a portioned-product code) is checked
// against the line's open orders and refused with a message, or the product is loaded with what
// weighing needs: order item, pieces, weight window, lot, dates and the standard-weight mode.
class TIdentificacaoProduto {
public:
    TIdentificacaoProduto(TTelaIdentificacaoProduto& tela, TEstadoImpressaoEtiquetas& estado, TPesoPadrao& pesoPadrao,
                          db::Query& Q_OrdemProducao, db::Query& Q_DetalhesProduto);

    void Edit2Enter();
    void Edit2Exit();
    // A key typed into the product field: true when the field must not take it.
    bool Edit2KeyPress(QChar key);
    void Edit2KeyDown(int key);
    void Edit2Change();
    void TimerLeitorUSBTimer();
    void SpeedButton1Click();
    void btnProdutoClick();
    void TavrelSpinEdit1KeyDown(int key);
    void DataPacketLeitorPacket(const QString& Str);
    void ProcessaLeituraProduto();
    bool LinhaIdentificaProdutoCodigoBarras();
    void LocalizaProdutoGTIN13(const QString& Codigo);
    // Q_DetalhesProduto for an order, its item and a product, on the line type in `Origem`: the
    // product road opens it here, and so do the steps that load the product without that road
    // (the next order of a replicated weighing, a copy's label).
    void AbreDetalhesProduto(double ordem, double item, const QString& produto);
    // The piece count the loaded product gives by itself (0 with none loaded): what is left
    // when the pieces that came with a pre-label leave with it.
    void PecasDoProduto();

    // Texts of this system's own.
    static QString TextoPorcionadoInvalido();
    static QString TextoProdutoDaPreEtiqueta();

private:
    // Another product than the taken pre-label's: the field shows the pre-label's again, with
    // the notice; true when refused.
    bool RecusaOutroProdutoDaPreEtiqueta(const QString& produto);
    // Loading of a changed product; false when a refusal stopped the exit.
    bool CarregaProduto(const std::optional<TEtiquetaPorcionado>& porcionado);
    void CarregaDetalhes();
    bool CarregaLinhaPadrao();
    // The piece table's first row that holds for the loaded product, on a line other than meat
    // on the bone.
    void AplicaPecas();
    void CarregaCarneComOsso();
    void RegrasDestinoAbate();
    void Cauda();
    // The message, then the lot labels emptied, the focus back and the product to validate again.
    void Recusa(const QString& texto, int tamanhoFonte);
    // The product counts as not loaded: the next exit validates it again.
    void Descarrega();
    QString ProdutoDaOrdem() const;
    double Campo(const char* nome) const;
    QString Texto(const char* nome) const;
    bool TemDetalhes() const;
    // The field shows the product that its road loaded (not digits still being typed).
    bool ProdutoTomado() const;

    TTelaIdentificacaoProduto& tela_;
    TEstadoImpressaoEtiquetas& e_;
    TPesoPadrao& pesoPadrao_;
    db::Query& Q_OrdemProducao_;
    db::Query& Q_DetalhesProduto_;
    int profundidade_ = 0; // runs of the exit inside one another
};
