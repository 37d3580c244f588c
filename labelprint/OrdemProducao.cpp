/*
 * Finds the production order a product is weighed against and keeps the order list, the
 * pallet-label state and the summary of labelled boxes in step with it. LocalizaOrdemProducao runs
 * a search for the production day and, failing that, one by priority. TrocaProduto stores the
 * order numbers found in zefra.clausula_in and reopens the list, whose SQL reads its candidates
 * from there, so they have to be stored before the list is opened. The row the list then stands on
 * is the current order, which drives the state check and the summary. After a weighing,
 * TrataPesagemConcluida compares planned with produced quantity and can close the item and the
 * order. The outcome of a search is left in the shared state e_, and the screen is reached through
 * tela_.
 */
#include "labelprint/OrdemProducao.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "platform/ui/DataSource.h"

namespace {

// Production control: when the company controls production, only started orders whose open
// period runs or is stopped.
const char* const kControleProducao
    = "   and (nvl(p.utiliza_controle_producao,0) = 0\n"
      "        or (nvl(p.utiliza_controle_producao,0) = 1\n"
      "            and zefra_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada'\n"
      "            and zefra_pcp.pkg_historico_horas_tabela_pcp.situacao_historico(t.id_tabela_pcp) in ('A','S')))\n";

// Appended to the order list and to the priority search, so both must keep the alias t for
// tabela_pcp. A null answer from visualizaOpTurno becomes 1 and lets the order through. The text
// ends in a line break because another clause or an order by follows it directly.
const char* const kTurno
    = "   and nvl(zefra_pcp.pkg_linha_producao.visualizaOpTurno(t.id_tabela_pcp, t.id_linha_producao, 'I'), 1) = 1\n";

// Builds one half of the default-order search. The number in ordem becomes a constant column that
// ranks the half, and doDia narrows it to orders programmed exactly for :data. Two parameter
// values switch a filter off by comparing the column with itself: '0' for codigo_produto and 0 for
// id_processo. An item without a process counts as process 0, so it drops out as soon as a real
// process is given. Undated orders fail the <= test on data_programacao, which leaves generica at
// 0 in these rows.
QString ParteOrdemDefault(int ordem, bool doDia)
{
    return QStringLiteral(
               "select to_char(i.id_tabela_pcp,'000000000') id_tabela_pcp,\n"
               "       i.id_item_tabela_pcp,\n"
               "       decode(t.data_programacao,NULL,1,0) generica,\n"
               "       t.id_linha_producao,\n"
               "       i.data_etiqueta,\n"
               "       t.prioridade,\n"
               "       i.prioridade_producao,\n"
               "       %1 ordem\n"
               "  from zefra_pcp.tabela_pcp t,\n"
               "       zefra_pcp.item_tabela_pcp i,\n"
               "       zefra_ven.produto pr,\n"
               "       zefra_pcp.parametros p\n"
               " where i.id_tabela_pcp = t.id_tabela_pcp\n"
               "   and i.sequencial_produto = pr.sequencial_produto\n"
               "   and p.codigo_empresa(+) = t.codigo_empresa\n"
               "   and t.codigo_empresa = :codigo_empresa\n"
               "   and t.id_linha_producao = :id_linha_producao\n"
               "   and i.situacao not in ('C','P')\n"
               "   and i.situacao = 'A'\n"
               "   and t.situacao = 'A'\n"
               "   and t.data_programacao <= trunc(sysdate)\n"
               "%2"
               "   and pr.codigo_produto = decode(:codigo_produto, '0', pr.codigo_produto, :codigo_produto)\n"
               "   and nvl(i.id_processo,0) = decode(:id_processo,0,nvl(i.id_processo,0),:id_processo)\n")
               .arg(ordem)
               .arg(doDia ? QStringLiteral("   and trunc(t.data_programacao) = :data\n") : QString())
        + QString::fromLatin1(kControleProducao);
}

// The 9-digit order text of the searches, read back as a number.
double OrdemDoTexto(db::Query& q)
{
    // Oracle's to_char with this mask puts a blank for the sign before the digits, so order 42
    // arrives as " 000000042". Trimming it and converting gives 42, and text that is no number
    // gives 0.
    return q.fieldByName(QStringLiteral("ID_TABELA_PCP")).asString().trimmed().toDouble();
}

} // namespace

QString TOrdemProducao::TextoSemOrdem(const QString& produto)
{
    return S("Não existe Ordem de Produção ativa para o Produto ") + produto + QStringLiteral("!");
}

// Sets the SQL and the parameter types once; later calls just bind values and reopen. The queries,
// the data source and the screen are held by reference, so they must outlive this object. The two
// callbacks set at the end capture this, so the object must also stay at its address for as long
// as dsOrdem_ can fire them.
TOrdemProducao::TOrdemProducao(TTelaOrdemProducao& tela, TEstadoImpressaoEtiquetas& estado, db::Query& Q_OrdemProducao,
                               ui::DataSource& dsOrdemProducao, db::Query& Q_Resumo, db::Query& Q_ResumoLote)
    : tela_(tela)
    , e_(estado)
    , Q_OrdemProducao_(Q_OrdemProducao)
    , dsOrdem_(dsOrdemProducao)
    , Q_Resumo_(Q_Resumo)
    , Q_ResumoLote_(Q_ResumoLote)
{
    // The candidates are the numbers stored in clausula_in under key 9, which has to be the value
    // of ChaveOrdensProducao used when they are written. The innermost select sorts by priority
    // before rownum is looked at, so rownum = 1 means the row of best priority. A line with
    // permite_selecionar_op = 1 gets the whole list, another line just that first row. The date
    // and shift filters of the outer select apply after this cut.
    Q_OrdemProducao_.setSql(
        QStringLiteral(
            "select /*PRG# 4902*/ t.id_tabela_pcp,\n"
            "       t.id_tabela_pcp || ' - ' || t.descricao descricao,\n"
            "       t.operacao,\n"
            "       v.*\n"
            "  from zefra_pcp.tabela_pcp t,\n"
            "       (select x.* from (\n"
            "         select it.id_item_tabela_pcp,\n"
            "                it.situacao,\n"
            "                pr.codigo_produto,\n"
            "                it.prioridade_producao,\n"
            "                it.id_tabela_pcp,\n"
            "                m.codigo_almoxarifado,\n"
            "                it.imprime_etiqueta_pallet,\n"
            "                it.id_layout_etiqueta_pallet,\n"
            "                it.quantidade_produzida_pallet,\n"
            "                decode(it.unidade_produzida_pallet, 'C', 'Cx', 'Kg') unidade_produzida_pallet,\n"
            "                nvl(it.enderecar_automaticamente,0) enderecar_automaticamente,\n"
            "                it.id_endereco_almoxarifado,\n"
            "                it.pallet_distinto,\n"
            "                da.exige_etiqueta_interna,\n"
            "                l.permite_selecionar_op\n"
            "           from zefra_pcp.item_tabela_pcp it,\n"
            "                zefra_mat.material m,\n"
            "                zefra_ven.produto pr,\n"
            "                zefra_pcp.tabela_pcp t,\n"
            "                zefra_pcp.linha_producao l,\n"
            "                zefra_ven.ordem_venda ov,\n"
            "                zefra_pec.destino_abate da\n"
            "          where it.sequencial_produto = pr.sequencial_produto\n"
            "            and m.codigo_material(+) = pr.codigo_material\n"
            "            and it.id_tabela_pcp = t.id_tabela_pcp\n"
            "            and t.id_linha_producao = l.id_linha_producao\n"
            "            and ov.id_ordem_venda(+) = it.id_ordem_venda\n"
            "            and da.id_destino_abate(+) = ov.id_destino_abate\n"
            "            and it.id_tabela_pcp in (select numero from zefra.clausula_in where chave = 9)\n"
            "            and pr.codigo_produto = :codigo_produto\n"
            "            and it.situacao <> 'C'\n"
            "          order by t.prioridade, it.prioridade_producao) x\n"
            "        where (nvl(x.permite_selecionar_op,0) = 1 or rownum = 1)) v\n"
            " where v.id_tabela_pcp = t.id_tabela_pcp\n"
            "   and t.id_tabela_pcp in (select numero from zefra.clausula_in where chave = 9)\n"
            "   and t.data_programacao <= trunc(sysdate)\n")
        + QString::fromLatin1(kTurno) + QStringLiteral(" order by t.prioridade"));
    Q_OrdemProducao_.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);

    // Unlike the default search, this one puts no limit on data_programacao, so undated orders
    // come through too and are marked with generica 1. The product must match here, as '0' has no
    // special meaning, while id_processo = 0 still accepts items of any process. With id_processo
    // = 7 an item without a process counts as 0 and is left out.
    Q_Prioridade_OP.setSql(
        QStringLiteral("select /*PRG# 4902*/ to_char(i.id_tabela_pcp,'000000000') id_tabela_pcp,\n"
                       "       t.prioridade,\n"
                       "       nvl(trunc(i.Data_Etiqueta), trunc(SYSDATE)) dia_etiqueta,\n"
                       "       i.id_item_tabela_pcp,\n"
                       "       decode(t.data_programacao,NULL,1,0) generica,\n"
                       "       i.data_etiqueta,\n"
                       "       t.descricao\n"
                       "  from zefra_pcp.tabela_pcp t,\n"
                       "       zefra_pcp.linha_producao lp,\n"
                       "       zefra_pcp.item_tabela_pcp i,\n"
                       "       zefra_ven.produto pr,\n"
                       "       zefra_pcp.parametros p\n"
                       " where i.id_tabela_pcp = t.id_tabela_pcp\n"
                       "   and t.id_linha_producao = lp.id_linha_producao\n"
                       "   and i.sequencial_produto = pr.sequencial_produto\n"
                       "   and p.codigo_empresa(+) = lp.codigo_empresa\n"
                       "   and i.situacao = 'A'\n"
                       "   and t.situacao = 'A'\n"
                       "   and pr.codigo_produto = :codigo_produto\n"
                       "   and lp.id_linha_producao = :id_linha_producao\n"
                       "   and nvl(i.id_processo,0) = decode(:id_processo,0,nvl(i.id_processo,0),:id_processo)\n")
        + QString::fromLatin1(kTurno) + QString::fromLatin1(kControleProducao)
        + QStringLiteral(" order by t.prioridade, i.prioridade_producao, nvl(trunc(i.Data_Etiqueta),trunc(SYSDATE))"));
    Q_Prioridade_OP.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    Q_Prioridade_OP.paramByName(QStringLiteral("id_linha_producao")).setDataType(db::ParamType::Float);
    Q_Prioridade_OP.paramByName(QStringLiteral("id_processo")).setDataType(db::ParamType::Float);

    // The half for the day ranks 1 and the general half 2, so an order programmed for the day wins
    // over an older one of better priority. Take day 10, order A programmed for day 8 with
    // priority 1 and order B for day 10 with priority 5: the rows come out as B (1), A (2), B (2).
    // The union does not merge the two B rows because their ordem differs, so the same order
    // number can reach TrocaProduto twice.
    Q_OrdemProducaoDefault.setSql(QStringLiteral("select /*PRG# 4902*/ * from (\n") + ParteOrdemDefault(2, false)
                                  + QStringLiteral(" union\n") + ParteOrdemDefault(1, true)
                                  + QStringLiteral(") order by ordem, prioridade, prioridade_producao"));
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("id_linha_producao")).setDataType(db::ParamType::Float);
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("id_processo")).setDataType(db::ParamType::Float);
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("data")).setDataType(db::ParamType::Date);

    Q_CodigoBarra.setSql(QStringList{QStringLiteral("SELECT /*PRG# 4902*/ P.CODIGO_PRODUTO"),
                                     QStringLiteral("  FROM ZEFRA_VEN.PRODUTO P, ZEFRA_VEN.PRODUTO_EAN E"),
                                     QStringLiteral(" WHERE P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"),
                                     QStringLiteral("   AND E.CODIGO_EAN = :CODIGO_BARRA")});
    Q_CodigoBarra.paramByName(QStringLiteral("CODIGO_BARRA")).setDataType(db::ParamType::Text);

    // The layout is outer-joined, so the company's row comes back even when no layout is
    // configured or the configured one does not exist. That is why Q_OrdemProducaoAfterOpen tests
    // both the layout id and its active flag, not just for an empty result.
    Q_LayoutPallet.setSql(QStringList{QStringLiteral("select p.layout_pallet_homogeneo, lh.ativo ativo_homogeneo"),
                                      QStringLiteral("  from zefra_pcp.parametros p, zefra_ven.layout_exp lh"),
                                      QStringLiteral(" where lh.id_layout_exp(+) = p.layout_pallet_homogeneo"),
                                      QStringLiteral("   and p.codigo_empresa = :codigo_empresa")});
    Q_LayoutPallet.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);

    // Shows the boxes of one order labelled at one terminal. With filtra_processo = 0 the process
    // is ignored, and with 1 the box's process must equal id_processo. The separate switch keeps
    // "no filter" apart from a filter on process 0.
    Q_Resumo_.setSql(QStringList{
        QStringLiteral("select l.id_lote_entrada,"),
        QStringLiteral("       pr.codigo_produto,"),
        QStringLiteral("       to_char(l.data_etiqueta,'HH24:MI') hora,"),
        QStringLiteral("       l.numero_caixa,"),
        QStringLiteral("       l.peso"),
        QStringLiteral("  from zefra_pcp.lote_entrada l,"),
        QStringLiteral("       zefra_ven.produto pr"),
        QStringLiteral(" where l.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   and l.sequencial_produto = pr.sequencial_produto"),
        QStringLiteral("   and l.nome_terminal = :nome_terminal"),
        QStringLiteral("   and ((:filtra_processo = 0) or (:filtra_processo = 1 and l.id_processo = :id_processo))"),
        // Label dates are whole seconds: of two boxes labelled in the same second the later
        // one is on top too.
        QStringLiteral(" order by l.data_etiqueta DESC, l.id_lote_entrada DESC"),
    });
    Q_Resumo_.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_Resumo_.paramByName(QStringLiteral("nome_terminal")).setDataType(db::ParamType::Text);
    Q_Resumo_.paramByName(QStringLiteral("filtra_processo")).setDataType(db::ParamType::Float);
    Q_Resumo_.paramByName(QStringLiteral("id_processo")).setDataType(db::ParamType::Float);

    Q_ResumoLote_.setSql(QStringList{
        QStringLiteral("select lo.numero_lote,"),
        QStringLiteral("       l.quantidade_peca,"),
        QStringLiteral("       l.id_lote_entrada_lote_abate,"),
        QStringLiteral("       l.id_lote_entrada,"),
        QStringLiteral("       l.id_lote_abate,"),
        QStringLiteral("       lo.sequencia"),
        QStringLiteral("  from zefra_pcp.lote_entrada_lote_abate l,"),
        QStringLiteral("       zefra_pec.lote_abate lo"),
        QStringLiteral(" where l.id_lote_abate = lo.id_lote_abate"),
        QStringLiteral("   and l.id_lote_entrada = :id_lote_entrada"),
        QStringLiteral(" order by l.id_lote_entrada_lote_abate DESC"),
    });
    Q_ResumoLote_.paramByName(QStringLiteral("id_lote_entrada")).setDataType(db::ParamType::Float);

    // The pallet decisions hang on the data source, which is why AbreOrdemProducao reopens the
    // list through dsOrdem_ and not through the query itself.
    dsOrdem_.AfterOpen = [this] { Q_OrdemProducaoAfterOpen(); };
    dsOrdem_.AfterScroll = [this] { Q_OrdemProducaoAfterScroll(); };
}

// The current order is simply the row the list stands on, so moving in the list changes the
// result. VerificaSituacaoOrdem and VerificaQuantidadeProduzida take 0 to mean that there is no
// order.
double TOrdemProducao::OrdemAtual() const
{
    return CampoNumero(Q_OrdemProducao_, "ID_TABELA_PCP");
}

// Work done before the day's starting hour belongs to the day before. With a start of "05:00", a
// transaction at "02:30" on the 10th gives the 9th, while one at "05:00" exactly gives the 10th.
// The hours are compared as text, which orders them correctly when both have the same zero-padded
// 24-hour form. An empty starting hour means the calendar day of the server.
QDate TOrdemProducao::DiaProducao(const QDateTime& servidor, const QString& horaInicioDia, const QString& horaTransacao)
{
    const QDate hoje = servidor.date();
    if (!horaInicioDia.isEmpty() && horaTransacao < horaInicioDia)
        return hoje.addDays(-1);
    return hoje;
}

// The product is a parameter, but the candidate orders are not: they are read from clausula_in at
// the moment of opening. A caller that changes them has to do so before this call.
void TOrdemProducao::AbreOrdemProducao(const QString& codigoProduto)
{
    Q_OrdemProducao_.paramByName(QStringLiteral("codigo_produto")).setAsString(codigoProduto);
    dsOrdem_.Reopen();
}

// Takes the screen back to having no order. The stored candidates are erased before the list is
// reopened, since in the other order the list would still bring the previous product's orders. If
// the list comes back empty, id_item_tabela_pcp_new keeps the value it had.
void TOrdemProducao::LimpaOrdens()
{
    tela_.SetChaveComboOrdem(0.0);
    tela_.HabilitaComboOrdem(false);
    ApagaClausulaIn(ChaveOrdensProducao);
    AbreOrdemProducao(e_.codigo_produto_new);
    Q_OrdemProducao_.first();
    if (!Q_OrdemProducao_.isEmpty())
        e_.id_item_tabela_pcp_new = Q_OrdemProducao_.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).asString();
}

// Replaces the candidates by the rows of origem and reopens the list, but just when the product or
// the item differs from what was last loaded. ordemAnterior is the order that was current before
// the search, null when there was none.
void TOrdemProducao::TrocaProduto(db::Query& origem, const QVariant& ordemAnterior)
{
    const bool mudou
        = e_.codigo_produto_new != e_.codigo_produto_old || e_.id_item_tabela_pcp_new != e_.id_item_tabela_pcp_old;
    // Leaving here keeps both the stored candidates and the open list, including the row it stands
    // on, so searching again for the same product and item does not move the operator's choice.
    if (!mudou || e_.codigo_produto_new.isEmpty())
        return;
    // Both old values are noted before the list is opened, while the item is taken anew from the
    // list's first row further down. If that row holds another item and nothing resets it in
    // between, the next call sees a change and loads the list again.
    e_.codigo_produto_old = e_.codigo_produto_new;
    e_.id_item_tabela_pcp_old = e_.id_item_tabela_pcp_new;
    ApagaClausulaIn(ChaveOrdensProducao);
    // The loop moves the current row of origem, so a caller that needs values from its first row
    // has to read them before calling or rely on the first() below. An empty origem stores
    // nothing, and the list then opens without candidates.
    for (int r = 0; r < origem.recordCount(); ++r) {
        origem.moveTo(r);
        GravaClausulaIn(ChaveOrdensProducao, OrdemDoTexto(origem));
    }
    origem.first();
    AbreOrdemProducao(e_.codigo_produto_new);
    Q_OrdemProducao_.first();
    if (!Q_OrdemProducao_.isEmpty())
        e_.id_item_tabela_pcp_new = Q_OrdemProducao_.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).asString();
    // An order the operator chose stays chosen while it is still a candidate.
    if (tela_.ComboOrdemHabilitado() && !ordemAnterior.isNull())
        dsOrdem_.Locate(QStringLiteral("ID_TABELA_PCP"), ordemAnterior);
}

// Runs the whole search for a product in a fixed order: day's orders, then priority, then the
// state of the order chosen, then the combo, and last the message when nothing was found. The
// steps depend on each other, because the state check and the combo both read the list that
// TrocaProduto has reopened.
void TOrdemProducao::LocalizaOrdemProducao(const QString& codigo_produto)
{
    // Read before anything else, because TrocaProduto reopens the list and the operator's row
    // would be lost by then.
    const QVariant anterior
        = Q_OrdemProducao_.active() && !Q_OrdemProducao_.isEmpty() ? QVariant(OrdemAtual()) : QVariant();
    // Stays -1 when no search finds an order, so an order number from the previous product cannot
    // linger in the shared state.
    e_.vIdTabelaPcP = -1;
    db::Query& linha = tela_.Linha();
    const double empresa = linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();

    // 1.
    Q_OrdemProducaoDefault.close();
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    // Without a product, either in the screen's field or in the argument, the search gets '0',
    // which its SQL reads as any product of the line.
    const bool comProduto = !tela_.TextoProduto().isEmpty() && !codigo_produto.isEmpty();
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("codigo_produto"))
        .setAsString(comProduto ? codigo_produto : QStringLiteral("0"));

    // 2. The production day.
    tela_.AbreParametros(empresa);
    db::Query& par = tela_.Parametros();
    const QDate dia = DiaProducao(DataHoraServidor(), par.fieldByName(QStringLiteral("HORA_INICIO_DIA")).asString(),
                                  par.fieldByName(QStringLiteral("HORA_TRANSACAO")).asString());
    // The SQL compares this value with trunc(data_programacao), so its time has to be midnight;
    // with any other time the half for the day would match nothing.
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("data")).setAsDateTime(QDateTime(dia, QTime(0, 0)));

    // 3.
    const double idLinha = linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
    // A hidden process field counts as process 0, which turns the process filter off in both
    // searches.
    const double processo = tela_.ProcessoVisivel() ? tela_.ProcessoAtual() : 0;
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinha);
    Q_OrdemProducaoDefault.paramByName(QStringLiteral("id_processo")).setAsFloat(processo);
    Q_OrdemProducaoDefault.open();

    // Reads the row the query stands on, so it is called right after the query is opened and
    // before TrocaProduto walks through the rows.
    auto daPrimeiraLinha = [this](db::Query& q) {
        e_.generica = q.fieldByName(QStringLiteral("GENERICA")).asFloat();
        e_.vIdTabelaPcP = OrdemDoTexto(q);
        e_.data_etiqueta_informada_op = !q.fieldByName(QStringLiteral("DATA_ETIQUETA")).isNull();
    };
    const bool temOrdemDefault = !Q_OrdemProducaoDefault.isEmpty()
        && !Q_OrdemProducaoDefault.fieldByName(QStringLiteral("ID_TABELA_PCP")).isNull();
    Q_Prioridade_OP.close();
    // A line of type "I" goes to the search by priority even when the default search found an
    // order.
    if (temOrdemDefault && tela_.TipoLinha() != QLatin1String("I")) {
        // 4. The production day's orders first.
        daPrimeiraLinha(Q_OrdemProducaoDefault);
        TrocaProduto(Q_OrdemProducaoDefault, anterior);
    } else {
        // 5. By priority.
        Q_Prioridade_OP.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinha);
        Q_Prioridade_OP.paramByName(QStringLiteral("codigo_produto")).setAsString(codigo_produto);
        Q_Prioridade_OP.paramByName(QStringLiteral("id_processo")).setAsFloat(processo);
        Q_Prioridade_OP.open();
        if (!Q_Prioridade_OP.isEmpty() && !Q_Prioridade_OP.fieldByName(QStringLiteral("ID_TABELA_PCP")).isNull())
            daPrimeiraLinha(Q_Prioridade_OP);
        else
            LocalizaProximaOrdem();
        // LocalizaProximaOrdem works on this same query and may have reopened it with the product
        // code found for a bar code, so the rows handed over here can come from either search. An
        // open but empty result is passed on as well: for a changed product it clears the old
        // candidates.
        if (Q_Prioridade_OP.active())
            TrocaProduto(Q_Prioridade_OP, anterior);
    }

    // 6. The order's state.
    VerificaSituacaoOrdem(codigo_produto);

    // 7.
    tela_.SetChaveComboOrdem(Q_OrdemProducao_.active() && !Q_OrdemProducao_.isEmpty() ? QVariant(OrdemAtual())
                                                                                      : QVariant());
    // Set after the search on purpose: TrocaProduto asks whether the combo is enabled to decide if
    // the earlier choice is restored, and must see the state the operator was working with.
    tela_.HabilitaComboOrdem(linha.fieldByName(QStringLiteral("PERMITE_SELECIONAR_OP")).asFloat() == 1);
    tela_.ExibePainelLoteAbate();
    tela_.CarregaLotesAbateOrdem(OrdemAtual());

    // 8.
    const bool vazia = !Q_OrdemProducaoDefault.active() || Q_OrdemProducaoDefault.isEmpty();
    const bool semLista = !Q_OrdemProducao_.active() || Q_OrdemProducao_.isEmpty();
    const bool semPrioridade = !Q_Prioridade_OP.active() || Q_Prioridade_OP.isEmpty();
    // The message needs all three results to be empty. An order in the default search is enough to
    // suppress it, even if the list itself came back without rows.
    if (vazia && semLista && semPrioridade) {
        tela_.MostraMensagem(TextoSemOrdem(codigo_produto), 13);
        tela_.Habilita_Desabilita_Botoes(false);
        e_.codigoProtudoEtiquetaInterna.clear();
    } else if (!semLista && tela_.ChaveComboOrdem().isNull()) {
        // The list has rows but the combo ended up without a key, so the first row, the one of
        // best priority, becomes the choice.
        Q_OrdemProducao_.first();
        tela_.SetChaveComboOrdem(OrdemAtual());
    }
}

// Checks the current order for this product and sets up the slaughter-date field accordingly. The
// flag in e_ is cleared first and raised again in one branch, so an order that does not print the
// date cannot inherit it from the one before.
void TOrdemProducao::VerificaSituacaoOrdem(const QString& codigo_produto)
{
    e_.v_imprime_data_abate_reprocesso = false;
    const double ordem = OrdemAtual();
    if (ordem != 0) {
        db::Query q;
        q.setSql(QStringList{
            QStringLiteral("select /*PRG# 4902*/ t.situacao, t.operacao, nvl(it.data_abate,sysdate) data_abate,"),
            QStringLiteral("       it.imprimir_data_abate_reprocesso"),
            QStringLiteral("  from zefra_pcp.tabela_pcp t, zefra_pcp.item_tabela_pcp it, zefra_ven.produto pr"),
            QStringLiteral(" where t.id_tabela_pcp = it.id_tabela_pcp"),
            QStringLiteral("   and it.sequencial_produto = pr.sequencial_produto"),
            QStringLiteral("   and t.id_tabela_pcp = :ordem_producao"),
            QStringLiteral("   and pr.codigo_produto = :codigo_produto"),
            QStringLiteral(" order by it.prioridade_producao"),
        });
        q.paramByName(QStringLiteral("ordem_producao")).setDataType(db::ParamType::Float);
        q.paramByName(QStringLiteral("ordem_producao")).setAsFloat(ordem);
        q.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
        q.paramByName(QStringLiteral("codigo_produto")).setAsString(codigo_produto);
        q.open();
        if (!q.isEmpty()) {
            // Just the first row counts, the item with the best prioridade_producao. An inactive
            // order is dealt with before the date is considered. When the item asks for the date
            // but v_permite_data_abate_impres_etq is off, no branch applies and the date field
            // stays as it was.
            const double imprimeDataAbate = q.fieldByName(QStringLiteral("IMPRIMIR_DATA_ABATE_REPROCESSO")).asFloat();
            if (q.fieldByName(QStringLiteral("SITUACAO")).asString() == QLatin1String("I")) {
                tela_.MostraMensagem(S("A Ordem de Produção escolhida como padrão (") + tela_.TextoComboOrdem()
                                         + S(") está Inativa! "),
                                     13);
                tela_.Habilita_Desabilita_Botoes(false);
                tela_.DesabilitaReimpressao();
                tela_.MostraDataAbate(false);
            } else if (imprimeDataAbate == 1 && e_.v_permite_data_abate_impres_etq) {
                // The date is filled in when the product differs from codigo_produto_old, so a
                // date already in the field survives another check of the same product.
                // TrocaProduto moves codigo_produto_old forward, so whether it ran before this
                // method matters here. An item without a slaughter date brings the database's
                // current date from the SQL.
                if (codigo_produto != e_.codigo_produto_old)
                    tela_.SetDataAbateReprocesso(q.fieldByName(QStringLiteral("DATA_ABATE")).asDateTime());
                e_.v_imprime_data_abate_reprocesso = true;
                tela_.MostraDataAbate(true);
            } else if (imprimeDataAbate == 0) {
                tela_.MostraDataAbate(false);
            }
        }
    }
    // Runs for order 0 too, so that the boxes of the previous order do not stay on show.
    BuscaResumoProducao(GetUsuarioBanco(), ordem);
}

// The field may hold a bar code or a product code. When no product has the text as its EAN, the
// trimmed text itself is returned as the product code.
QString TOrdemProducao::ProdutoDoCodigoBarra()
{
    const QString texto = tela_.TextoProduto().trimmed();
    Q_CodigoBarra.close();
    Q_CodigoBarra.paramByName(QStringLiteral("CODIGO_BARRA")).setAsString(texto);
    Q_CodigoBarra.open();
    return Q_CodigoBarra.isEmpty() ? texto : Q_CodigoBarra.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
}

// Repeats the priority search with the product read from the screen's field, resolved through the
// bar code, instead of the caller's code. This is what finds the order when a bar code was
// scanned. A hit is stored in e_ in the same way as in LocalizaOrdemProducao.
void TOrdemProducao::LocalizaProximaOrdem()
{
    const QString produto = ProdutoDoCodigoBarra();
    db::Query& linha = tela_.Linha();
    Q_Prioridade_OP.close();
    Q_Prioridade_OP.paramByName(QStringLiteral("id_linha_producao"))
        .setAsFloat(linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat());
    Q_Prioridade_OP.paramByName(QStringLiteral("codigo_produto")).setAsString(produto);
    Q_Prioridade_OP.paramByName(QStringLiteral("id_processo"))
        .setAsFloat(tela_.ProcessoVisivel() ? tela_.ProcessoAtual() : 0);
    Q_Prioridade_OP.open();

    const QString encerrado = S("Produto encerrado e não existente em outra Ordem de Produção!");
    if (!Q_Prioridade_OP.isEmpty() && !Q_Prioridade_OP.fieldByName(QStringLiteral("ID_TABELA_PCP")).isNull()) {
        e_.generica = Q_Prioridade_OP.fieldByName(QStringLiteral("GENERICA")).asFloat();
        e_.vIdTabelaPcP = OrdemDoTexto(Q_Prioridade_OP);
        e_.data_etiqueta_informada_op = !Q_Prioridade_OP.fieldByName(QStringLiteral("DATA_ETIQUETA")).isNull();
        if (e_.replicar != 0) {
            const double item = Q_Prioridade_OP.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).asFloat();
            // Success is judged by the details query afterwards: if it is closed or empty, the
            // product counts as ended and confirmation is switched off.
            Guard([&] { tela_.ReabreDetalhesProduto(tela_.ChaveComboOrdem().toDouble(), item, produto); });
            db::Query& det = tela_.DetalhesProduto();
            if (det.active() && !det.isEmpty()) {
                const QString descricao = det.fieldByName(QStringLiteral("DESCRICAO")).asString();
                tela_.MostraDescricaoProduto(descricao, descricao.length() <= 30 ? 24 : 0);
            } else {
                tela_.DesligaConfirmacao();
                tela_.MostraMensagem(encerrado, 11);
            }
        } else {
            // The product code takes the place of a scanned bar code before SaidaProduto runs, so
            // the handling that follows sees the code and not the scan.
            tela_.SetTextoProduto(produto);
            tela_.SaidaProduto();
        }
        return;
    }
    // No order was found. A replicating run of multiple labels is stopped here, as it would
    // otherwise go on without an order. In other cases the method ends silently and the caller's
    // last step decides about a message.
    if (e_.replicar == 1 && e_.multiplas_etiquetas) {
        tela_.EncerraMultiplasEtiquetas();
        tela_.DesligaConfirmacao();
        tela_.LimpaPesagem();
        tela_.MostraMensagem(encerrado, 11);
    }
}

// Reopens the summary for one order at this station; the boxes are picked by station name, not by
// user. The process filter follows the visibility of the process field.
void TOrdemProducao::BuscaResumoProducao(const QString& NomeUser, double vIdOp)
{
    Q_UNUSED(NomeUser);
    Q_Resumo_.close();
    Q_Resumo_.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(vIdOp);
    Q_Resumo_.paramByName(QStringLiteral("nome_terminal")).setAsString(NomeEstacao());
    const bool processo = tela_.ProcessoVisivel();
    Q_Resumo_.paramByName(QStringLiteral("filtra_processo")).setAsFloat(processo ? 1 : 0);
    Q_Resumo_.paramByName(QStringLiteral("id_processo")).setAsFloat(processo ? tela_.ProcessoAtual() : 0);
    Q_Resumo_.open();
    ResumoReaberto();
}

// The screen is told of the new summary first, and then the lots of its current box are loaded by
// a direct call.
void TOrdemProducao::ResumoReaberto()
{
    tela_.ResumoAberto();
    Q_ResumoAfterScroll();
}

void TOrdemProducao::Q_ResumoAfterScroll()
{
    MostraLotesDaCaixa(CampoNumero(Q_Resumo_, "ID_LOTE_ENTRADA"));
}

// While the lot grid is hidden no query is run, so its contents are not kept current; once it is
// shown, this has to be called again for the current box.
void TOrdemProducao::MostraLotesDaCaixa(double idLoteEntrada)
{
    if (!tela_.ResumoLoteVisivel())
        return;
    Q_ResumoLote_.close();
    Q_ResumoLote_.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(idLoteEntrada);
    Q_ResumoLote_.open();
    tela_.ResumoLoteAberto();
}

// Decides for the list as a whole whether pallet labels are available. Without an item that prints
// them, pallets are switched off and the current pallet number is cleared. With one, its own
// layout is enough; otherwise the company's homogeneous layout must exist and be active, or the
// operation is aborted with a message.
void TOrdemProducao::Q_OrdemProducaoAfterOpen()
{
    // The first row whose item prints pallet labels decides.
    bool etiquetaPallet = false;
    for (int r = 0; r < Q_OrdemProducao_.recordCount() && !etiquetaPallet; ++r) {
        Q_OrdemProducao_.moveTo(r);
        etiquetaPallet = Q_OrdemProducao_.fieldByName(QStringLiteral("IMPRIME_ETIQUETA_PALLET")).asFloat() == 1;
    }
    if (!etiquetaPallet) {
        Q_OrdemProducao_.first();
        tela_.HabilitaPallet(false);
        e_.nId_Pallet = 0;
        return;
    }
    // Has to be read before first(): the loop stopped on the row that prints pallet labels, and
    // first() moves away from it.
    const bool layoutProprio = !Q_OrdemProducao_.fieldByName(QStringLiteral("ID_LAYOUT_ETIQUETA_PALLET")).isNull();
    Q_OrdemProducao_.first();
    if (layoutProprio) {
        tela_.HabilitaPallet(true);
        return;
    }
    Q_LayoutPallet.close();
    Q_LayoutPallet.paramByName(QStringLiteral("codigo_empresa"))
        .setAsFloat(tela_.Linha().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    Q_LayoutPallet.open();
    if (!Q_LayoutPallet.isEmpty() && !Q_LayoutPallet.fieldByName(QStringLiteral("LAYOUT_PALLET_HOMOGENEO")).isNull()
        && Q_LayoutPallet.fieldByName(QStringLiteral("ATIVO_HOMOGENEO")).asFloat() != 0) {
        tela_.HabilitaPallet(true);
        return;
    }
    ExibirMensagemPadrao(S("Não existe Layout Pallet Homogêneo configurado nos parametros de produção ou o mesmo "
                           "encontra-se Inativo!"),
                         15, false);
    tela_.Habilita_Desabilita_Botoes(false);
    Abort();
}

// Follows the row the list stands on, whereas the decision after opening covers the whole list:
// pallets can be enabled while the current order prints no pallet label.
void TOrdemProducao::Q_OrdemProducaoAfterScroll()
{
    tela_.MostraEtiquetaPallet(CampoNumero(Q_OrdemProducao_, "IMPRIME_ETIQUETA_PALLET") == 1);
}

// With automatic weighing the scale handling is switched off before the checks and comes back on
// just when e_.parametrizado is set. The quantity check comes before ConfirmaPesagem, so it counts
// the boxes stored up to that moment. Lines of type "T" and orders marked generica skip it.
void TOrdemProducao::TrataPesagemConcluida()
{
    if (tela_.PesagemAutomatica())
        tela_.Liga(false);
    if (tela_.TipoLinha() != QLatin1String("T") && e_.generica == 0)
        VerificaQuantidadeProduzida();
    if (tela_.PesagemAutomatica()) {
        tela_.ConfirmaPesagem();
        if (e_.parametrizado)
            tela_.Liga(true);
    }
}

// Closes the item once the planned quantity is reached, then lets the database decide about the
// order. The item comes from the product details on screen, the order from the list.
void TOrdemProducao::VerificaQuantidadeProduzida()
{
    if (tela_.TextoProduto().trimmed().isEmpty())
        return;
    db::Query& det = tela_.DetalhesProduto();
    const double item = CampoNumero(det, "ID_ITEM_TABELA_PCP");
    const QString produto = CampoTexto(det, "CODIGO_PRODUTO");
    const bool unidades = CampoTexto(det, "TIPO_UNIDADE_MEDIDA") == QLatin1String("U");

    db::Query q;
    // Products of unit type "U" are measured by number of boxes, others by the sum of their
    // weights, and boxes with producao = 1 are the ones counted. The planned quantity therefore
    // has to be in the same measure: 100 means 100 boxes for the first kind and a weight of 100
    // for the second.
    q.setSql(QStringLiteral("select%1 p.codigo_produto,\n"
                            "       nvl(i.quantidade_produzir,0) quantidade_produzir,\n"
                            "       (select %2 from zefra_pcp.lote_entrada le\n"
                            "         where le.id_item_tabela_pcp = i.id_item_tabela_pcp\n"
                            "           and le.producao = 1) quantidade_produzida\n"
                            "  from zefra_pcp.item_tabela_pcp i,\n"
                            "       zefra_ven.produto p\n"
                            " where i.sequencial_produto = p.sequencial_produto\n"
                            "   and i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
                            "   and p.codigo_produto = :codigo_produto")
                 .arg(unidades ? QStringLiteral(" /*PRG# 4902*/") : QString(),
                      unidades ? QStringLiteral("count(le.id_lote_entrada)") : QStringLiteral("sum(le.peso)")));
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(item);
    q.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(produto);
    q.open();
    const double produzir = CampoNumero(q, "QUANTIDADE_PRODUZIR");
    const double produzida = CampoNumero(q, "QUANTIDADE_PRODUZIDA");
    // Reaching the plan exactly closes the item: 100 planned against 98.5 produced stays open, 100
    // against 100 becomes 'C'. A missing planned quantity reads as 0 from the SQL, so a product
    // counted in boxes is closed even with no box produced.
    if (!(produzir > produzida)) {
        db::Query encerra;
        encerra.setSql(QStringList{QStringLiteral(" update /*PRG# 4902*/ zefra_pcp.item_tabela_pcp "),
                                   QStringLiteral("    set situacao = 'C' "),
                                   QStringLiteral("  where id_item_tabela_pcp = :id_item_tabela_pcp "),
                                   QStringLiteral("    and sequencial_produto = :sequencial_produto ")});
        encerra.paramByName(QStringLiteral("id_item_tabela_pcp")).setDataType(db::ParamType::Float);
        encerra.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(item);
        encerra.paramByName(QStringLiteral("sequencial_produto")).setDataType(db::ParamType::Float);
        encerra.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(CampoNumero(det, "SEQUENCIAL_PRODUTO"));
        encerra.execSql();
    }
    // Called whether or not the item was just closed, leaving it to encerra_ordem_producao to
    // judge the order. It comes after the update so that the procedure can take the item's new
    // state into account. The block ends with its own commit, which also makes permanent whatever
    // is pending in the same database session.
    const double ordem = OrdemAtual();
    if (ordem != 0) {
        db::Query bloco;
        bloco.setSql(QStringList{QStringLiteral(" begin /*PRG# 4902*/ "),
                                 QStringLiteral(" zefra_pcp.pkg_tabela_pcp.encerra_ordem_producao(:id_tabela_pcp); "),
                                 QStringLiteral(" commit; "), QStringLiteral(" end; ")});
        bloco.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
        bloco.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
        bloco.execSql();
    }
}
