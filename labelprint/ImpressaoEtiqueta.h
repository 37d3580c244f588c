#pragma once

#include "devices/U_GeraEtiquetaTesteira.h"
#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>

#include <functional>
#include <memory>

// What the production label's record needs of the production-exit screen and its login context.
class TTelaImpressaoEtiqueta {
public:
    virtual ~TTelaImpressaoEtiqueta() = default;

    // The login context: the current line row, the current process id, the line type ("D",
    // "E", "M", "I", "T"), the printer port chosen at login, the production site (null when
    // the login does not use one).
    virtual db::Query& Linha() = 0;
    virtual double ProcessoAtual() = 0;
    virtual QString TipoLinha() = 0;
    virtual QString PortaImpressora() = 0;
    virtual QVariant LocalProducao() = 0;

    // The screen's queries read across its behaviours.
    virtual db::Query& Parametros() = 0;
    virtual db::Query& DetalhesProduto() = 0;
    virtual db::Query& OrdemProducao() = 0;
    virtual db::Query& ParametroNumeroEtiqueta() = 0;
    virtual db::Query& ParametroLote() = 0;
    virtual void AbreParametroLote(double codigoEmpresa, double numeroLote) = 0;

    virtual QString TextoProduto() = 0; // Edit2
    virtual int QuantidadePecas() = 0;  // the piece spin edit
    virtual void ZeraQuantidadePecas() = 0;
    virtual double NumeroLote() = 0;        // the lot shown (Label22); 0 when none
    virtual bool ProcessoVisivel() = 0;     // pnlProcesso
    virtual bool LoteAbateVisivel() = 0;    // pnlLoteAbate
    virtual bool Exibindo() = 0;            // the screen is showing
    virtual void ProdutoEditavel() = 0;     // Edit2 writable again
    virtual void FocaProduto() = 0;         // Edit2 when enabled
    virtual void DesligaConfirmacao() = 0;  // LedConfirma off
    virtual void Reprocessa() = 0;          // the reprocess button's action
    virtual void LimpaEtiquetaPedido() = 0; // edtEtiqueta emptied
    // The box on top of the summary grid at once, before the database shows it.
    virtual void InsereResumo(const QString& numeroCaixa, double peso) = 0;
    // The red notice on the message strip, OK only.
    virtual void AvisoVermelho(const QString& texto) = 0;

    // The tare of the industrial recipient and the rods in use (0 when none).
    virtual double IdRecipienteIndustrial() = 0;
    virtual double PesoRecipienteIndustrial() = 0;
    virtual double QuantidadeVaras() = 0;
    // The job's side of the screen: its gauge and status bar in a multiple-label run, the
    // queries the worker reopens after each label and the confirmation panel.
    struct PartesTrabalho {
        bool multiplas = false;       // the quantity dialog's gauge and status bar
        bool rastreabilidade = false; // the piece-traceability list
        bool pallet = false;          // the line's pallet
        bool saldo = false;           // the production balance
    };
    virtual std::shared_ptr<TTelaEtiqueta> TelaTrabalho(const PartesTrabalho& partes) = 0;
    // The slaughter lots of the box for the record (their rows go to the lot summary too).
    virtual QList<TLoteAbate> LotesAbate() = 0;
    // The internal labels read for the box are discarded (the job took its own copy).
    virtual void DescartaEtiquetasLidas() { }
    // The pre-label of the box is dropped with what it brought to the screen (its pieces).
    virtual void LargaPreEtiqueta() { }
    virtual void BuscaResumoProducao(double idTabelaPcp) = 0;
    virtual void DefineDataImpressao() = 0;
    virtual void AtualizaRastreabilidadeDataImpressao() = 0;
};

// x rounded to 3 decimals, halves away from zero, on its decimal value (2.0005 gives 2.001,
// though the nearest double is a little below it).
double ArredondaMilesimo(double x);

// A production box number: the sequence value in the company's mask ("000000000" when empty),
// followed by the factory code as three digits when the company prints it. Throws when the
// factory code is not a number.
QString FormataNumeroCaixa(double sequencia, const QString& mascara, bool imprimeEmpresa, const QString& codigoFabrica);

// One confirmed weighing turned into a label job: the label record filled from the screen, the
// login context and the product's details, the box number, the layouts, and the job started on
// the label worker. Also: whether a product prints at all, the secondary layout, the shelf check,
// and the GRF packages of the order.
class TImpressaoEtiqueta {
public:
    TImpressaoEtiqueta(TTelaImpressaoEtiqueta& tela, TEstadoImpressaoEtiquetas& estado);

    // Fills the record and starts one job of `qtdEtq` labels; returns the first box number.
    QString ImprimeEtiqueta(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao);
    // Whether a label is physically printed for the product on the current line process.
    // Throws (TextoProdutoNaoEncontrado) for a product that is not registered.
    bool ImprimirEtiqueta(const QString& codigo_produto);
    double BuscaLayoutImpressao();
    double buscaLayoutImpressaoSecundario();
    // controla_prateleira and tipo_prateleira for the product of the details row.
    void VerificaPrateleira();

    // GRF: the order's packages (Q_GRF, Q_CarregaGRF); true when the order has any.
    bool AbreGRF(double idTabelaPcp);
    // The five layout ids of every Q_GRF row as the id list of key 99.
    void GravaLayoutsGRF();

    // Starts the job: the worker by default; tests capture the record here.
    std::function<PTrabalhoEtiqueta(const TEtiqueta&)> CriarEtq = &TGeraEtiquetaTesteira::CriarEtq;

    db::Query Q_Layout_Ordem;
    db::Query Q_Layout;
    db::Query Q_Layout_Secundario;
    db::Query Q_Processo;
    db::Query Q_VerificaPrateleira;
    db::Query Q_PrateleiraProduto;
    db::Query Q_GRF;
    db::Query Q_CarregaGRF;

    static QString TextoLayoutInativo(const QString& idLayout);
    static QString TextoProdutoNaoEncontrado(const QString& codigoProduto);

private:
    // The product the label is made for: the details row's, else the product field's.
    QString ProdutoDaEtiqueta();
    TEtiqueta PreencheEtiqueta(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao);
    void Pesos(TEtiqueta& e, int qtdEtq);
    QString NumeroCaixa(const QString& dado);
    void Datas(TEtiqueta& e);
    void Movimento(TEtiqueta& e);
    void Processo(TEtiqueta& e);
    void Origem(TEtiqueta& e);
    bool ArmazenaEmPrateleira();
    void AbreProcesso();

    TTelaImpressaoEtiqueta& tela_;
    TEstadoImpressaoEtiquetas& e_;
};
