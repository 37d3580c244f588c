#pragma once

#include "labelprint/ConfirmacaoPesagem.h"
#include "labelprint/ImpressaoEtiqueta.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QStatusBar;

// The GRF package dialog that "&Carregar GRF" opens once the id list of key 99 holds the
// order's layouts (the package dialog unless another is registered; tests put their own).
using TAbreDialogoGrfProducao = std::function<void(QWidget* dono)>;
void RegistraDialogoGrfProducao(TAbreDialogoGrfProducao abre);

// A weight or lot shown in a label, with the number it shows: the caption is written from the
// number, so reading it back never depends on the number format in force.
void MostraValorExibido(QLabel* rotulo, double valor, const QString& texto);
void MostraPesoExibido(QLabel* rotulo, double peso); // "###0.000"
// The number a label shows: the one it was given; for a caption written without one, the
// caption read with "." or "," as decimal separator; 0 when it shows no number.
double ValorExibido(const QLabel* rotulo);

// The production screen's side of one label job: the quantity dialog's gauge and status bar in
// a multiple-label run, the queries the worker reopens after each label (the summary grid shows
// the new rows, the pallet panel counts the box), and the green confirmation panel.
class TTelaEtiquetaProducao : public TTelaEtiqueta {
public:
    struct Partes {
        QPointer<QProgressBar> progresso;
        QPointer<QStatusBar> status;
        QPointer<QWidget> painel;
        db::Query* rastreabilidade = nullptr;
        db::Query* resumo = nullptr;
        db::Query* buscaPallet = nullptr;
        db::Query* saldo = nullptr;
        std::function<void()> resumoReaberto;
        // The traceability figures shown again from the reopened query.
        std::function<void()> rastreabilidadeReaberta;
        // The pallet query's after-open step (counters, and a full pallet closed and renewed).
        std::function<void()> buscaPalletReaberta;
        // The pallet on the line now (0: none).
        std::function<double()> palletNaLinha;
        // The box that "<F8> Última Etq" would reprint now (empty when none, or the screen is
        // gone).
        std::function<QString()> ultimaCaixaEstacao;
    };
    TTelaEtiquetaProducao(QObject* dono, Partes partes);

    void IniciarProgresso(int total) override;
    void AvancarProgresso() override;
    void MostrarStatus(const QString& texto, bool inicio) override;
    void MostrarPainelConfirmacao(bool visivel) override;
    db::Query* Consulta(TConsultaTela qual) override;
    void ConsultaReaberta(TConsultaTela qual, db::Query& consulta) override;
    QVariant PalletProximaCaixa(const QVariant& atual) override;
    // A template label that failed leaves its box recorded without its label: the message says
    // which box and the key that prints that very box, and the log keeps the box. "<F8> Última
    // Etq" is offered only while it would print that box: no later label of the run follows and
    // the box is the station's newest; else the second copy with the box's number.
    void MostrarEtiquetaNaoImpressa(const QString& texto, const QString& numeroCaixa, bool ultimaDaExecucao,
                                    int tamanhoFonte, bool somErro) override;

    // Texts of this system's own.
    static QString TextoCaixaSemEtiqueta(const QString& numeroCaixa, bool ofereceUltimaEtiqueta);

private:
    static TPartesTela Oferecidas(const Partes& p);
    Partes p_;
};

// The production label road on the production-exit screen: the screen's controls and the login
// context behind the label record's and the confirmation's screen interfaces, and both roads.
class TImpressaoEtiquetaTela : public QObject,
                               public TComportamentoTela,
                               public TTelaImpressaoEtiqueta,
                               public TTelaConfirmacaoPesagem {
    Q_OBJECT
public:
    explicit TImpressaoEtiquetaTela(TF_ImpressaoEtiquetas& tela);

    TImpressaoEtiqueta Impressao;
    TConfirmacaoPesagem Confirmacao;

    // "&Carregar GRF" follows the order's packages.
    void AtualizaGRF();
    void btnCarregarGRFClick();

    // Shared by both interfaces.
    db::Query& Linha() override;
    QString TipoLinha() override;
    db::Query& Parametros() override;
    db::Query& DetalhesProduto() override;
    db::Query& OrdemProducao() override;
    QString TextoProduto() override;
    int QuantidadePecas() override;
    void FocaProduto() override;
    void VerificaPrateleira() override;
    QString ImprimeEtiqueta(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao) override;

    // The label record.
    double ProcessoAtual() override;
    QString PortaImpressora() override;
    QVariant LocalProducao() override;
    db::Query& ParametroNumeroEtiqueta() override;
    db::Query& ParametroLote() override;
    void AbreParametroLote(double codigoEmpresa, double numeroLote) override;
    void ZeraQuantidadePecas() override;
    double NumeroLote() override;
    bool ProcessoVisivel() override;
    bool LoteAbateVisivel() override;
    bool Exibindo() override;
    void ProdutoEditavel() override;
    void DesligaConfirmacao() override;
    void Reprocessa() override;
    void LimpaEtiquetaPedido() override;
    void InsereResumo(const QString& numeroCaixa, double peso) override;
    void AvisoVermelho(const QString& texto) override;
    double IdRecipienteIndustrial() override;
    double PesoRecipienteIndustrial() override;
    double QuantidadeVaras() override;
    std::shared_ptr<TTelaEtiqueta> TelaTrabalho(const PartesTrabalho& partes) override;
    QList<TLoteAbate> LotesAbate() override;
    void DescartaEtiquetasLidas() override;
    void LargaPreEtiqueta() override;
    void BuscaResumoProducao(double idTabelaPcp) override;
    void DefineDataImpressao() override;
    void AtualizaRastreabilidadeDataImpressao() override;

    // The confirmation.
    QString ArquivoBalanca() override;
    QString ModeloBalanca() override;
    void ReabreDetalhesProduto(double ordem, double item, const QString& produto) override;
    bool PortaBalancaAberta() override;
    void EnviaComandoBalanca(char comando) override;
    void LimpaBufferBalanca() override;
    bool PesoPadrao() override;
    bool PesoPadraoAtivo() override;
    bool PesoPadraoVariavel() override;
    bool PesagemAutomatica() override;
    bool PararVisivel() override;
    bool ConfirmaLotePodeFoco() override;
    bool ConfirmacaoHabilitada() override;
    void HabilitaConfirmacao(bool habilita) override;
    void Led(bool aceso) override;
    void Liga(bool ligado) override;
    void HabilitaLiga(bool habilita) override;
    void ParaLeituraArquivo() override;
    void MostraAguardandoPesagem() override;
    void DesmarcaMultiplas() override;
    void MostraMultiplasEtiquetas() override;
    void LimpaProduto() override;
    void FocaData() override;
    void FocaPesoPadrao() override;
    QDate DataImpressao() override;
    double PesoBrutoExibido() override;
    double TaraExibida() override;
    double PesoLiquidoExibido() override;
    void ReiniciaPorcionado() override;
    void Aviso(const QString& texto) override;
    void Mensagem(const QString& texto, int tamanhoFonte, bool somErro) override;
    void IniciaPausa(int ms) override;

private:
    TF_ImpressaoEtiquetas& t_;
    QTimer* pausa_ = nullptr;
};
