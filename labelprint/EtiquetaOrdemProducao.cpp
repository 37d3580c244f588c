/*
 * Turns the text of the order-label field into a chosen order and product on the production
 * screen. The constructor prepares Q_BuscaOP once; edtEtiquetaExit then cuts up the text, fills
 * the parameters, runs the query and hands the result to the screen through tela_. The product is
 * identified before the order is located, and the field is emptied at the end. Refusals show a
 * message and leave through Abort, so no later step runs after one.
 */
#include "labelprint/EtiquetaOrdemProducao.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"

#include <optional>

namespace {

// The order id of a label: its digits, none when it holds anything else.
std::optional<double> NumeroOrdem(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toDouble();
}

} // namespace

QString TEtiquetaOrdemProducao::TextoNaoLocalizada()
{
    return S("Ordem de Produção não Localizada para a Etiqueta Lida!");
}

QString TEtiquetaOrdemProducao::TextoEtiquetaInvalida(const QString& lido)
{
    return S("Etiqueta O.P. inválida: \"") + lido + S("\" não traz um número de Ordem de Produção!");
}

TEtiquetaOrdemProducao::TEtiquetaOrdemProducao(TTelaEtiquetaOrdemProducao& tela)
    : tela_(tela)
{
    // The two halves exclude each other through :tipo_etiqueta, so one query serves both kinds of
    // label. The nvl is needed because in Oracle a null compared with <> is never true, and the
    // first half would then give no rows. That half returns 0 for possui_processo_agrupado, so the
    // grouped-process step applies to order labels only. The process filter is in the first half
    // only; the second reports the process of the item it finds.
    Q_BuscaOP.setSql(QStringList{
        // A plain order id: the order's open items of the current process.
        QStringLiteral("select /*PRG# 4902*/ pr.codigo_produto, 0 id_processo, 0 possui_processo_agrupado,"),
        QStringLiteral("       :id_tabela_pcp id_tabela_pcp"),
        QStringLiteral("  from zefra_pcp.item_tabela_pcp i, zefra_ven.produto pr"),
        QStringLiteral(" where i.sequencial_produto = pr.sequencial_produto"),
        QStringLiteral("   and nvl(:tipo_etiqueta, ' ') <> 'OP'"),
        QStringLiteral("   and i.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   and i.situacao <> 'C'"),
        QStringLiteral("   and i.id_processo = :id_processo"),
        QStringLiteral("union all"),
        // An order label: the item of the product on the label, through the deboning weighing
        // that consumed it, to the item of that weighing's order for the weighed product; its
        // first row only.
        QStringLiteral("select * from ("),
        QStringLiteral("select pr2.codigo_produto, itd.id_processo,"),
        QStringLiteral("       (select count(*) from zefra_pcp.linha_producao_processo lpp"),
        QStringLiteral("         where lpp.id_linha_producao = t.id_linha_producao"),
        QStringLiteral("           and lpp.id_processo = itd.id_processo"),
        QStringLiteral("           and lpp.agrupar = 'S') possui_processo_agrupado,"),
        QStringLiteral("       t.id_tabela_pcp"),
        QStringLiteral("  from zefra_pcp.item_tabela_pcp i, zefra_ven.produto pr,"),
        QStringLiteral("       zefra_pcp.saida_producao_processos sp, zefra_pec.pesagem_desossa pd,"),
        QStringLiteral("       zefra_pcp.lote_entrada le, zefra_pcp.ordem_producao op, zefra_pcp.tabela_pcp t,"),
        QStringLiteral("       zefra_pcp.item_tabela_pcp itd, zefra_ven.produto pr2"),
        QStringLiteral(" where :tipo_etiqueta = 'OP'"),
        QStringLiteral("   and i.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   and i.sequencial_produto = pr.sequencial_produto"),
        QStringLiteral("   and pr.codigo_produto = :codigo_produto"),
        QStringLiteral("   and sp.id_item_tabela_pcp_origem = i.id_item_tabela_pcp"),
        QStringLiteral("   and pd.id_pesagem_desossa = sp.id_pesagem_desossa"),
        QStringLiteral("   and le.id_lote_entrada = pd.id_lote_entrada"),
        QStringLiteral("   and op.id_ordem_producao = pd.id_ordem_producao"),
        QStringLiteral("   and t.id_tabela_pcp = op.id_tabela_pcp"),
        QStringLiteral("   and itd.id_tabela_pcp = t.id_tabela_pcp"),
        QStringLiteral("   and itd.sequencial_produto = le.sequencial_produto"),
        QStringLiteral("   and pr2.sequencial_produto = itd.sequencial_produto"),
        QStringLiteral("   and exists (select 1 from zefra_pcp.ficha_tecnica_item fti"),
        QStringLiteral("                where fti.codigo_material = pr2.codigo_material"),
        QStringLiteral("                  and fti.especie = 'M'))"),
        QStringLiteral(" where rownum = 1"),
    });
    // The types are declared once here; each reading only replaces the values. A name used several
    // times in the text is still a single parameter.
    Q_BuscaOP.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_BuscaOP.paramByName(QStringLiteral("id_processo")).setDataType(db::ParamType::Float);
    Q_BuscaOP.paramByName(QStringLiteral("tipo_etiqueta")).setDataType(db::ParamType::Text);
    Q_BuscaOP.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
}

// Goes from the product to its material, from there to the technical sheet items of kind 'M' that
// use it, and on to a product carrying that sheet. The first row is taken. An empty result makes
// the caller keep the product it had.
QString TEtiquetaOrdemProducao::ProdutoFichaTecnica(const QString& produto)
{
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("SELECT pr3.codigo_produto"),
        QStringLiteral("  FROM ZEFRA_PCP.FICHA_TECNICA_ITEM FTI, ZEFRA_VEN.PRODUTO PR3, ZEFRA_VEN.PRODUTO PR4"),
        QStringLiteral(" WHERE FTI.ESPECIE = 'M'"),
        QStringLiteral("   AND FTI.ID_FICHA_TECNICA = PR3.ID_FICHA_TECNICA"),
        QStringLiteral("   AND PR4.CODIGO_MATERIAL = FTI.CODIGO_MATERIAL"),
        QStringLiteral("   AND PR4.codigo_produto = :codigo_produto"),
    });
    q.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(produto);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
}

// The field is emptied before Abort because nothing after it runs. Once empty, another exit from
// the field returns at once instead of repeating the refusal.
void TEtiquetaOrdemProducao::Recusa()
{
    tela_.Mensagem(TextoNaoLocalizada());
    tela_.DesabilitaBotoes();
    tela_.LimpaEtiqueta();
    Abort();
}

void TEtiquetaOrdemProducao::edtEtiquetaExit(const QString& texto)
{
    const QString lido = texto.trimmed();
    if (lido.isEmpty())
        return;
    // 1.
    const QString tipo = lido.left(2);
    // "OP000012345678" splits into "OP", the nine digits "000012345", giving order 12345, and the
    // product code "678". Without the prefix the whole text must be the order id: "12345" has "12"
    // as its type, which selects the first half of the query.
    const bool etiquetaOP = tipo == QLatin1String("OP");
    const std::optional<double> numero = NumeroOrdem(etiquetaOP ? lido.mid(2, 9) : lido);
    if (!numero) {
        // The field stays as read, for the operator to see what was refused.
        tela_.Mensagem(TextoEtiquetaInvalida(lido));
        Abort();
    }
    double ordem = *numero;

    // 2, 3.
    Q_BuscaOP.close();
    Q_BuscaOP.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    Q_BuscaOP.paramByName(QStringLiteral("id_processo")).setAsFloat(tela_.ProcessoAtual());
    Q_BuscaOP.paramByName(QStringLiteral("tipo_etiqueta")).setAsString(tipo);
    // For a plain id of up to 11 digits this is empty, and the first half of the query does not
    // use it.
    Q_BuscaOP.paramByName(QStringLiteral("codigo_produto")).setAsString(lido.mid(11).trimmed());
    Q_BuscaOP.open();
    if (Q_BuscaOP.isEmpty())
        Recusa();

    // 4. The product, as if typed.
    if (tela_.ProdutoHabilitado()) {
        // The order found by the query replaces the one read only while the product field is
        // enabled. With the field disabled, the order printed on the label is the one located
        // below.
        ordem = Q_BuscaOP.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat();
        QString produto = Q_BuscaOP.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
        // The consuming product replaces the label's own only when the technical sheet lookup
        // finds one.
        if (etiquetaOP && Q_BuscaOP.fieldByName(QStringLiteral("POSSUI_PROCESSO_AGRUPADO")).asFloat() != 0) {
            const QString consumidor = ProdutoFichaTecnica(produto);
            if (!consumidor.isEmpty())
                produto = consumidor;
        }
        // A product already in the field is not identified again. Identification comes before
        // LocalizaOrdem because it may move the order list itself; locating afterwards leaves the
        // list on this order.
        if (tela_.TextoProduto() != produto)
            tela_.IdentificaProduto(produto);
    }

    // 5, 6.
    if (!tela_.LocalizaOrdem(ordem))
        Recusa();
    tela_.LimpaEtiqueta();
}
