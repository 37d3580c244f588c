#pragma once

#include "devices/U_GeraEtiquetaTesteira.h"
#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The box the label-number dialog named for a copy or a reprocessing.
struct TCaixaCopia {
    QString numero;         // as the dialog holds it (trimmed by the caller)
    QVariant idLoteEntrada; // the box the dialog found; null when it found none
    QVariant idMotivo;      // the second-copy reason (null when empty)
    QString codigoProduto;  // the product of the box found
};

// What the company's limit of second copies decides for one box.
struct TLimiteSegundaVia {
    bool aviso = false;  // the copies recorded reached the limit: the notice is shown
    bool recusa = false; // ... and the box already carries the mark: no copy
    QString texto;
};

// The layouts and the language of a copy.
struct TLayoutsCopia {
    double primario = 0;
    double secundario = 0;
    QVariant idioma;
};

// What a copy needs of the production-exit screen, its login context and its dialogs.
class TTelaSegundaVia {
public:
    virtual ~TTelaSegundaVia() = default;
    virtual bool SegundaViaHabilitada() = 0;      // B_SegundaVia
    virtual bool UltimaEtiquetaHabilitada() = 0;  // B_UltimaEtiqueta
    virtual bool ReprocessamentoHabilitado() = 0; // B_Reprocessamento
    // The scale's packets off their port while a copy is prepared; back on with the
    // confirmation button disabled.
    virtual void DesligaPacotesBalanca() = 0;
    virtual void ReligaPacotesBalanca() = 0;
    // The password dialog (user pre-filled when given): the user it proved, nothing when it
    // did not connect. It lives until LiberaSenha.
    virtual std::optional<QString> ProvaUsuario(const QString& usuario) = 0;
    virtual void LiberaSenha() = 0;
    virtual QString UsuarioLogin() = 0; // the user typed at the login
    virtual bool PortaBalancaAberta() = 0;
    virtual bool SocketBalancaAtivo() = 0;
    virtual void FechaLeitorProduto() = 0;
    virtual QString ArquivoBalanca() = 0; // the login's scale file
    virtual void LimpaBufferBalanca() = 0;
    virtual void Habilita_Desabilita_Botoes(bool situacao) = 0;
    // The entry after a copy: product field, search and pieces off and grey, the confirmation
    // off outside a multiple-label run on lines other than "D" and "E".
    virtual void ControlesAposCopia() = 0;
    virtual void HabilitaProducao() = 0; // B_Producao
    // B_SegundaVia, B_Estorno, b_EstornaUltimaEtiqueta and B_UltimaEtiqueta off.
    virtual void DesabilitaAcoesCopia() = 0;
    // The reading screens' strip, OK only: the text in Label1 (Panel1 empty), or in Panel1
    // with a font size (0: the strip's own).
    virtual void MensagemLabel1(const QString& texto) = 0;
    virtual void Mensagem(const QString& texto, int tamanhoFonte) = 0;
    virtual void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) = 0;
    virtual void Advertencia(const QString& texto) = 0; // warning box, OK
    // The label-number dialog, shown: for a second copy captioned "Segunda Via" with the line's
    // company, else with its own caption. Nothing when it was cancelled.
    virtual std::optional<TCaixaCopia> PedeCaixa(bool segundaVia) = 0;
    virtual void LiberaDialogo() = 0;
    virtual void FechaDetalhesProduto() = 0; // Q_DetalhesProduto closed
    virtual QVariant EmpresaLinha() = 0;
    virtual double OrdemSelecionada() = 0;   // Q_OrdemProducao.ID_TABELA_PCP; 0 without one
    virtual QVariant LimiteSegundaVia() = 0; // Q_Parametros.quantidade_segunda_via
    virtual QString PortaImpressora() = 0;   // the login's printer port
    virtual bool ImprimirEtiqueta(const QString& codigoProduto) = 0;
    virtual double LayoutSecundario() = 0; // buscaLayoutImpressaoSecundario
    virtual void BuscaLote() = 0;
    virtual bool ProdutoHabilitado() = 0; // Edit2 enabled
    // The box's product takes the entry: search, confirmation, production, lot and product
    // field on, the pieces by the product's internal labels, the product field's colour, the
    // code in it and its exit run.
    virtual void EntradaReprocesso(const QString& codigoProduto) = 0;
};

// Second copy (F10), last-label reprint (F8) and reprocessing on the production-exit screen.
// A proven user with the right names a box (or the station's last box is taken), the box's
// layouts and language are chosen and a print-only job marked as a second copy is started on
// the label worker, which records the copy. Reprocessing takes a box whose product the next
// weighings reprocess. The checks shared with the pallet screen's second copy are static.
class TSegundaViaEtiqueta {
public:
    TSegundaViaEtiqueta(TTelaSegundaVia& tela, TEstadoTela& estado, TEstadoImpressao& impressao,
                        TEstadoReimpressao& reimpressao);

    db::Query Q_Produto;
    db::Query Q_UltimaEtiqueta;

    // Starts the job: the worker by default; tests capture the record here.
    std::function<PTrabalhoEtiqueta(const TEtiqueta&)> CriarEtq = &TGeraEtiquetaTesteira::CriarEtq;

    void B_SegundaViaClick();
    void B_UltimaEtiquetaClick();
    void B_ReprocessamentoClick();
    // The box that "<F8> Última Etq" reprints now: the station's newest box of the selected
    // order (empty when it has none).
    QString UltimaCaixaEstacao();

    // The employee's rights (no row: none).
    static bool PermiteSegundaVia(const QString& usuario);
    static bool PermiteReimpressao(const QString& usuario);
    // Second copies recorded for a box.
    static double QuantidadeSegundasVias(const QVariant& idLoteEntrada);
    // The limit against the copies recorded for the box `produto` stands on.
    static TLimiteSegundaVia LimiteSegundaVia(db::Query& produto, const QString& numero, const QVariant& limite);
    // The box's own layouts when `layoutPadrao` and it has one, else the screen's layout and
    // `secundario`; the screen's language unless it is 0, then the box's.
    static TLayoutsCopia LayoutsCopia(db::Query& produto, bool layoutPadrao, double layoutImpressao,
                                      const std::function<double()>& secundario, double idioma);
    // The record of a copy: print only, one label, marked as a second copy.
    static TEtiqueta EtiquetaCopia(const QVariant& idLoteEntrada, const QVariant& idMotivo, const QString& estacao,
                                   bool imprimeTesteira, const QString& numeroCaixa, const QString& porta,
                                   const TLayoutsCopia& layouts);

    // Texts of this system's own.
    static QString TextoSemDireitoSegundaVia();
    static QString TextoSemDireitoReimpressao();

private:
    void Modo(bool segundaVia, bool ultimaEtiqueta, bool reprocessa);
    void RetomaPesagem();
    void Imprime(const QString& numero, const QVariant& idMotivo);

    TTelaSegundaVia& tela_;
    TEstadoTela& estado_;
    TEstadoImpressao& impressao_;
    TEstadoReimpressao& reimpressao_;
};
