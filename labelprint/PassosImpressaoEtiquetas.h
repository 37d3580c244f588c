#pragma once

// The steps that the production-exit screen's shell calls into the behaviours built on it
// (lot, scale, product, order, grid, tare, pallet, stop, pre-label, ...). Each is a slot that
// does nothing until its behaviour wires it (TF_ImpressaoEtiquetas::LigaPassos), and tests may
// replace any slot to record the call.

#include "devices/TEtiqueta.h"

#include <QList>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// One step: calls its routine when one is wired, else does nothing and gives R().
template <typename Sig>
class TPasso;

template <typename R, typename... A>
class TPasso<R(A...)> {
public:
    TPasso() = default;
    TPasso& operator=(std::function<R(A...)> f)
    {
        f_ = std::move(f);
        return *this;
    }
    R operator()(A... args) const
    {
        if (f_)
            return f_(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R();
    }
    bool Ligado() const { return bool(f_); }

private:
    std::function<R(A...)> f_;
};

struct TPassosImpressaoEtiquetas {
    // ----- line, process and production order -----
    TPasso<void()> AbreOrdemProducao; // opens Q_OrdemProducao
    TPasso<void(const QString& usuario, double idTabelaPcp)> BuscaResumoProducao;
    TPasso<void(const QString& codigoProduto)> LocalizaOrdemProducao;
    TPasso<void()> LocalizaProximaOrdem;
    TPasso<void()> TrataPesagemConcluida; // after a weight was taken

    // ----- products-and-processes grid (callers check that pnlProcesso is visible) -----
    TPasso<void()> AtualizaGridProdutosProcessos;

    // ----- print date and piece traceability -----
    TPasso<void()> DefineDataImpressao;
    TPasso<void()> AtualizaRastreabilidadeDataImpressao;
    TPasso<void(const QString& codigoProduto, double idItemTabelaPcp)> AbreRastreabilidade;
    TPasso<db::Query*()> ConsultaRastreabilidade; // Q_Rastreabilidade

    // ----- weighing confirmation -----
    TPasso<void()> BitBtn3Click;        // F5: confirm weighing
    TPasso<void()> BitBtn31Click;       // confirmation and print of a weighed box
    TPasso<void()> BitBtn3ClickBalanca; // an on-demand scale's answer confirms

    // ----- second copy, last label, reprocess -----
    TPasso<void()> B_SegundaViaClick;      // F10
    TPasso<void()> B_UltimaEtiquetaClick;  // F8
    TPasso<void()> B_ReprocessamentoClick; // F7 button

    // ----- label reversal -----
    TPasso<void()> B_EstornoClick;               // F11
    TPasso<void()> b_EstornaUltimaEtiquetaClick; // Alt+F11

    // ----- label record and print -----
    TPasso<QString(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao)> ImprimeEtiqueta;

    // ----- multiple labels -----
    TPasso<void()> EncerraMultiplasEtiquetas; // the run's dialog: first button, then exit

    // ----- label print (graphics upload) -----
    TPasso<void()> btnCarregarGRFClick;
    TPasso<void()> ReabreGRF; // Q_GRF: the order's graphics packages

    // ----- balance dialog -----
    TPasso<void()> B_SaldoProducaoClick;

    // ----- product identification -----
    TPasso<void()> btnProdutoClick;   // F2
    TPasso<void()> Edit2Exit;         // the product field's exit action
    TPasso<void()> Edit2Enter;        // the product field's entry action
    TPasso<void()> SpeedButton1Click; // product search
    TPasso<void()> AbreLeitorProduto;
    TPasso<void()> TavrelSpinEdit1Exit; // the piece count's checks
    // True when the line identifies products by barcode (sets the product field's read-only state).
    TPasso<bool()> LinhaIdentificaProdutoCodigoBarras;

    // ----- standard weight -----
    TPasso<void()> ndtPesoPadraoExit;
    TPasso<void()> CheckBox5Click; // "Peso Padrão" switched on or off
    // The three weighing modes decided again (true when a product was just identified).
    TPasso<void(bool produtoInformado)> ConfiguraPesoPadrao;
    TPasso<void()> AtualizaPesoPadrao;
    TPasso<double(const QString& codigoProduto)> PesoLiquidoProduto;

    // ----- production lot -----
    TPasso<void()> BuscaLote;
    TPasso<void()> B_LoteClick; // Alt+F9

    // ----- slaughter lots -----
    TPasso<void()> ExibePainelLoteAbate;
    TPasso<void(double idTabelaPcp)> CarregaLotesAbateOrdem;
    TPasso<void()> b_confirmaLoteClick;       // F5 while the lot panel is in use
    TPasso<void()> PreCarregaUltimoLoteAbate; // F3 on the lot panel
    // A product whose boxes carry slaughter lots: the box's lots opened, their number edit focused.
    TPasso<void()> PreparaLoteAbate;
    // Up/Down in the lot panel's edits: post or cancel the edited row, then move (true = down).
    TPasso<void(bool abaixo)> NavegaLotesAbate;
    // Before a label: first row, pieces 0, rows without pieces removed; true when none is left.
    TPasso<bool()> LotesAbateVazios;
    // The box's lots for its label record (their rows go to the lot summary).
    TPasso<QList<TLoteAbate>()> LotesAbate;

    // ----- scale reading -----
    // An on-demand scale is asked for a weight (the confirmation's first press).
    TPasso<void()> SolicitaPesagemBalanca;
    TPasso<void()> ConfiguraSelecaoBalanca;
    TPasso<void()> MontaListaBalancas;
    TPasso<void()> ConfiguraObjBalanca;
    TPasso<void()> ConectarBalanca;
    TPasso<void()> Desliga;              // the weighing switch's off action
    TPasso<void()> DescartaNulosBalanca; // the scale port muted

    // ----- tare -----
    TPasso<void()> B_TaraClick; // Alt+F6
    TPasso<void()> ConfiguraRecipienteIndustrial;
    TPasso<void()> SugereRecipienteIndustrial;
    TPasso<void()> CalculaTaraRecipiente;
    TPasso<void()> Atualiza_Tara;
    TPasso<double()> IdRecipienteIndustrial; // 0 when no recipient is in use
    TPasso<double()> PesoRecipienteIndustrial;
    TPasso<double()> QuantidadeVaras;

    // ----- pallets on the line -----
    TPasso<void()> b_palletClick;        // F4
    TPasso<void()> b_reabrirpalletClick; // F6
    TPasso<void()> btnEtqPalletClick;
    TPasso<void(bool ativa)> habilitarPallet;
    TPasso<void(double idPallet)> ImprimeEtiquetaPallet;
    TPasso<void()> ReabreBuscaPallet;      // Q_BuscaPallet closed and opened
    TPasso<void()> Q_BuscaPalletAfterOpen; // the label worker reopened Q_BuscaPallet
    // The line's open pallet when it is full (its balance is 0 or less), else 0.
    TPasso<double()> PalletLinhaCompleto;
    TPasso<bool(double idPallet)> ConcluirPallet; // false: another station closed it first
    TPasso<db::Query*()> ConsultaBuscaPallet;     // Q_BuscaPallet

    // ----- production stops -----
    TPasso<void(double idLinhaProducao)> IniciaControleParadas; // gerenciarParada(SaidaProducao, line)
    TPasso<void()> b_pararClick;                                // F12
    TPasso<void(double idLinhaProducao)> AtualizaLinhaParadas;  // atualizaLinhaProducao on a line change
    TPasso<void(double idTabelaPcp)> setIdTabelaPCP;            // the order in production
    TPasso<void()> AvisaAtividade;                              // a confirmation counts as activity

    // ----- internal-label conference -----
    // F3 outside the lot panel; false when the reading did not take place.
    TPasso<bool(bool porTecla)> LeituraEtiquetaInterna;
    TPasso<int()> EtiquetasLidas;          // rows of qEtq
    TPasso<void()> DescartaEtiquetasLidas; // qEtq emptied

    // ----- pre-label reading -----
    TPasso<void()> AtualizaBotaoPreEtiqueta;
    TPasso<void()> btnLerPreEtiquetaClick; // F9
    // The taken pre-label let go with the product field it bound: product and pieces open again.
    TPasso<void()> LargaPreEtiqueta;
};
