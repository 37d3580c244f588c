#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "labelprint/PassosImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>

// What the weighing confirmation needs of the production-exit screen and its login context.
class TTelaConfirmacaoPesagem {
public:
    virtual ~TTelaConfirmacaoPesagem() = default;

    virtual db::Query& Linha() = 0;       // the login's line row
    virtual QString TipoLinha() = 0;      // "D", "E", "M", "I", "T"
    virtual QString ArquivoBalanca() = 0; // the file-fed scale's file, empty when none
    virtual QString ModeloBalanca() = 0;  // the chosen scale's model
    virtual db::Query& Parametros() = 0;
    virtual db::Query& OrdemProducao() = 0;
    virtual db::Query& DetalhesProduto() = 0;
    virtual void ReabreDetalhesProduto(double ordem, double item, const QString& produto) = 0;

    // The scale port: open, the one-character read command, its buffers cleared.
    virtual bool PortaBalancaAberta() = 0;
    virtual void EnviaComandoBalanca(char comando) = 0;
    virtual void LimpaBufferBalanca() = 0;

    virtual bool PesoPadrao() = 0;      // "Peso Padrão" checked
    virtual bool PesoPadraoAtivo() = 0; // ... and enabled and visible
    virtual bool PesoPadraoVariavel() = 0;
    virtual bool PesagemAutomatica() = 0;
    virtual bool PararVisivel() = 0;          // the production-stop panel
    virtual bool ConfirmaLotePodeFoco() = 0;  // slaughter lots are being entered
    virtual bool ConfirmacaoHabilitada() = 0; // BitBtn3
    virtual void HabilitaConfirmacao(bool habilita) = 0;
    virtual void Led(bool aceso) = 0;   // LedConfirma
    virtual void Liga(bool ligado) = 0; // the weighing switch b_Liga
    virtual void HabilitaLiga(bool habilita) = 0;
    virtual void ParaLeituraArquivo() = 0;      // Timer2
    virtual void MostraAguardandoPesagem() = 0; // "Aguardando pesagem..." and "0.000"
    virtual void DesmarcaMultiplas() = 0;       // "&Múltiplas Etiquetas" unchecked
    // The quantity dialog, modally.
    virtual void MostraMultiplasEtiquetas() = 0;

    virtual QString TextoProduto() = 0;
    virtual void FocaProduto() = 0; // when it can take the focus
    virtual void LimpaProduto() = 0;
    virtual void FocaData() = 0;       // the print-date edit, when enabled
    virtual void FocaPesoPadrao() = 0; // the standard-weight edit, when it can
    virtual QDate DataImpressao() = 0;
    virtual int QuantidadePecas() = 0;
    // The weights as the screen shows them, 3 decimals; a caption without a weight is 0.
    virtual double PesoBrutoExibido() = 0;
    virtual double TaraExibida() = 0;
    virtual double PesoLiquidoExibido() = 0;
    // The portioned-code road ready for the next code: product field emptied and focused,
    // pieces 0 and writable, the print-date boxes enabled and unchecked, weights "0.000".
    virtual void ReiniciaPorcionado() = 0;

    // A warning box with OK alone.
    virtual void Aviso(const QString& texto) = 0;
    // The standard message (font size, error sound).
    virtual void Mensagem(const QString& texto, int tamanhoFonte, bool somErro) = 0;
    // The on-demand re-arm's pause: FimPausa() of the confirmation when it has passed.
    virtual void IniciaPausa(int ms) = 0;

    virtual void VerificaPrateleira() = 0;
    virtual QString ImprimeEtiqueta(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao) = 0;
};

// The weighing confirmation of the production-exit screen (BitBtn3, F5, automatic weighing, a
// portioned code, an on-demand scale's answer): the order and product read again, the checks
// in their order, then one label job or the multiple-label dialog, and the scale re-armed.
class TConfirmacaoPesagem {
public:
    TConfirmacaoPesagem(TTelaConfirmacaoPesagem& tela, TEstadoImpressaoEtiquetas& estado,
                        TPassosImpressaoEtiquetas& passos);

    // `respostaBalanca`: the call comes with an on-demand scale's answer. A call while a
    // confirmation runs or the on-demand pause lasts is ignored.
    void BitBtn31Click(bool respostaBalanca);
    // End of the on-demand pause: the button is armed again.
    void FimPausa();
    bool Ocupada() const { return executando_ || pausa_; }

    // The on-demand pause (TimerEtiquetaLida's interval).
    static constexpr int PausaSobDemandaMs = 4000;

    static QString TextoEtiquetasInternas();
    static QString TextoLotesAbate();
    static QString TextoItemConcluido();
    static QString TextoOrdemInvalida();
    static QString TextoDiasLimite();
    static QString TextoDataForaJanela(const QDate& primeiro, const QDate& ultimo, int dias);
    static QString TextoPesoNegativo();
    static QString TextoPreEtiqueta();
    static QString TextoPesoPadraoVariavel(double minimo, double maximo);

private:
    // How the routine ends: through the re-arm alone, or through the re-arm and the close.
    enum class Fim { Rearme, Fechamento };
    Fim Executa();
    Fim Recusa(const QString& texto, bool invalida);
    bool ItemConcluido();
    // No product has the code, nor a GTIN of one.
    static bool ProdutoDesconhecido(const QString& codigo);
    double DiasLimiteProducao();
    void ImprimeMultiplas();
    void Imprime();
    void AposValidacao();
    void Rearme();
    void Fechamento();

    TTelaConfirmacaoPesagem& tela_;
    TEstadoImpressaoEtiquetas& e_;
    TPassosImpressaoEtiquetas& passos_;
    bool executando_ = false;
    bool pausa_ = false;
};
