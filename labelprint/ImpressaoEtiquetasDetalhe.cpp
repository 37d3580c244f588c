/*
 * Finds the box behind a scanned barcode, a typed label or pre-label number, or a product code,
 * shows its details and decides when OK can be pressed. Abre loads the station's settings first.
 * DataPacketLeitorPacket takes a scanned code and Edit1Exit a typed entry; both reach the box
 * through ReabreEtiqueta, so NumeroCaixa, OrdemAberta and Confirma work on the record left open in
 * Q_Etiqueta. A scanned code with no record can instead be taken apart by Reprocessamento, which
 * fills the product, store, weight and date members from its digits. Confirma makes the last
 * checks on cancellation and reason.
 */
#include "labelprint/ImpressaoEtiquetasDetalhe.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "platform/ui/QueryTableModel.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// The columns that the box and product lookups share.
QStringList ColunasEtiqueta(const QString& comentario = QString())
{
    // The list ends in a comma, so the caller must append at least one more column before FROM.
    // The query must also use the aliases l, pl, p and m. Gross weight is net plus total tare, so
    // 20.4 with a tare of 0.6 gives 21.0; a null tare makes the sum null, and Detalhes then shows
    // an empty text.
    return {
        S("SELECT ") + comentario
            + S("l.numero_caixa, l.numero_caixa numero_etiqueta, l.numero_caixa codigo_barra, l.data_producao, l.peso,"),
        S("       pl.numero_lote, l.data_validade, l.quantidade, l.tara_total, l.exclui_estoque,"),
        S("       to_char(p.codigo_produto,'00000000') codigo_produto, p.codigo_produto cod_produto, p.descricao,"),
        S("       length(l.numero_caixa) quantidade_digitos, p.id_embalagem, p.registro_rotulo, p.descricao_ministerio,"),
        S("       p.quantidade_embalagem, l.tara_embalagem peso_embalagem, l.tara_caixa, l.reprocessamento,"),
        S("       l.peso + l.tara_total peso_bruto, l.peso peso_liquido, decode(l.segunda_via,1,'2ª VIA','') segunda_via,"),
        S("       l.sequencial_produto, nvl(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado,"),
        S("       l.id_lote_entrada, l.tipo_movimento, l.especie_movimento,"),
    };
}

} // namespace

// layout_ works on Q_ParametoCodigoBarras itself: PosicaoPeca and Peca call layout_ and then read
// the row from that query. Its SQL is only set in the body below, so layout_ can't look anything
// up before that.
TImpressaoEtiquetasDetalhe::TImpressaoEtiquetasDetalhe(TTelaImpressaoEtiquetasDetalhe& tela)
    : empresaLinha(1)
    , tela_(tela)
    , layout_(Q_ParametoCodigoBarras, QStringLiteral("4903"))
{
    // Both branches keep only boxes in stock: never shipped, returned or received.
    QStringList etiqueta = ColunasEtiqueta(S("/*PRG# 4903*/ "));
    // The columns appended here must match those of the second branch in number, order and type,
    // because UNION ALL pairs them by position; the two nulls hold the places of mensagem_erro and
    // id_pre_etiqueta. Subtracting dates gives days, so the factor 24 * 60 * 60 turns the label's
    // age into seconds: 0.0005 of a day becomes 43.2.
    etiqueta << S("       it.id_idioma, l.usuario_criacao, l.cancelado, l.id_linha_producao, l.id_lote_anterior,")
             << S("       l.id_tabela_pcp, nvl(pd.pesagem_gerada_processo_autom,0) pesagem_gerada_processo_autom,")
             << S("       null mensagem_erro, null id_pre_etiqueta, l.data_etiqueta,")
             << S("       (sysdate - l.data_etiqueta) * 24 * 60 * 60 limite_segundos_etiqueta")
             << S("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_mat.material m,")
             << S("       zefra_pcp.parametro_lote pl, zefra_pcp.item_tabela_pcp it, zefra_pec.pesagem_desossa pd")
             << S(" WHERE :PRE_ETIQUETA = 0") << S("   AND l.numero_caixa = :numero_caixa")
             << S("   AND p.sequencial_produto = l.sequencial_produto")
             << S("   AND m.codigo_material (+) = p.codigo_material")
             << S("   AND pl.id_parametro_lote (+) = l.id_parametro_lote")
             << S("   AND it.id_item_tabela_pcp (+) = l.id_item_tabela_pcp")
             << S("   AND pd.id_lote_entrada (+) = l.id_lote_entrada") << S("   AND nvl(l.expedido,0) = 0")
             << S("   AND l.id_item_lote_devolucao IS NULL AND l.id_item_recepcao_produto IS NULL")
             << S("   AND l.id_item_pedido_lote IS NULL") << S(" UNION ALL");
    etiqueta << ColunasEtiqueta();
    // This branch starts from producao_automatica and outer-joins the box, so a pre-label with no
    // box yet still returns a row, with id_lote_entrada null and the error text filled. Edit1Exit
    // relies on that to tell such a pre-label from an unknown one. The stock conditions let that
    // row through because they accept nulls.
    etiqueta << S("       it.id_idioma, l.usuario_criacao, l.cancelado, l.id_linha_producao, l.id_lote_anterior,")
             << S("       l.id_tabela_pcp, nvl(pd.pesagem_gerada_processo_autom,0) pesagem_gerada_processo_autom,")
             << S("       a.mensagem_erro, a.id_pre_etiqueta, l.data_etiqueta,")
             << S("       (sysdate - l.data_etiqueta) * 24 * 60 * 60 limite_segundos_etiqueta")
             << S("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_mat.material m,")
             << S("       zefra_pcp.parametro_lote pl, zefra_pcp.item_tabela_pcp it, zefra_pec.pesagem_desossa pd,")
             << S("       zefra_pcp.producao_automatica a") << S(" WHERE :PRE_ETIQUETA = 1")
             << S("   AND a.id_pre_etiqueta = :numero_caixa") << S("   AND l.id_lote_entrada (+) = a.id_lote_entrada")
             << S("   AND p.sequencial_produto (+) = l.sequencial_produto")
             << S("   AND m.codigo_material (+) = p.codigo_material")
             << S("   AND pl.id_parametro_lote (+) = l.id_parametro_lote")
             << S("   AND it.id_item_tabela_pcp (+) = l.id_item_tabela_pcp")
             << S("   AND pd.id_lote_entrada (+) = l.id_lote_entrada") << S("   AND nvl(l.expedido,0) = 0")
             << S("   AND l.id_item_lote_devolucao IS NULL AND l.id_item_recepcao_produto IS NULL")
             << S("   AND l.id_item_pedido_lote IS NULL");
    // PRE_ETIQUETA switches on exactly one branch, 0 for box numbers and 1 for pre-label ids, and
    // numero_caixa carries whichever of the two applies.
    Q_Etiqueta.setSql(etiqueta);
    Q_Etiqueta.paramByName(QStringLiteral("numero_caixa")).setDataType(db::ParamType::Text);
    Q_Etiqueta.paramByName(QStringLiteral("PRE_ETIQUETA")).setDataType(db::ParamType::Float);

    QStringList produto = ColunasEtiqueta();
    // Takes the product's highest box number among those produced and not shipped, and rownum
    // keeps a single row. The language comes from the material's export layout here, whereas
    // Q_Etiqueta takes it from the production order item.
    produto << S("       le.id_idioma, l.usuario_criacao, l.cancelado, l.id_linha_producao, l.id_lote_anterior,")
            << S("       l.id_tabela_pcp, l.data_etiqueta")
            << S("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_mat.material m,")
            << S("       zefra_pcp.parametro_lote pl, zefra_ven.layout_exp le, zefra_pcp.linha_producao lp")
            << S(" WHERE p.codigo_produto = :codigo_produto") << S("   AND l.sequencial_produto = p.sequencial_produto")
            << S("   AND l.producao = 1")
            << S("   AND l.numero_caixa = (SELECT max(x.numero_caixa) FROM zefra_pcp.lote_entrada x")
            << S("                          WHERE x.sequencial_produto = p.sequencial_produto")
            << S("                            AND x.producao = 1 AND nvl(x.expedido,0) = 0)")
            << S("   AND m.codigo_material (+) = p.codigo_material")
            << S("   AND pl.id_parametro_lote (+) = l.id_parametro_lote")
            << S("   AND le.id_layout_exp (+) = m.id_layout_exp")
            << S("   AND lp.id_linha_producao (+) = l.id_linha_producao") << S("   AND rownum = 1");
    Q_Produto.setSql(produto);
    Q_Produto.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Float);

    // Each row describes one piece of a barcode layout. Passing a column name such as PESO_LIQUIDO
    // narrows the result to that piece, whose posicao and qtd_digitos Peca uses to cut the text.
    Q_ParametoCodigoBarras.setSql(QStringList{
        S("select /*PRG# 4903*/ i.*"),
        S("  from zefra_pcp.item_parametro_codigo_barras i, zefra_pcp.parametro_codigo_barras p"),
        S(" where i.id_parametro_codigo_barras = p.id_parametro_codigo_barras"),
        S("   and p.campo_chave = :campo_chave"),
        S("   and i.coluna_relacionada = decode(:coluna_relacionada, '', i.coluna_relacionada, :coluna_relacionada)"),
    });
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("campo_chave")).setDataType(db::ParamType::Float);
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("coluna_relacionada")).setDataType(db::ParamType::Text);

    Q_EncontraProduto.setSql(QStringList{
        S("SELECT /*PRG# 4903*/ P.CODIGO_PRODUTO"),
        S("  FROM ZEFRA_VEN.PRODUTO P, ZEFRA_VEN.PRODUTO_EAN E"),
        S(" WHERE P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"),
        S("   AND E.CODIGO_EAN LIKE :CODIGO_BARRA"),
    });
    Q_EncontraProduto.paramByName(QStringLiteral("CODIGO_BARRA")).setDataType(db::ParamType::Text);
}

QString TImpressaoEtiquetasDetalhe::TextoCodigoInvalido()
{
    return S("Código de barra inválido !");
}

// Must run before the first Edit1Exit: that method does nothing while cancelou is set, and it
// reads TipoLeitor from the parametroPeriferico loaded here. The settings are loaded for the
// company in empresaLinha at this moment, which is 1 unless it was changed after construction.
void TImpressaoEtiquetasDetalhe::Abre(const QString& estacao)
{
    cancelou = false;
    CarregarParametrizacaoPeriferico(empresaLinha.toInt(), estacao, 0, parametroPeriferico);
}

// The message and the disabled OK go together so that a refused entry can't be confirmed with the
// permission left by an earlier box.
void TImpressaoEtiquetasDetalhe::Recusa(const QString& texto)
{
    tela_.Mensagem(texto);
    tela_.HabilitaOk(false);
}

// In pre-label mode the number typed or read is the pre-label's id, so the box number has to come
// from the open record. In the other modes, or with no record open, the label field is the source.
QString TImpressaoEtiquetasDetalhe::NumeroCaixa()
{
    if (tela_.TipoEntrada() == TTipoEntrada::PreEtiqueta && Q_Etiqueta.active() && !Q_Etiqueta.isEmpty())
        return Q_Etiqueta.fieldByName(QStringLiteral("numero_caixa")).asString().trimmed();
    return tela_.Texto(TCampoDetalhe::Etiqueta).trimmed();
}

// Works for both Q_Etiqueta and Q_Produto because they share the columns of ColunasEtiqueta. The
// user is left empty unless asked for.
TDetalhesEtiqueta TImpressaoEtiquetasDetalhe::Detalhes(db::Query& q, bool comUsuario)
{
    auto campo = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    // Weights in kilograms to the gram, as the box's weight columns keep them ("20,400", never
    // "20,4"), with the library's decimal separator.
    auto peso = [&q](const char* nome) {
        const db::Field& f = q.fieldByName(QLatin1String(nome));
        // A null weight stays an empty text, so it can't be mistaken for a real weight of zero.
        return f.isNull() ? QString() : ui::FormatFixed(f.asFloat(), 3, db::moduleSession().formats.decimalSeparator);
    };
    TDetalhesEtiqueta d;
    d.produto = campo("codigo_produto") + QStringLiteral(" - ") + campo("descricao");
    d.lote = campo("numero_lote");
    d.dataProducao = campo("data_producao");
    d.quantidade = campo("quantidade");
    d.numeroCaixa = campo("numero_caixa");
    d.pesoBruto = peso("peso_bruto");
    d.tara = peso("tara_total");
    d.pesoLiquido = peso("peso_liquido");
    if (comUsuario)
        d.usuario = campo("usuario_criacao");
    return d;
}

// The one place where Q_Etiqueta is opened, so number and mode always change together. If nothing
// matches, the query stays open and empty, which the callers test with isEmpty.
void TImpressaoEtiquetasDetalhe::ReabreEtiqueta(const QString& numero, bool preEtiqueta)
{
    Q_Etiqueta.close();
    Q_Etiqueta.paramByName(QStringLiteral("numero_caixa")).setAsString(numero);
    Q_Etiqueta.paramByName(QStringLiteral("PRE_ETIQUETA")).setAsFloat(preEtiqueta ? 1 : 0);
    Q_Etiqueta.open();
}

void TImpressaoEtiquetasDetalhe::ReabreProduto(double codigoProduto)
{
    Q_Produto.close();
    Q_Produto.paramByName(QStringLiteral("codigo_produto")).setAsFloat(codigoProduto);
    Q_Produto.open();
}

// ---------------------------------------------------------------------------------------------
// A code read

void TImpressaoEtiquetasDetalhe::DataPacketLeitorPacket(const QString& Str)
{
    // The previous box is wiped before the new code is examined, so a code that fails leaves no
    // old details beside it. Edit1Exit therefore has to copy the typed text before it calls this
    // method.
    tela_.SetTexto(TCampoDetalhe::Etiqueta, QString());
    tela_.SetTexto(TCampoDetalhe::PreEtiqueta, QString());
    tela_.MostraDetalhes(TDetalhesEtiqueta(), false);
    tela_.MostraIdPreEtiqueta(QVariant());

    DadosEntrada_ = Str.trimmed();
    // Layouts are recognised by the length of the trimmed code; a length with no layout ends here
    // without a message, and the reader has not been suspended yet.
    if (!layout_.ExisteLayout(int(DadosEntrada_.length())))
        return;
    // The reader stays suspended while the code is handled. The guard restarts it on every way
    // out, exceptions included, and clears DadosEntrada_ only at the end because Reprocessamento
    // still cuts its pieces from it.
    tela_.SuspendeLeitor();
    const auto fim = qScopeGuard([this] {
        tela_.ReiniciaLeitor();
        DadosEntrada_.clear();
    });
    LocalizaEtiquetaLida();
}

void TImpressaoEtiquetasDetalhe::LocalizaEtiquetaLida()
{
    const int comprimento = int(DadosEntrada_.length());
    const std::optional<QString> numero = layout_.CortaNumeroCaixa(DadosEntrada_, empresaLinha.toDouble());
    // A code shorter than its layout names no box; it is told like any code that cannot be cut.
    if (!numero || numero->trimmed().isEmpty()) {
        tela_.Mensagem(TextoCodigoInvalido());
        return;
    }
    // The entry mode decides both how the number is searched and which field shows it, so it is
    // read once and used for both.
    const bool preEtiqueta = tela_.TipoEntrada() == TTipoEntrada::PreEtiqueta;
    ReabreEtiqueta(numero->trimmed(), preEtiqueta);
    if (!Q_Etiqueta.isEmpty()) {
        tela_.SetTexto(preEtiqueta ? TCampoDetalhe::PreEtiqueta : TCampoDetalhe::Etiqueta, numero->trimmed());
        tela_.MostraDetalhes(Detalhes(Q_Etiqueta, false), false);
        tela_.SetIdiomaPadrao(Q_Etiqueta.fieldByName(QStringLiteral("id_idioma")).asFloat());
        tela_.TocaSomOk();
        tela_.HabilitaOk(true);
        return;
    }
    // Reprocessing is tried only after the stock lookup has come back empty, so a box already
    // recorded is never rebuilt from its barcode digits.
    if (tela_.Reprocessa()) {
        Reprocessamento(comprimento);
        return;
    }
    Recusa(S("Número de Etiqueta inexistente !"));
}

// Returns where the piece starts, or 0 when the layout has no such piece. LocalizaParametros must
// come first, since it leaves the piece's row in Q_ParametoCodigoBarras.
int TImpressaoEtiquetasDetalhe::PosicaoPeca(const QString& coluna, int comprimento)
{
    layout_.LocalizaParametros(coluna, comprimento);
    if (Q_ParametoCodigoBarras.isEmpty())
        return 0;
    return int(Q_ParametoCodigoBarras.fieldByName(QStringLiteral("posicao")).asInteger());
}

// Cuts one piece out of DadosEntrada_ by the start and digit count of its layout row. A piece the
// layout lacks gives an empty text, which the numeric conversions in Reprocessamento then report
// as not ok.
QString TImpressaoEtiquetasDetalhe::Peca(const QString& coluna, int comprimento)
{
    layout_.LocalizaParametros(coluna, comprimento);
    if (Q_ParametoCodigoBarras.isEmpty())
        return QString();
    return Copia(DadosEntrada_, int(Q_ParametoCodigoBarras.fieldByName(QStringLiteral("posicao")).asInteger()),
                 int(Q_ParametoCodigoBarras.fieldByName(QStringLiteral("qtd_digitos")).asInteger()));
}

// The box is not in stock yet: product, store, weight and date come from the code itself.
void TImpressaoEtiquetasDetalhe::Reprocessamento(int comprimento)
{
    try {
        const QString gtin = Peca(QStringLiteral("EAN13"), comprimento);
        Q_EncontraProduto.close();
        // The wildcards on both sides accept a stored code that merely contains the digits that
        // were cut: a piece 12345 also matches 0123459. When several products match, the first row
        // returned is used.
        Q_EncontraProduto.paramByName(QStringLiteral("CODIGO_BARRA"))
            .setAsString(QStringLiteral("%") + gtin + QStringLiteral("%"));
        Q_EncontraProduto.open();
        codigo_produto = Q_EncontraProduto.isEmpty() ? QString() : Q_EncontraProduto.field(0).asString();
        result = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                                 QStringLiteral("CODIGO_PRODUTO"), codigo_produto);
    } catch (const std::exception&) {
        // Whatever fails here means the code names no product of the plant.
        tela_.Mensagem(S("Código de produto inválido !"));
        return;
    }
    if (result.isNull())
        return;
    sequencial_produto = result.toDouble();

    // The store belongs to the product's material. The join is an inner one, so a product without
    // a material returns no row and is refused below.
    db::Query almoxarifado;
    almoxarifado.setSql(QStringList{S("SELECT /*PRG# 4903*/ m.codigo_almoxarifado "),
                                    S("  FROM zefra_mat.material m, "), S("       zefra_ven.produto p   "),
                                    S("  WHERE m.codigo_material = p.codigo_material "),
                                    S("    AND p.codigo_produto = :codigo_produto ")});
    almoxarifado.paramByName(QStringLiteral("codigo_produto")).setAsFloat(codigo_produto.toDouble());
    almoxarifado.open();
    if (almoxarifado.isEmpty()) {
        tela_.Mensagem(S("Almoxarifado não encontrado !"));
        return;
    }
    codigo_almoxarifado = almoxarifado.field(0).asString();

    bool ok = false;
    // The number of decimals is itself read from the code. If that piece is missing or not numeric
    // the weight counts as whole units, whereas an unreadable weight below ends the reading.
    casas = Peca(QStringLiteral("NUMERO_DECIMAIS"), comprimento).toInt(&ok);
    if (!ok)
        casas = 0;
    const double digitos = Peca(QStringLiteral("PESO_LIQUIDO"), comprimento).toDouble(&ok);
    if (!ok) {
        tela_.Mensagem(S("Peso do produto inválido !"));
        return;
    }
    // With the digits 020400 and 3 decimals this gives 20400 / 1000 = 20.4; with 0 decimals the
    // same digits would give 20400.
    peso = digitos / std::pow(10.0, casas);
    if (peso == 0) {
        tela_.Mensagem(S("Peso do produto deve ser maior que zero !"));
        return;
    }

    // Only the start of the date is taken from the layout: the year, month and day are then read
    // as two digits each, at offsets 0, 2 and 4.
    const int p = PosicaoPeca(QStringLiteral("DATA_PRODUCAO"), comprimento);
    auto parte = [&](int deslocamento) {
        bool numerico = false;
        const int v = Copia(DadosEntrada_, p + deslocamento, 2).toInt(&numerico);
        // A part that is not numeric counts as 1, so an unreadable day becomes the first of the
        // month and does not fail the date check.
        return numerico ? v : 1;
    };
    // The digits 240315 give year 24, month 3 and day 15, hence 15 March 2024. The strings are
    // rebuilt from the numbers, so a month read as 03 is kept as 3.
    ano = QString::number(parte(0));
    mes = QString::number(parte(2));
    dia = QString::number(parte(4));
    // Two digits of the year name a year of this century.
    data_producao = QDate(2000 + ano.toInt(), mes.toInt(), dia.toInt());
    // Catches parts that are numeric but impossible together, such as month 13 or 30 February.
    if (!data_producao.isValid()) {
        tela_.Mensagem(S("Data inválida !"));
        return;
    }
    // Only the product code goes on the screen; the store, weight and date stay in the members
    // filled above.
    TDetalhesEtiqueta d;
    d.produto = codigo_produto;
    tela_.MostraDetalhes(d, false);
}

// ---------------------------------------------------------------------------------------------
// Manual entry

void TImpressaoEtiquetasDetalhe::Edit1Exit()
{
    // Leaving the field while the dialog is being cancelled must not start a lookup or show a
    // refusal.
    if (cancelou)
        return;
    const TTipoEntrada tipo = tela_.TipoEntrada();
    const bool preEtiqueta = tipo == TTipoEntrada::PreEtiqueta;
    // Copied before anything else because DataPacketLeitorPacket blanks both number fields.
    const QString texto = tela_.Texto(preEtiqueta ? TCampoDetalhe::PreEtiqueta : TCampoDetalhe::Etiqueta).trimmed();

    // Typed labels and pre-labels are handled inside this block. Any other case falls to the
    // product lookup below, which ends at once when the product field is empty.
    if (tela_.EntradaManual() && tipo != TTipoEntrada::Produto) {
        tela_.MostraDetalhes(TDetalhesEtiqueta(), true);
        if (texto.isEmpty())
            return;
        QString numero = texto;
        if (parametroPeriferico.TipoLeitor == QLatin1String("L")) {
            // A code typed at such a station is a code read; the lookup then uses the number
            // cut from it, so a composite barcode finds its box.
            DataPacketLeitorPacket(texto);
            if (layout_.ExisteLayout(int(texto.length()))) {
                const std::optional<QString> cortado = layout_.CortaNumeroCaixa(texto, empresaLinha.toDouble());
                if (cortado)
                    numero = cortado->trimmed();
            }
        }
        // Searched again even if the call above already found the box, so the record open from
        // here on is the one for the final number. That number is the typed text itself when the
        // station has another reader type, no layout fits the length or the cut fails.
        ReabreEtiqueta(numero, preEtiqueta);
        if (Q_Etiqueta.isEmpty()) {
            Recusa(preEtiqueta ? S("Pré-etiqueta não possui produção relacionada.!")
                               : S("Número de Etiqueta inexistente ou já expedida!\rCaso a etiqueta for expedida, "
                                   "utilize a reimpressão."));
            return;
        }
        if (v_OrigemEstorno == QLatin1String("ULTIMA_ETIQUETA")) {
            const QVariant limite = tela_.LimiteTempoEstorno();
            // Label dates are whole seconds: the elapsed time is compared in whole seconds too.
            const double decorridos
                = std::round(Q_Etiqueta.fieldByName(QStringLiteral("limite_segundos_etiqueta")).asFloat());
            // An age equal to the limit still passes: with a limit of 60, 60.4 seconds rounds to
            // 60 and is accepted, while 60.6 rounds to 61 and is refused.
            if (limite.toDouble() < decorridos) {
                tela_.Advertencia(S("ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.\rA mesma "
                                    "ultrapassou o limite de ")
                                  + limite.toString() + S(" segundos parametrizados. Data Produção Etiqueta: ")
                                  + Q_Etiqueta.fieldByName(QStringLiteral("data_etiqueta")).asString() + S("!"));
                // OK is switched off before Abort is called, so it is already disabled however
                // Abort leaves the method.
                tela_.HabilitaOk(false);
                Abort();
            }
        }
        if (preEtiqueta) {
            // The pre-label exists but no box is joined to it. The last error recorded by the
            // automatic production, if there is one, is added to the message to explain why.
            if (Q_Etiqueta.fieldByName(QStringLiteral("id_lote_entrada")).isNull()) {
                QString msg = S("Pré-etiqueta não possui produção relacionada!");
                const QString erro = Q_Etiqueta.fieldByName(QStringLiteral("mensagem_erro")).asString();
                if (!erro.isEmpty())
                    msg += S("\r") + S("Última ocorrência: ") + erro;
                Recusa(msg);
                return;
            }
            tela_.MostraIdPreEtiqueta(Q_Etiqueta.fieldByName(QStringLiteral("id_pre_etiqueta")).value());
        }
        tela_.MostraDetalhes(Detalhes(Q_Etiqueta, true), true);
        tela_.SetIdiomaPadrao(Q_Etiqueta.fieldByName(QStringLiteral("id_idioma")).asFloat());
        tela_.TocaSomOk();
        tela_.HabilitaOk(true);
        // Checked last, so the box's details stay visible while OK is taken back. Only a
        // production reversal needs the order to be open.
        if (origemChamada == QLatin1String("ESTORNO_PRODUCAO") && !OrdemAberta()) {
            tela_.Mensagem(S("A Ordem de Produção ")
                           + Q_Etiqueta.fieldByName(QStringLiteral("id_tabela_pcp")).asString()
                           + S(" já foi encerrada."));
            tela_.HabilitaOk(false);
        }
        return;
    }

    const QString produto = tela_.Texto(TCampoDetalhe::Produto).trimmed();
    if (produto.isEmpty())
        return;
    const QString semCaixa
        = S("Produto inválido ou com caixas já expedidas!\rCaso as caixas forem expedidas, utilize a reimpressão.");
    // Text that is not a number converts to 0, so it is searched as product code 0.
    ReabreProduto(produto.toDouble());
    if (Q_Produto.isEmpty()) {
        Recusa(semCaixa);
        return;
    }
    // The product's box becomes the box named, as if its number had been typed: the callers
    // read the number field and Q_Etiqueta, and act on the box shown.
    const QString numero = Q_Produto.fieldByName(QStringLiteral("numero_caixa")).asString().trimmed();
    ReabreEtiqueta(numero, false);
    // A box found by Q_Produto can still be refused here, because Q_Etiqueta also leaves out boxes
    // tied to a return, a receipt or an order item, which the product query does not test.
    if (Q_Etiqueta.isEmpty()) {
        Recusa(semCaixa);
        return;
    }
    tela_.SetTexto(TCampoDetalhe::Etiqueta, numero);
    tela_.MostraDetalhes(Detalhes(Q_Produto, false), false);
    tela_.SetIdiomaPadrao(Q_Produto.fieldByName(QStringLiteral("id_idioma")).asFloat());
    tela_.HabilitaOk(true);
}

// Needs Q_Etiqueta positioned on a box, whose order number it looks up. An order that is not found
// counts as closed, just like one in any situation other than A.
bool TImpressaoEtiquetasDetalhe::OrdemAberta()
{
    db::Query q;
    q.setSql(QStringList{S(" SELECT /*PRG# 4902*/ "), S("        SITUACAO "), S("   FROM ZEFRA_PCP.TABELA_PCP O "),
                         S("  WHERE O.id_tabela_pcp =  :id_tabela_pcp")});
    q.paramByName(QStringLiteral("id_tabela_pcp"))
        .setAsFloat(Q_Etiqueta.fieldByName(QStringLiteral("id_tabela_pcp")).asFloat());
    q.open();
    return !q.isEmpty() && q.field(0).asString() == QLatin1String("A");
}

// ---------------------------------------------------------------------------------------------
// Reasons and OK

void TImpressaoEtiquetasDetalhe::MostraDescricao(TCampoDetalhe campo, const QString& tabela, const QString& chave)
{
    // An empty code clears the description without querying the database, so no text is left over
    // from the previous code.
    const QString codigo = tela_.Texto(campo).trimmed();
    tela_.SetDescricao(campo,
                       codigo.isEmpty()
                           ? QString()
                           : BuscaValorCampo(tabela, QStringLiteral("DESCRICAO"), chave, codigo).toString());
}

void TImpressaoEtiquetasDetalhe::Edit2Exit()
{
    MostraDescricao(TCampoDetalhe::Produto, QStringLiteral("ZEFRA_VEN.PRODUTO"), QStringLiteral("CODIGO_PRODUTO"));
}

void TImpressaoEtiquetasDetalhe::Edit3Exit()
{
    MostraDescricao(TCampoDetalhe::MotivoSegundaVia, QStringLiteral("ZEFRA_PCP.MOTIVO_SEGUNDA_VIA"),
                    QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"));
}

void TImpressaoEtiquetasDetalhe::edtMotivoEstornoExit()
{
    MostraDescricao(TCampoDetalhe::MotivoEstorno, QStringLiteral("ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO"),
                    QStringLiteral("ID_MOTIVO_ESTORNO"));
}

// The rules depend on origemChamada: a production reversal checks the box and then its reason,
// NORMAL checks only the second-copy reason, and any other origin is accepted without asking for
// one. A refused reason sends the focus back to its field.
bool TImpressaoEtiquetasDetalhe::Confirma()
{
    // The reason of the mode: typed, and one the plant has.
    auto motivoValido
        = [this](TCampoDetalhe campo, const QString& textoVazio, const QString& tabela, const QString& chave) {
              const QString motivo = tela_.Texto(campo).trimmed();
              QString recusa;
              if (motivo.isEmpty())
                  recusa = textoVazio;
              else if (BuscaValorCampo(tabela, chave, chave, motivo).isNull())
                  recusa = S("O Motivo de Estorno informado(") + motivo + S(") não foi encontrado!");
              if (recusa.isEmpty())
                  return true;
              tela_.Mensagem(recusa);
              tela_.Foca(campo);
              return false;
          };
    if (origemChamada == QLatin1String("ESTORNO_PRODUCAO")) {
        // A cancelled box stops the reversal only if its weighing was not generated by the
        // automatic process: cancelado 1 with pesagem_gerada_processo_autom 1 goes on to the
        // reason check. Without an open record this test is skipped.
        if (Q_Etiqueta.active() && !Q_Etiqueta.isEmpty()
            && Q_Etiqueta.fieldByName(QStringLiteral("cancelado")).asInteger() == 1
            && Q_Etiqueta.fieldByName(QStringLiteral("pesagem_gerada_processo_autom")).asInteger() == 0) {
            tela_.Mensagem(S("Etiqueta está Cancelada!"));
            return false;
        }
        return motivoValido(TCampoDetalhe::MotivoEstorno, S("É necessário informar o motivo do Estorno!"),
                            QStringLiteral("ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO"), QStringLiteral("ID_MOTIVO_ESTORNO"));
    }
    if (origemChamada == QLatin1String("NORMAL"))
        return motivoValido(TCampoDetalhe::MotivoSegundaVia, S("É necessário informar o motivo!"),
                            QStringLiteral("ZEFRA_PCP.MOTIVO_SEGUNDA_VIA"), QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"));
    return true;
}
