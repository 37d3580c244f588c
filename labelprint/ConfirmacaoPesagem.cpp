/*
 * Turns one confirmation of a weighing into printed labels, or into a message that tells the
 * operator why not. BitBtn31Click lets one request in at a time; for an on-demand scale it first
 * asks for a weight and ends, and the answer comes as a second call with respostaBalanca set.
 * Executa reloads order and product, checks them, puts weight, tare and quantity in the shared
 * state e_ and prints. Rearme then prepares the next weighing, at once or after a pause, and
 * Fechamento follows when Executa returns Fim::Fechamento. The screen is reached through tela_ and
 * the other behaviours through passos_.
 */
#include "labelprint/ConfirmacaoPesagem.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "platform/ui/QueryTableModel.h"

#include <QScopeGuard>

namespace {

QString FormataPeso(double v)
{
    const db::FormatSettings& f = db::moduleSession().formats;
    return ui::FormatNumberMask(v, QStringLiteral("###,###,###,##0.000"), f.decimalSeparator, f.thousandSeparator);
}

} // namespace

QString TConfirmacaoPesagem::TextoEtiquetasInternas()
{
    return S("É necessário informar as etiquetas Internas <F3> ");
}

QString TConfirmacaoPesagem::TextoLotesAbate()
{
    return S("É necessário confirmar os Lotes <F3> ");
}

QString TConfirmacaoPesagem::TextoItemConcluido()
{
    return S("Item já concluído!");
}

QString TConfirmacaoPesagem::TextoOrdemInvalida()
{
    return S("Ordem de Produção inválida!\rVerifique se a OP existe e foi iniciada pelo controle de Produção");
}

QString TConfirmacaoPesagem::TextoDiasLimite()
{
    return S("É necessário parametrizar \"Dias Limite de Produção\" no cadastro de parâmetro de produção, aba "
             "Pesagem Desossa");
}

QString TConfirmacaoPesagem::TextoDataForaJanela(const QDate& primeiro, const QDate& ultimo, int dias)
{
    const QString formato = db::moduleSession().formats.shortDateFormat;
    return S("Data de Impressão não permitida! \r\nSão válidas apenas datas entre ") + primeiro.toString(formato)
        + S(" e ") + ultimo.toString(formato) + S(" conforme limite de ") + QString::number(dias)
        + S(" dias configurado nos parametros de produção, aba Pesagem Desossa!");
}

QString TConfirmacaoPesagem::TextoPesoNegativo()
{
    return S("Peso Líquido inválido!\rVerifique o peso para não ser negativo");
}

QString TConfirmacaoPesagem::TextoPreEtiqueta()
{
    return S("É Necessário ler a Pré-Etiqueta!");
}

QString TConfirmacaoPesagem::TextoPesoPadraoVariavel(double minimo, double maximo)
{
    return S("Peso Líquido Inválido\rDeve estar entre ") + FormataPeso(minimo) + S(" Kg e ") + FormataPeso(maximo)
        + S(" Kg !");
}

TConfirmacaoPesagem::TConfirmacaoPesagem(TTelaConfirmacaoPesagem& tela, TEstadoImpressaoEtiquetas& estado,
                                         TPassosImpressaoEtiquetas& passos)
    : tela_(tela)
    , e_(estado)
    , passos_(passos)
{
}

void TConfirmacaoPesagem::BitBtn31Click(bool respostaBalanca)
{
    // One confirmation at a time: the automatic confirmation of the post-label order check, a
    // scale frame or a key arriving meanwhile would take the same weighing twice.
    if (executando_ || pausa_)
        return;
    executando_ = true;
    // Lowers the flag on each way out, exceptions and early returns included. The return after
    // asking the scale depends on it, since the call that brings the answer must be let in.
    const auto fim = qScopeGuard([this] { executando_ = false; });

    // 1. On-demand scales weigh when asked: the answer confirms.
    if (e_.parametroPeriferico.protocoloBalancaPrix == 1 && !respostaBalanca && !tela_.PesoPadrao()) {
        e_.Nova_Pesagem = true;
        // With the port closed nothing is sent, yet the request still ends in Fechamento.
        if (tela_.PortaBalancaAberta())
            tela_.EnviaComandoBalanca(char(e_.parametroPeriferico.ComandoLeituraPrix));
        Fechamento();
        return;
    }

    Fim como = Fim::Rearme;
    try {
        como = Executa();
    } catch (...) {
        // A failure in Executa must not leave the screen unable to weigh, so it is rearmed before
        // the error goes on to the caller.
        Rearme();
        e_.vContinuar = true;
        throw;
    }
    // Rearme must come before Fechamento: it looks at the product field to decide on the pause,
    // and Fechamento may clear that field.
    Rearme();
    if (como == Fim::Fechamento)
        Fechamento();
    else
        e_.vContinuar = true;
}

// Lets a refusal be written as a single return: it shows the message, puts the focus on the
// product field and gives Fim::Rearme, so Fechamento does not run. With invalida false, validou
// keeps the value it had.
TConfirmacaoPesagem::Fim TConfirmacaoPesagem::Recusa(const QString& texto, bool invalida)
{
    tela_.Mensagem(texto, 18, true);
    if (invalida)
        e_.validou = false;
    tela_.FocaProduto();
    return Fim::Rearme;
}

// Looks up the old item id, not the new one. When no row is found the status reads as an empty
// text, and the item counts as not concluded.
bool TConfirmacaoPesagem::ItemConcluido()
{
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ i.situacao, i.quantidade_produzida"),
        QStringLiteral("  from zefra_pcp.item_tabela_pcp i,"),
        QStringLiteral("       zefra_ven.produto p"),
        QStringLiteral(" where i.sequencial_produto = p.sequencial_produto"),
        QStringLiteral("   and i.id_item_tabela_pcp = :id_item_tabela_pcp"),
    });
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsString(e_.id_item_tabela_pcp_old);
    q.open();
    return CampoTexto(q, "SITUACAO") == QLatin1String("C");
}

// A null limit becomes 0 through NVL, and a company without a parameter row reads as 0 through
// CampoNumero. Executa takes both as not configured.
double TConfirmacaoPesagem::DiasLimiteProducao()
{
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ NVL(P.DIAS_LIMITE_PRODUCAO,0) DIAS_LIMITE_PRODUCAO"),
        QStringLiteral("  from ZEFRA_PCP.PARAMETROS P"),
        QStringLiteral(" where P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    });
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(CampoNumero(tela_.Linha(), "CODIGO_EMPRESA"));
    q.open();
    return CampoNumero(q, "DIAS_LIMITE_PRODUCAO");
}

// The code may be a product code or an EAN. A row from either half of the union is enough, as only
// emptiness is tested.
bool TConfirmacaoPesagem::ProdutoDesconhecido(const QString& codigo)
{
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("select 1 from zefra_ven.produto p where p.codigo_produto = :codigo"),
        QStringLiteral("union all select 1 from zefra_ven.produto_ean e where e.codigo_ean = :codigo"),
    });
    q.paramByName(QStringLiteral("codigo")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("codigo")).setAsString(codigo);
    q.open();
    return q.isEmpty();
}

// Gives Fim::Fechamento when there was nothing to confirm or when the steps ran to the end, and
// Fim::Rearme after a refusal or the multiple-label dialog.
TConfirmacaoPesagem::Fim TConfirmacaoPesagem::Executa()
{
    // 2. Preparation.
    if (tela_.PararVisivel())
        passos_.AvisaAtividade();
    e_.vPesoPadraoReal = 0;
    if (tela_.ConfirmaLotePodeFoco())
        tela_.HabilitaConfirmacao(false);
    const QString codigo = tela_.TextoProduto().trimmed();
    // Portioned and internal-label codes are the field's own roads, not product codes.
    const bool codigoSimples = !codigo.isEmpty() && !codigo.startsWith(QLatin1Char('F')) && codigo.length() != 22;
    // The tests run from left to right, so the database is asked only about a plain code while the
    // confirmation is disabled.
    if (!tela_.ConfirmacaoHabilitada() && codigoSimples && ProdutoDesconhecido(codigo)) {
        // A code left in the field without its lookup (no Enter): the operator learns why
        // nothing is weighed instead of a key that does nothing.
        tela_.Mensagem(S("Produto não localizado. Verifique o código GTIN-13 informado."), 15, true);
        tela_.FocaProduto();
        return Fim::Fechamento;
    }
    if (!tela_.ConfirmacaoHabilitada() || codigo.isEmpty())
        return Fim::Fechamento;

    // 3. The order and the product as the database has them now.
    passos_.AbreOrdemProducao();
    db::Query& ordem = tela_.OrdemProducao();
    // Without an order row the item id already in the state is kept, and the details are reopened
    // with it. An empty id is passed as 0.
    if (ordem.active() && !ordem.isEmpty())
        e_.id_item_tabela_pcp_new = CampoTexto(ordem, "ID_ITEM_TABELA_PCP");
    tela_.ReabreDetalhesProduto(CampoNumero(ordem, "ID_TABELA_PCP"), e_.id_item_tabela_pcp_new.toDouble(),
                                e_.codigo_produto_new);
    db::Query& det = tela_.DetalhesProduto();

    // 4. Refusals.
    if (CampoNumero(det, "EXIGE_ETIQUETA_INTERNA") == 1 && passos_.EtiquetasLidas() == 0)
        return Recusa(TextoEtiquetasInternas(), true);
    if (CampoNumero(det, "LOTE_ABATE_ETIQUETA") == 1 && passos_.LotesAbateVazios())
        return Recusa(TextoLotesAbate(), true);
    // Kept as it was: only when one of the two items is unknown (the worker refuses closed items).
    if ((e_.id_item_tabela_pcp_new.isEmpty() || e_.id_item_tabela_pcp_old.isEmpty()) && ItemConcluido())
        return Recusa(TextoItemConcluido(), true);
    if (e_.vIdTabelaPcP <= 0)
        return Recusa(TextoOrdemInvalida(), true);

    // 5. Validation.
    e_.validou = true;
    tela_.HabilitaConfirmacao(false);
    tela_.VerificaPrateleira();

    const double limite = DiasLimiteProducao();
    // A limit of 0 means that the parameter is missing, not that only today is allowed, so it
    // stops here with its own message.
    if (limite == 0) {
        tela_.Aviso(TextoDiasLimite());
        tela_.FocaData();
        e_.validou = false;
        return Fim::Rearme;
    }
    const int n = int(limite);
    // The window is counted from the server's date, so a wrong workstation clock does not move it.
    const QDate hoje = DataHoraServidor().date();
    const QDate data = tela_.DataImpressao();
    // Both ends are allowed: with n = 3, dates from three days back to three days ahead pass, and
    // a fourth day either way is turned down.
    if (data < hoje.addDays(-n) || data > hoje.addDays(n)) {
        tela_.Aviso(TextoDataForaJanela(hoje.addDays(-n), hoje.addDays(n), n));
        tela_.FocaData();
        // There is no return here: the values below are still stored and the later checks still
        // run, while the false validou keeps step 6 from printing.
        e_.validou = false;
    }

    e_.p_data = data;
    e_.p_quantidade = tela_.QuantidadePecas();
    e_.Peso_Gravar = tela_.PesoLiquidoExibido();
    // Only a negative weight is turned down; zero passes this check.
    if (e_.Peso_Gravar < 0)
        return Recusa(TextoPesoNegativo(), false);
    if (e_.vUtilizaPrePesagem && e_.vPreEtiquetasID == 0)
        return Recusa(TextoPreEtiqueta(), false);
    e_.p_tara = tela_.TaraExibida();

    if (tela_.PesoPadraoVariavel()) {
        // With a net weight of 10, a minimum variation of 0.5 and a maximum of 0.3, weights from
        // 9.5 to 10.3 pass, both ends included. A missing variation column reads as 0 and adds no
        // room on its side.
        const double liquido = CampoNumero(det, "PESO_LIQUIDO");
        const double minimo = liquido - CampoNumero(det, "VARIACAO_PESO_PADRAO_MINIMO");
        const double maximo = liquido + CampoNumero(det, "VARIACAO_PESO_PADRAO_MAXIMO");
        if (e_.Peso_Gravar < minimo || e_.Peso_Gravar > maximo) {
            tela_.Mensagem(TextoPesoPadraoVariavel(minimo, maximo), 20, true);
            e_.validou = false;
            if (tela_.PesoPadraoAtivo())
                tela_.FocaPesoPadrao();
        } else {
            // The weight shown on the screen is saved before Peso_Gravar is replaced by the
            // product's own net weight. When this branch does not run, vPesoPadraoReal stays at
            // the 0 set in step 2.
            e_.vPesoPadraoReal = e_.Peso_Gravar;
            e_.Peso_Gravar = passos_.PesoLiquidoProduto(CampoTexto(det, "CODIGO_PRODUTO"));
        }
    }

    // 6. Printing.
    if (e_.validou) {
        passos_.TavrelSpinEdit1Exit();
        if (e_.parametrizado) {
            e_.nPeso1 = 0;
            e_.nPeso2 = 0;
            e_.nPeso3 = 0;
            e_.Nova_Pesagem = false;
        }
        if (tela_.TipoLinha() == QLatin1String("T")) {
            tela_.HabilitaConfirmacao(true);
            tela_.Led(true);
        }
        // Multiple labels leave through Fim::Rearme, so neither AposValidacao nor Fechamento
        // follows them.
        if (e_.replicar == 1) {
            ImprimeMultiplas();
            return Fim::Rearme;
        }
        Imprime();
    }

    // 7.
    AposValidacao();
    return Fim::Fechamento;
}

void TConfirmacaoPesagem::ImprimeMultiplas()
{
    tela_.HabilitaLiga(false);
    tela_.Led(false);
    tela_.ParaLeituraArquivo();
    // Saved so that reinicia can put back the value found here, whether it was true or false.
    const bool pesagemAtiva = e_.pesagemAtiva;
    e_.pesagemAtiva = false;
    // The displayed values are copied before the dialog opens and set back to 0 by reinicia, so
    // they hold only while it is shown.
    e_.peso_bruto_repl = tela_.PesoBrutoExibido();
    e_.peso_liq_repl = tela_.PesoLiquidoExibido();
    e_.tara_repl = tela_.TaraExibida();
    // Whatever happens in the dialog, the screen leaves the multiple-label state.
    auto reinicia = [this, pesagemAtiva] {
        tela_.HabilitaConfirmacao(false);
        tela_.Led(false);
        e_.clausula_in.clear();
        e_.replicar = 0;
        e_.peso_bruto_repl = 0;
        e_.peso_liq_repl = 0;
        e_.tara_repl = 0;
        tela_.DesmarcaMultiplas();
        e_.pesagemAtiva = pesagemAtiva;
    };
    try {
        tela_.MostraMultiplasEtiquetas();
    } catch (...) {
        reinicia();
        throw;
    }
    // The catch above does the same before rethrowing, so the state is reset once on either path.
    // After an exception the restart of the weighing below is skipped.
    reinicia();
    // Applies to a scale read from a file without automatic weighing: its reading was stopped
    // above, so the switch goes off and then on.
    if (!tela_.PesagemAutomatica() && e_.parametrizado && !tela_.ArquivoBalanca().isEmpty()) {
        tela_.HabilitaLiga(true);
        tela_.Liga(false);
        tela_.Liga(true);
    }
    if (tela_.PesoPadrao() && e_.parametrizado) {
        tela_.Liga(true);
        passos_.ndtPesoPadraoExit();
    }
}

void TConfirmacaoPesagem::Imprime()
{
    // 6.5. A full line pallet is closed and labelled before the box that found it full.
    if (CampoNumero(tela_.OrdemProducao(), "IMPRIME_ETIQUETA_PALLET") == 1) {
        // A result of 0 means that no line pallet is full. The pallet label is printed only if the
        // pallet could be closed, but habilitarPallet is called in both cases.
        if (const double pallet = passos_.PalletLinhaCompleto(); pallet != 0) {
            if (passos_.ConcluirPallet(pallet))
                passos_.ImprimeEtiquetaPallet(pallet);
            passos_.habilitarPallet(true);
        }
    }

    // 6.6. A raw-material return prints a label per piece.
    db::Query& det = tela_.DetalhesProduto();
    // With the product's flag set, 5 pieces pass 5 to ImprimeEtiqueta. A single piece, or a
    // product without the flag, passes 1.
    const int pecas = tela_.QuantidadePecas();
    if (det.active() && CampoNumero(det, "RETORNO_MP_ETIQUETA_POR_PECA") == 1 && pecas > 1)
        tela_.ImprimeEtiqueta(pecas, QString(), false);
    else
        tela_.ImprimeEtiqueta(1, QString(), false);

    // 6.7.
    if (!tela_.PesagemAutomatica() && !tela_.PesoPadrao()) {
        tela_.Liga(false);
        tela_.Liga(true);
    }

    // 6.8. These scales keep sending the last weight: the next label waits for a new weighing.
    if (tela_.ModeloBalanca().trimmed().toUpper() == QLatin1String("LIDER") && tela_.ArquivoBalanca().isEmpty()
        && !tela_.PesoPadrao()) {
        // Only the clearing of the buffer depends on the port and on manual weighing; the
        // confirmation and the light go off in automatic weighing too.
        if (!tela_.PesagemAutomatica() && tela_.PortaBalancaAberta())
            tela_.LimpaBufferBalanca();
        tela_.HabilitaConfirmacao(false);
        tela_.Led(false);
    }

    // 6.9.
    if (tela_.PesoPadrao() && e_.parametrizado) {
        // A standard weight has no scale reading to wait for, so the weighing is treated as
        // concluded at once and the confirmation enabled for the next label. The scale branch
        // above excludes this mode, so the two do not undo each other.
        tela_.Liga(true);
        passos_.TrataPesagemConcluida();
        tela_.Led(true);
        tela_.HabilitaConfirmacao(true);
        passos_.ndtPesoPadraoExit();
    } else {
        tela_.FocaProduto();
    }
}

void TConfirmacaoPesagem::AposValidacao()
{
    // The lot is looked up even when validou is false, because Executa comes here after a date or
    // a standard weight out of range as well. The rest is only for portioned labels.
    passos_.BuscaLote();
    if (!e_.leituraEtiquetaPorcionado)
        return;
    e_.codigo_produto_old.clear();
    e_.codigo_produto_new.clear();
    e_.id_item_tabela_pcp_new.clear();
    tela_.ReiniciaPorcionado();
    // The order number comes from the query's row, so clearing the ids above does not affect the
    // summary.
    passos_.BuscaResumoProducao(GetUsuarioBanco(), CampoNumero(tela_.OrdemProducao(), "ID_TABELA_PCP"));
}

void TConfirmacaoPesagem::Rearme()
{
    // Drops what the scale sent during the confirmation, which could otherwise be read as the next
    // weighing.
    if (tela_.PortaBalancaAberta())
        tela_.LimpaBufferBalanca();
    if (e_.parametroPeriferico.protocoloBalancaPrix == 1 && !tela_.PesoPadrao()
        && !tela_.TextoProduto().trimmed().isEmpty()) {
        // The button comes back when the pause has passed; requests meanwhile are ignored.
        pausa_ = true;
        tela_.IniciaPausa(PausaSobDemandaMs);
        // Leaves pesagemAtiva as it is; FimPausa sets it when the pause ends.
        return;
    }
    e_.pesagemAtiva = true;
}

void TConfirmacaoPesagem::FimPausa()
{
    // An end without a pause in progress is ignored, so a repeated call cannot enable the
    // confirmation at the wrong moment.
    if (!pausa_)
        return;
    pausa_ = false;
    tela_.HabilitaConfirmacao(true);
    tela_.MostraAguardandoPesagem();
    e_.pesagemAtiva = true;
}

void TConfirmacaoPesagem::Fechamento()
{
    if (CampoNumero(tela_.Parametros(), "CONFIRMAR_PRODUTO_SAIDA_PROD") == 1)
        tela_.LimpaProduto();
    // Set before the click below, so that the pre-label reading it starts already finds it true.
    e_.vContinuar = true;
    if (e_.vAumomatizarLeituraPreEtiquetaSaidaProducao)
        passos_.btnLerPreEtiquetaClick();
}
