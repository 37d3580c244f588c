// Where each behaviour of the production-exit screen joins the shell: it adds its own object
// (Adiciona<T>(...), owned by the screen) and wires the steps it fills. A step left unwired
// does nothing.

#include "labelprint/U_ImpressaoEtiquetas.h"

#include "labelprint/DataImpressao.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/OrdemProducaoTela.h"
#include "labelprint/ProdutosProcessosTela.h"

#include <QLineEdit>

void TF_ImpressaoEtiquetas::LigaPassos()
{
    // Line, process and production order.
    auto& ordem = Adiciona<TOrdemProducaoTela>(*this).Ordem;
    Passos.LocalizaOrdemProducao = [&ordem](const QString& codigo) { ordem.LocalizaOrdemProducao(codigo); };
    Passos.LocalizaProximaOrdem = [&ordem] { ordem.LocalizaProximaOrdem(); };
    Passos.BuscaResumoProducao = [&ordem](const QString& usuario, double id) { ordem.BuscaResumoProducao(usuario, id); };
    Passos.TrataPesagemConcluida = [&ordem] { ordem.TrataPesagemConcluida(); };
    Passos.AbreOrdemProducao = [this, &ordem] { ordem.AbreOrdemProducao(codigo_produto_new); };

    // Products grid and the order combo.
    auto& produtos = Adiciona<TProdutosProcessosTela>(*this);
    Passos.AtualizaGridProdutosProcessos = [&produtos] { produtos.Atualiza(); };

    // Print date.
    auto& data = Adiciona<TDataImpressaoTela>(*this);
    Passos.DefineDataImpressao = [&data] { data.DefineDataImpressao(); };
    Passos.AtualizaRastreabilidadeDataImpressao = [&data] { data.AtualizaRastreabilidadeDataImpressao(); };
    Passos.AbreRastreabilidade = [&data](const QString& codigo, double item) { data.AbreRastreabilidade(codigo, item); };

    // Balance window.
    Passos.B_SaldoProducaoClick = [this] {
        B_SaldoProducaoClick(F_ImpressaoEtiquetaSaldoProducao, Edit2->text(), &Q_DetalhesProduto);
    };

    // Weighing confirmation: BitBtn3Click.
    // Second copy, last label, reprocess: B_SegundaViaClick, B_UltimaEtiquetaClick,
    //   B_ReprocessamentoClick.
    // Label reversal: B_EstornoClick, b_EstornaUltimaEtiquetaClick.
    // Graphics upload: btnCarregarGRFClick.
    // Product identification: btnProdutoClick, SpeedButton1Click, AbreLeitorProduto,
    //   LinhaIdentificaProdutoCodigoBarras.
    // Production lot: BuscaLote, B_LoteClick.
    // Slaughter lots: ExibePainelLoteAbate, CarregaLotesAbateOrdem, b_confirmaLoteClick,
    //   PreCarregaUltimoLoteAbate, NavegaLotesAbate.
    // Scale reading: ConfiguraSelecaoBalanca, MontaListaBalancas, ConfiguraObjBalanca,
    //   ConectarBalanca.
    // Tare: B_TaraClick, ConfiguraRecipienteIndustrial, SugereRecipienteIndustrial,
    //   CalculaTaraRecipiente.
    // Pallets on the line: b_palletClick, b_reabrirpalletClick, btnEtqPalletClick.
    // Production stops: IniciaControleParadas, b_pararClick.
    // Internal-label conference: LeituraEtiquetaInterna.
    // Pre-label reading: AtualizaBotaoPreEtiqueta, btnLerPreEtiquetaClick.
}
