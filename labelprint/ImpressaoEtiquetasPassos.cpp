// Where each behaviour of the production-exit screen joins the shell: it adds its own object
// (Adiciona<T>(...), owned by the screen) and wires the steps it fills. A step left unwired
// does nothing.

#include "labelprint/U_ImpressaoEtiquetas.h"

#include "frame/KeyDispatcher.h"
#include "labelprint/BalancaTela.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/ConferenciaEtiquetasTela.h"
#include "labelprint/DataImpressao.h"
#include "labelprint/DeteccaoOcioso.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/EstornoEtiquetaTela.h"
#include "labelprint/EtiquetaOrdemProducaoTela.h"
#include "labelprint/IdentificacaoProdutoTela.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/LoteProducaoTela.h"
#include "labelprint/LotesAbateTela.h"
#include "labelprint/OrdemProducaoTela.h"
#include "labelprint/PalletLinhaTela.h"
#include "labelprint/PesoPadrao.h"
#include "labelprint/PreEtiquetaTela.h"
#include "labelprint/ProdutosProcessosTela.h"
#include "labelprint/SegundaViaEtiquetaTela.h"
#include "labelprint/TaraTela.h"

#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

// A column of the industrial recipient chosen in the tare panel; 0 while no recipient is in use.
double ColunaRecipienteEscolhido(TTaraTela& tara, const char* coluna)
{
    // The panel gives back just the chosen code, so the row is looked up again in the recipient
    // query, with the code compared as text. Both the recipient's id and its weight come through
    // here, with the column name as the one difference.
    db::Query& q = tara.Tara.Q_RecipienteIndustrial;
    const QVariant codigo = tara.RecipienteEscolhido();
    // All three conditions are settled before the query is walked: a hidden panel counts as no
    // recipient even if a code is still chosen in it, and a closed query has no rows to search.
    if (!tara.RecipienteVisivel() || !q.active() || codigo.isNull())
        return 0;
    // The walk moves the query's own cursor and does not put it back: it stays on the matching
    // row, or past the last one when nothing matches. Code that relies on the current row of this
    // query must position it again.
    for (q.first(); !q.eof(); q.next()) {
        if (CampoTexto(q, "CODIGO") == codigo.toString())
            return CampoNumero(q, coluna);
    }
    // A chosen code that is not among the query's rows ends up here, and the caller cannot tell it
    // from having no recipient.
    return 0;
}

} // namespace

// Each block creates one object and stores lambdas that reach it later, when the shell runs the
// step. The captured names are references, so a lambda binds to the object itself and not to a
// local of this method; a plain local value captured the same way would dangle after the return.
// The objects must therefore live as long as the steps can be called. The order of blocks matters
// once: the pallet block takes a query that belongs to the order selection, so that selection is
// created first.
void TF_ImpressaoEtiquetas::LigaPassos()
{
    // Line, process and production order.
    auto& ordem = Adiciona<TOrdemProducaoTela>(*this).Ordem;
    Passos.LocalizaOrdemProducao = [&ordem](const QString& codigo) { ordem.LocalizaOrdemProducao(codigo); };
    Passos.LocalizaProximaOrdem = [&ordem] { ordem.LocalizaProximaOrdem(); };
    Passos.BuscaResumoProducao
        = [&ordem](const QString& usuario, double id) { ordem.BuscaResumoProducao(usuario, id); };
    Passos.TrataPesagemConcluida = [&ordem] { ordem.TrataPesagemConcluida(); };
    // The product code is read through the screen when the step runs, so the order opens for the
    // value codigo_produto_new has then and not for the one it had during wiring.
    Passos.AbreOrdemProducao = [this, &ordem] { ordem.AbreOrdemProducao(codigo_produto_new); };

    // Products grid and the order combo.
    auto& produtos = Adiciona<TProdutosProcessosTela>(*this);
    Passos.AtualizaGridProdutosProcessos = [&produtos] { produtos.Atualiza(); };

    // Print date.
    auto& data = Adiciona<TDataImpressaoTela>(*this);
    Passos.DefineDataImpressao = [&data] { data.DefineDataImpressao(); };
    Passos.AtualizaRastreabilidadeDataImpressao = [&data] { data.AtualizaRastreabilidadeDataImpressao(); };
    Passos.AbreRastreabilidade
        = [&data](const QString& codigo, double item) { data.AbreRastreabilidade(codigo, item); };
    // The caller receives a pointer to the live query owned by the print-date object, so moving
    // its cursor or closing it affects that object too.
    Passos.ConsultaRastreabilidade = [&data] { return &data.Rastreabilidade.Q_Rastreabilidade; };

    // Scale reading.
    auto& balanca = Adiciona<TBalancaTela>(*this);
    Passos.ConfiguraSelecaoBalanca = [&balanca] { balanca.ConfiguraSelecaoBalanca(); };
    Passos.MontaListaBalancas = [&balanca] { balanca.MontaListaBalancas(); };
    Passos.ConfiguraObjBalanca = [&balanca] { balanca.ConfiguraObjBalanca(); };
    Passos.ConectarBalanca = [&balanca] { balanca.ConectarBalanca(); };
    Passos.Desliga = [&balanca] { balanca.Desliga(); };
    Passos.DescartaNulosBalanca = [&balanca] { balanca.DescartaNulosBalanca(); };
    Passos.SolicitaPesagemBalanca = [&balanca] { balanca.SolicitaPesagemBalanca(); };

    // Tare.
    auto& tara = Adiciona<TTaraTela>(*this);
    // Some tare steps go to the inner Tara and others to the screen object around it; the lambdas
    // capture the outer one and reach both through it.
    Passos.Atualiza_Tara = [&tara] { tara.Tara.Atualiza_Tara(); };
    Passos.B_TaraClick = [&tara] { tara.B_TaraClick(); };
    Passos.ConfiguraRecipienteIndustrial = [&tara] { tara.ConfiguraRecipienteIndustrial(); };
    Passos.SugereRecipienteIndustrial = [&tara] { tara.Tara.SugereRecipienteIndustrial(); };
    Passos.CalculaTaraRecipiente = [&tara] { tara.Tara.CalculaTaraRecipiente(); };
    // The box is recorded with the recipient it was weighed in and its rods.
    Passos.IdRecipienteIndustrial = [&tara] { return ColunaRecipienteEscolhido(tara, "ID_RECIPIENTE_INDUSTRIAL"); };
    // The query is searched again on each call, so the weight follows the recipient chosen at that
    // moment. Id and weight agree only if both are read before the choice changes.
    Passos.PesoRecipienteIndustrial = [&tara] { return ColunaRecipienteEscolhido(tara, "PESO"); };
    // A rod count left in a hidden recipient panel must not reach the box record, so the count is
    // 0 unless the panel is showing.
    Passos.QuantidadeVaras = [&tara] { return tara.RecipienteVisivel() ? tara.Varas() : 0.0; };

    // Balance window.
    Passos.B_SaldoProducaoClick
        = [this] { B_SaldoProducaoClick(F_ImpressaoEtiquetaSaldoProducao, Edit2->text(), &Q_DetalhesProduto); };

    // Product identification and the standard-weight mode.
    auto& identificacao = Adiciona<TIdentificacaoProdutoTela>(*this);
    // Produto and PesoPadrao are parts of the same object, so the references taken here stay valid
    // exactly as long as it does.
    auto& produto = identificacao.Produto;
    auto& pesoPadrao = identificacao.PesoPadrao;
    Passos.btnProdutoClick = [&produto] { produto.btnProdutoClick(); };
    Passos.Edit2Exit = [&produto] { produto.Edit2Exit(); };
    Passos.Edit2Enter = [&produto] { produto.Edit2Enter(); };
    Passos.SpeedButton1Click = [&produto] { produto.SpeedButton1Click(); };
    // Opening the reader is handled by the screen object, unlike the neighbouring steps, which go
    // straight to the product logic inside it.
    Passos.AbreLeitorProduto = [&identificacao] { identificacao.AbreLeitorProduto(); };
    Passos.LinhaIdentificaProdutoCodigoBarras = [&produto] { return produto.LinhaIdentificaProdutoCodigoBarras(); };
    // Whichever behaviour holds the piece count's exit checks, the confirmation runs them.
    Passos.TavrelSpinEdit1Exit = [this] { RunExitHandler(TavrelSpinEdit1); };
    Passos.ndtPesoPadraoExit = [&pesoPadrao] { pesoPadrao.ndtPesoPadraoExit(); };
    Passos.CheckBox5Click = [&pesoPadrao] { pesoPadrao.CheckBox5Click(); };
    Passos.ConfiguraPesoPadrao = [&pesoPadrao](bool informado) { pesoPadrao.ConfiguraPesoPadrao(informado); };
    Passos.AtualizaPesoPadrao = [&pesoPadrao] { pesoPadrao.AtualizaPesoPadrao(); };

    // Production lot.
    auto& lote = Adiciona<TLoteProducaoTela>(*this).Lote;
    Passos.BuscaLote = [&lote] { lote.BuscaLote(); };
    Passos.B_LoteClick = [&lote] { lote.B_LoteClick(); };

    // Label reversal.
    auto& estorno = Adiciona<TEstornoEtiquetaTela>(*this).Estorno;
    Passos.B_EstornoClick = [&estorno] { estorno.B_EstornoClick(); };
    Passos.b_EstornaUltimaEtiquetaClick = [&estorno] { estorno.b_EstornaUltimaEtiquetaClick(); };

    // Second copy, last-label reprint and reprocessing.
    auto& copia = Adiciona<TSegundaViaEtiquetaTela>(*this).SegundaVia;
    Passos.B_SegundaViaClick = [&copia] { copia.B_SegundaViaClick(); };
    Passos.B_UltimaEtiquetaClick = [&copia] { copia.B_UltimaEtiquetaClick(); };
    Passos.B_ReprocessamentoClick = [&copia] { copia.B_ReprocessamentoClick(); };

    // Slaughter lots of the box.
    auto& lotes = Adiciona<TLotesAbateTela>(*this);
    Passos.ExibePainelLoteAbate = [&lotes] { lotes.Lotes.ExibePainelLoteAbate(); };
    Passos.CarregaLotesAbateOrdem = [&lotes](double ordem) { lotes.Lotes.CarregaLotesAbateOrdem(ordem); };
    Passos.b_confirmaLoteClick = [&lotes] { lotes.b_confirmaLoteClick(); };
    // The step and the method behind it have different names: preloading the last slaughter lot
    // means loading the last one that was informed.
    Passos.PreCarregaUltimoLoteAbate = [&lotes] { lotes.Lotes.CarregaUltimoLoteInformado(); };
    Passos.NavegaLotesAbate = [&lotes](bool abaixo) { lotes.NavegaLotesAbate(abaixo); };
    Passos.PreparaLoteAbate = [&lotes] { lotes.PreparaLoteAbate(); };
    // Missing lots are reported only while the panel is showing. With the panel hidden the answer
    // is false and the lots are not examined, so a screen that does not ask for lots is not held
    // up for lacking them.
    Passos.LotesAbateVazios = [&lotes] { return lotes.PainelVisivel() && lotes.Lotes.LotesVaziosParaEtiqueta(); };
    // Unlike the emptiness check, this does not look at the panel: the label's lots are returned
    // whether it is visible or not.
    Passos.LotesAbate = [&lotes] { return lotes.Lotes.LotesEtiqueta(); };

    // Internal-label conference.
    auto& conferencia = Adiciona<TConferenciaEtiquetasTela>(*this);
    Passos.LeituraEtiquetaInterna = [&conferencia](bool force) { return conferencia.ConfereEtiquetasInternas(force); };
    Passos.EtiquetasLidas = [&conferencia] { return conferencia.EtiquetasLidas(); };
    Passos.DescartaEtiquetasLidas = [&conferencia] { conferencia.DescartaEtiquetasLidas(); };

    // Production stops (the stop form is created with the screen and freed with it).
    Passos.IniciaControleParadas = [](double linha) {
        // The form pointer is tested each time the step runs and not once during wiring, because
        // the form's lifetime is separate from that of the lambda. Without the form the step does
        // nothing; the two steps below follow the same rule.
        if (F_ControleParadaProducao)
            F_ControleParadaProducao->gerenciarParada(TPrograma::SaidaProducao, linha);
    };
    Passos.AtualizaLinhaParadas = [](double linha) {
        if (F_ControleParadaProducao)
            F_ControleParadaProducao->atualizaLinhaProducao(linha);
    };
    Passos.setIdTabelaPCP = [](double ordem) {
        if (F_ControleParadaProducao)
            F_ControleParadaProducao->setIdTabelaPCP(ordem);
    };
    // A confirmation is production: the idle countdown of the stop control starts afresh.
    Passos.AvisaAtividade = [this] { TDeteccaoOcioso::PostaPesagemConfirmada(this); };
    Passos.b_pararClick = [this] {
        // A click can arrive through the step while the stop panel is hidden, and it is then
        // ignored just as when there is no stop form.
        if (!pnlParar->isVisible() || !F_ControleParadaProducao)
            return;
        // The query has to be open and have a row before its field is read below; otherwise the
        // stop is started with 0 as its table id.
        const bool temOrdem = Q_OrdemProducao.active() && !Q_OrdemProducao.isEmpty();
        F_ControleParadaProducao->setIdTabelaPCP(
            temOrdem ? Q_OrdemProducao.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat() : 0);
        // The table id is handed over first, so that the stop being activated belongs to the
        // current order and not to the one set before.
        F_ControleParadaProducao->ativaParadaProducao();
    };

    // Pallets on the line (the order selection's Q_LayoutPallet is the screen's one query).
    auto& palletTela = Adiciona<TPalletLinhaTela>(*this, ordem.Q_LayoutPallet);
    // Pallet logic is reached directly through this reference; only the label print goes through
    // the screen object that contains it.
    auto& pallet = palletTela.Pallet;
    Passos.ImprimeEtiquetaPallet = [&palletTela](double id) { palletTela.ImprimeEtiquetaPallet(id); };
    Passos.ReabreBuscaPallet = [&pallet] { pallet.ReabreBuscaPallet(); };
    Passos.Q_BuscaPalletAfterOpen = [&pallet] { pallet.Q_BuscaPalletAfterOpen(); };
    // habilitarPallet takes a numeric flag, so the step's bool becomes 1 or 0 here.
    Passos.habilitarPallet = [&pallet](bool ativa) { pallet.habilitarPallet(ativa ? 1 : 0); };
    Passos.b_palletClick = [&pallet] { pallet.b_palletClick(); };
    Passos.b_reabrirpalletClick = [&pallet] { pallet.b_reabrirpalletClick(); };
    Passos.btnEtqPalletClick = [&pallet] { pallet.btnEtqPalletClick(); };
    Passos.PalletLinhaCompleto = [&pallet] { return pallet.PalletCompleto(); };
    Passos.ConcluirPallet = [&pallet](double id) { return pallet.ConcluirPallet(id); };
    Passos.ConsultaBuscaPallet = [&pallet] { return &pallet.Q_BuscaPallet; };

    // Pre-label reading (F9) and the order label (edtEtiqueta wires its own events).
    auto& preEtiqueta = Adiciona<TPreEtiquetaTela>(*this);
    Passos.btnLerPreEtiquetaClick = [&preEtiqueta] { preEtiqueta.btnLerPreEtiquetaClick(); };
    Passos.AtualizaBotaoPreEtiqueta = [&preEtiqueta] { preEtiqueta.AtualizaBotaoPreEtiqueta(); };
    Passos.LargaPreEtiqueta = [&preEtiqueta] { preEtiqueta.LargaPreEtiqueta(); };
    // The returned reference is dropped because no step leads to this object; the screen owns it
    // and keeps it alive.
    Adiciona<TEtiquetaOrdemProducaoTela>(*this);

    // Weighing confirmation, the label record and its print, multiple labels, graphics upload.
    auto& etiqueta = Adiciona<TImpressaoEtiquetaTela>(*this);
    // Both confirm buttons run the same routine with false, and the scale's confirmation runs it
    // with true. A change in that routine therefore affects all three ways of confirming a box.
    Passos.BitBtn3Click = [&etiqueta] { etiqueta.Confirmacao.BitBtn31Click(false); };
    Passos.BitBtn31Click = [&etiqueta] { etiqueta.Confirmacao.BitBtn31Click(false); };
    Passos.BitBtn3ClickBalanca = [&etiqueta] { etiqueta.Confirmacao.BitBtn31Click(true); };
    // The net weight depends on the product code alone as far as this step is concerned: it
    // captures neither the screen nor the PesoPadrao object created above.
    Passos.PesoLiquidoProduto = [](const QString& codigo) { return TPesoPadrao::PesoLiquidoProduto(codigo); };
    Passos.ImprimeEtiqueta = [&etiqueta](int qtdEtq, const QString& numeroCaixa, bool somenteImpressao) {
        return etiqueta.Impressao.ImprimeEtiqueta(qtdEtq, numeroCaixa, somenteImpressao);
    };
    Passos.btnCarregarGRFClick = [&etiqueta] { etiqueta.btnCarregarGRFClick(); };
    Passos.ReabreGRF = [&etiqueta] { etiqueta.AtualizaGRF(); };
    // A finished product during a run: the run is stopped and the dialog left.
    Passos.EncerraMultiplasEtiquetas = [] {
        // The dialog is looked up when the step runs, so a finished product outside a
        // multiple-label run simply ends here.
        if (!F_ImpressaoEtiquetaQuantidade)
            return;
        // The buttons are clicked in place of calling the dialog's methods, so its own handlers do
        // the work. The stop comes before the exit: leaving first would close the dialog with the
        // run still on.
        ClickButton(F_ImpressaoEtiquetaQuantidade->SpeedButton1);
        ClickButton(F_ImpressaoEtiquetaQuantidade->B_Sair);
    };
}
