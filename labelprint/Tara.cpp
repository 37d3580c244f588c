/*
 * Computes the tare that is taken off the gross weight and leaves it in p_tara of the shared
 * state, reading the screen through TTelaTara. For an industrial recipient the order is
 * ConfiguraRecipienteIndustrial, which shows the panel and lists the recipients, then
 * SugereRecipienteIndustrial, which picks one, then CalculaTaraRecipiente. That last step stores
 * the recipient and rod total in the state and ends in Atualiza_Tara, which adds it to packaging,
 * trolley and hook rack. Atualiza_Tara can also run alone and then reuses the stored recipient
 * total.
 */
#include "labelprint/Tara.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "labelprint/CamposConsulta.h"

#include <cmath>

namespace {

// "###0.000" and "0.000" write a weight alike: at least one integer digit, three decimals.
QString Peso(double v)
{
    // The sign is added only when the value rounds to a nonzero thousandth, so -0.0004 gives
    // "0.000" and not "-0.000", while -1.25 gives "-1.250".
    const QString texto = QString::number(std::abs(v), 'f', 3);
    return v < 0 && std::llround(v * 1000) != 0 ? QLatin1Char('-') + texto : texto;
}

} // namespace

QString TTara::TextoTaraNegativa()
{
    return S("O valor da tara não pode ser menor que zero! Verifique no cadastro do produto os pesos das embalagens "
             "e taras cadastradas!");
}

// Only stores the two references and prepares the queries. The screen may still be under
// construction at this point, so nothing here may call tela.
TTara::TTara(TTelaTara& tela, TEstadoImpressaoEtiquetas& estado)
    : tela_(tela)
    , e_(estado)
{
    // The product's packaging (outer-joined), the order item's own tares (outer-joined on the
    // item in production) and the standard gross weight for the piece count, with and without
    // the item's packaging tare.
    Q_Tara.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/"),
        QStringLiteral("       nvl(emb.utiliza_embalagem_plastica, 0) utiliza_embalagem_plastica,"),
        QStringLiteral("       nvl(emb.peso_embalagem_plastica, 0) peso_embalagem_plastica,"),
        QStringLiteral(
            "       nvl(decode(nvl(i.tara_ordem_producao, 0), 0, emb.peso, i.tara_ordem_producao), 0) peso_embalagem,"),
        QStringLiteral("       nvl(p.quantidade_embalagem, 0) quantidade_embalagem,"),
        QStringLiteral("       nvl(p.embalagem_individual, 0) embalagem_individual,"),
        QStringLiteral("       nvl(p.embalagem_coletiva, 0) embalagem_coletiva,"),
        QStringLiteral("       nvl(i.tara_embalagem, 0) + nvl(i.tara_ordem_producao, 0) tara_embalagem_prg,"),
        QStringLiteral("       nvl(i.tara_embalagem,"),
        QStringLiteral(
            "           zefra_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, 1, i.tara_ordem_producao)"),
        QStringLiteral(
            "           - nvl(decode(nvl(i.tara_ordem_producao, 0), 0, emb.peso, i.tara_ordem_producao), 0)) tara_embalagem,"),
        QStringLiteral("       zefra_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, 1, 0) tara_total"),
        QStringLiteral("  from zefra_ven.embalagem emb,"),
        QStringLiteral("       zefra_ven.produto p,"),
        QStringLiteral("       zefra_pcp.item_tabela_pcp i"),
        QStringLiteral(" where p.codigo_produto = :codigo_produto"),
        QStringLiteral("   and emb.id_embalagem(+) = p.id_embalagem"),
        QStringLiteral("   and i.sequencial_produto(+) = p.sequencial_produto"),
        QStringLiteral("   and i.id_item_tabela_pcp(+) = :id_item_tabela_pcp"),
    });
    Q_Tara.paramByName(QStringLiteral("p_qtd_pc")).setDataType(db::ParamType::Float);
    Q_Tara.paramByName(QStringLiteral("id_item_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_Tara.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    // Kept between computations while the piece count cannot be typed.
    Q_Tara.paramByName(QStringLiteral("p_qtd_pc")).setAsFloat(0);

    // Ordered by code, so the first row, which SugereRecipienteIndustrial falls back to, is the
    // lowest code.
    Q_RecipienteIndustrial.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ codigo, descricao, peso, id_recipiente_industrial"),
        QStringLiteral("  from zefra_pcp.recipiente_industrial"),
        QStringLiteral(" order by codigo"),
    });
}

double TTara::CampoProduto(const char* nome)
{
    return CampoNumero(tela_.DetalhesProduto(), nome);
}

// Starts from zero on each call, so nothing of the previous product remains in these weights.
// vTaraTotalRecipiente is deliberately absent from the list: CalculaTaraRecipiente sets it just
// before calling here, and clearing it would lose the recipient.
void TTara::Atualiza_Tara()
{
    e_.p_pesoCarretilha = 0;
    e_.p_pesoGancheira = 0;
    e_.peso_embalagem_externa = 0;
    e_.tara_embalagem = 0;
    e_.taraAgregada = 0;
    e_.peso_embalagem_agregado = 0;
    e_.p_tara = 0;
    // Closed before the parameters change and reopened only with a product. Without one it stays
    // closed, which MostraTaras checks before reading its fields.
    Q_Tara.close();

    db::Query& produto = tela_.DetalhesProduto();
    if (produto.active() && !produto.isEmpty()) {
        // With the piece count locked, the parameter keeps the last count that was typed, or the
        // constructor's 0.
        if (tela_.PecasHabilitadas())
            Q_Tara.paramByName(QStringLiteral("p_qtd_pc")).setAsFloat(tela_.Pecas());
        Q_Tara.paramByName(QStringLiteral("codigo_produto")).setAsString(CampoTexto(produto, "CODIGO_PRODUTO"));
        Q_Tara.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(tela_.ItemOrdemProducao());
        Q_Tara.open();

        e_.vUtilizaEmbalagemPlastica = CampoNumero(Q_Tara, "UTILIZA_EMBALAGEM_PLASTICA");
        e_.peso_embalagem_externa = CampoNumero(Q_Tara, "PESO_EMBALAGEM");
        e_.tara_embalagem = CampoNumero(Q_Tara, "TARA_EMBALAGEM");
        double plastico = 0;
        // With wrapping, the external packaging less the wrapping is taken out of the tare again.
        // External 0.300 and wrapping 0.020 give plastico 0.280, so a base of 0.500 becomes 0.220.
        if (e_.vUtilizaEmbalagemPlastica == 1) {
            // The wrapping stays on the product: its weight counts as aggregated packaging.
            e_.peso_embalagem_agregado = CampoNumero(Q_Tara, "PESO_EMBALAGEM_PLASTICA");
            e_.taraAgregada = e_.peso_embalagem_externa;
            plastico = e_.peso_embalagem_externa - e_.peso_embalagem_agregado;
        }
        const double taraPrograma = CampoNumero(Q_Tara, "TARA_EMBALAGEM_PRG");
        // The order item's own tares win when their sum is above 0; otherwise the standard weight
        // for the piece count is the base.
        const double base = taraPrograma > 0 ? taraPrograma : CampoNumero(Q_Tara, "TARA_TOTAL");
        e_.p_tara = base - plastico;

        // Trolley and hook rack count only for this classification; for others both stay at the 0
        // set above.
        if (CampoTexto(produto, "TIPO_CLASSIFICACAO") == QLatin1String("CCO")) {
            db::Query& parametros = tela_.Parametros();
            // The reference taken above stays good, since AbreParametros opens this same query
            // object.
            if (!parametros.active())
                tela_.AbreParametros();
            // The company's value is the default and a product value above 0 replaces it: 12.000
            // for the company and 11.500 on the product give 11.500, while 0 on the product keeps
            // 12.000. The hook rack follows the same rule, but only when the product uses one.
            e_.p_pesoCarretilha = CampoNumero(parametros, "TARA_CARRETILHA");
            if (CampoProduto("TARA_CARRETILHA") > 0)
                e_.p_pesoCarretilha = CampoProduto("TARA_CARRETILHA");
            if (CampoProduto("UTILIZA_GANCHEIRA") == 1) {
                e_.p_pesoGancheira = CampoNumero(parametros, "TARA_GANCHEIRA");
                if (CampoProduto("TARA_GANCHEIRA") > 0)
                    e_.p_pesoGancheira = CampoProduto("TARA_GANCHEIRA");
            }
        }
        e_.p_tara += e_.p_pesoCarretilha + e_.p_pesoGancheira + e_.vTaraTotalRecipiente;

        e_.verifica_tara = true;
        // Three decimals, as the database keeps tares: a sum of them that should be 0 is 0.
        e_.taraNegativa = std::llround(e_.p_tara * 1000) < 0;
        // The flag and the negative p_tara are already in the state when the warning appears, and
        // the confirmation is off before the user can answer it. A total of -0.0004 rounds to 0
        // and passes; -0.0006 rounds to -0.001 and is refused.
        if (e_.taraNegativa) {
            tela_.DesligaConfirmacao();
            tela_.AvisoTaraNegativa();
            Abort();
        }
    } else {
        // No product means p_tara is 0, so an earlier refusal is lifted.
        e_.taraNegativa = false;
    }

    tela_.MostraEmbalagem(e_.peso_embalagem_externa);
    tela_.MostraTaras(Peso(e_.p_pesoCarretilha), Peso(e_.p_pesoGancheira), Peso(e_.p_tara));
}

// Sets the panel and the weight of one rod, but not the totals: vTaraTotalRecipiente keeps its old
// value until CalculaTaraRecipiente runs.
void TTara::ConfiguraRecipienteIndustrial(const QString& codigo_produto)
{
    db::Query q;
    q.setSql(
        QStringList{QStringLiteral("Select  p.utiliza_recipiente_industrial , p.tara_vara from zefra_ven.produto p"),
                    QStringLiteral(" Where p.codigo_produto = :codigo_produto ")});
    q.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(codigo_produto);
    q.open();
    if (CampoNumero(q, "UTILIZA_RECIPIENTE_INDUSTRIAL") != 1) {
        tela_.MostraRecipiente(false);
        e_.vtaraVara = 0;
        return;
    }
    tela_.MostraRecipiente(true);
    // Reopened to read the recipients afresh and stand on the first row.
    Q_RecipienteIndustrial.close();
    Q_RecipienteIndustrial.open();
    e_.vtaraVara = CampoNumero(q, "TARA_VARA");
}

// Newest box first, so only the first row of the result is used. Without a box today, the rod
// count is left alone and the list's current row is proposed.
void TTara::SugereRecipienteIndustrial()
{
    if (!tela_.RecipienteVisivel())
        return;
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ le.id_recipiente_industrial, le.qtde_vara"),
        QStringLiteral("  from zefra_pcp.lote_entrada le,"),
        QStringLiteral("       zefra_pcp.tabela_pcp t,"),
        QStringLiteral("       zefra_ven.produto pr"),
        QStringLiteral(" where le.id_tabela_pcp = t.id_tabela_pcp"),
        QStringLiteral("   and le.sequencial_produto = pr.sequencial_produto"),
        QStringLiteral("   and t.id_linha_producao = :id_linha_producao"),
        QStringLiteral("   and le.data_producao = trunc(sysdate)"),
        QStringLiteral("   and pr.codigo_produto = :codigo_produto"),
        QStringLiteral(" order by le.id_lote_entrada desc"),
    });
    q.paramByName(QStringLiteral("id_linha_producao")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(tela_.LinhaProducao());
    q.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(tela_.TextoProduto().trimmed());
    q.open();

    if (!q.isEmpty() && !q.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).isNull()) {
        tela_.SetVaras(q.fieldByName(QStringLiteral("QTDE_VARA")).asFloat());
        const double recipiente = q.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).asFloat();
        // The box holds the recipient's id while the screen selects by CODIGO, so the list is
        // walked to the matching row and its code is read below.
        for (Q_RecipienteIndustrial.first(); !Q_RecipienteIndustrial.eof(); Q_RecipienteIndustrial.next()) {
            if (CampoNumero(Q_RecipienteIndustrial, "ID_RECIPIENTE_INDUSTRIAL") == recipiente)
                break;
        }
        // A recipient no longer listed: the list's first, as without a box.
        if (Q_RecipienteIndustrial.eof())
            Q_RecipienteIndustrial.first();
    }
    tela_.EscolheRecipiente(Q_RecipienteIndustrial.active() && !Q_RecipienteIndustrial.isEmpty()
                                ? Q_RecipienteIndustrial.fieldByName(QStringLiteral("CODIGO")).value()
                                : QVariant());
}

void TTara::CalculaTaraRecipiente()
{
    double recipiente = 0;
    if (Q_RecipienteIndustrial.active() && tela_.RecipienteVisivel()) {
        const QVariant codigo = tela_.RecipienteEscolhido();
        for (Q_RecipienteIndustrial.first(); !Q_RecipienteIndustrial.eof(); Q_RecipienteIndustrial.next()) {
            // With no recipient chosen nothing matches, the weight stays 0 and only the rods
            // count.
            if (!codigo.isNull()
                && Q_RecipienteIndustrial.fieldByName(QStringLiteral("CODIGO")).asString() == codigo.toString()) {
                recipiente = CampoNumero(Q_RecipienteIndustrial, "PESO");
                break;
            }
        }
        e_.vTaraTotalVara = tela_.Varas() * e_.vtaraVara;
        e_.vTaraTotalRecipiente = e_.vTaraTotalVara + recipiente;
    } else {
        // A hidden panel clears both totals and the rod count, so a product without recipients
        // does not inherit the previous one's tare.
        e_.vTaraTotalRecipiente = 0;
        e_.vTaraTotalVara = 0;
        tela_.SetVaras(0);
    }
    tela_.MostraTarasRecipiente(Peso(recipiente), Peso(tela_.Varas() * e_.vtaraVara));
    // Must come last, because it adds the vTaraTotalRecipiente just stored.
    Atualiza_Tara();
}
