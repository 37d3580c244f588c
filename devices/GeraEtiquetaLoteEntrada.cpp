/*
 * Stores what one label leaves in the database, passing from step to step through the shared label
 * record. InserirLoteEntrada draws an id, inserts the box row and publishes the id in
 * idLoteEntradaGerado; the reprocessing, the internal labels and the automatic-production log
 * follow within the same call. GravarLotesAbate reads that id too, while AlocarPrateleira finds
 * the box by its number, so both need the box row to exist first. A failed row insert or slaughter
 * lot shows a message, cancels the label and throws TFimExecucaoEtiqueta; a failed shelf
 * allocation cancels and returns false.
 */
#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/GeraEtiquetaComum.h"
#include "devices/RotinasTexto.h"
#include "frame/U_ZEFRA.h"

#include <cmath>
#include <vector>

// The rows a label leaves for its box: the box row with the reprocessing of an earlier box, the
// internal labels read into it and the automatic-production log; the pieces per slaughter lot;
// the shelf slot. Each statement takes effect by itself, as the worker runs no transaction: a
// failure undoes the label through its cancellation.

using namespace geraetiqueta;
using db::ParamType;

namespace {

// Binds a number that may be missing. The type is set explicitly and before the value, so an
// absent value still goes out as a null of numeric type instead of a parameter whose type would
// depend on what the variant happens to hold.
void numero(db::Query& q, const char* nome, const QVariant& valor)
{
    db::Param& p = q.paramByName(QLatin1String(nome));
    p.setDataType(ParamType::Float);
    p.setValue(dadoOuNulo(valor));
}

// Zero stands for "none" in these columns.
QVariant nuloSeZero(double v)
{
    // The comparison is exact, so a tiny or negative figure still reaches the column as it is.
    return v == 0 ? QVariant() : QVariant(v);
}

// The same rule for ids held as variants. A missing value gives null, a 0 or the text "0" gives
// null, 17 stays 17, and text that is no number is handed on unchanged.
QVariant nuloSeZero(const QVariant& v)
{
    if (!dado(v))
        return QVariant();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == 0 ? QVariant() : v;
}

// The date counterpart of numero: the parameter is typed as a date and comoData brings the variant
// into that form. Cutting off the time of day is left to the statement, which applies trunc to the
// production, expiry and print dates but not to the slaughter and freezing dates.
void dataHora(db::Query& q, const char* nome, const QVariant& valor)
{
    db::Param& p = q.paramByName(QLatin1String(nome));
    p.setDataType(ParamType::Date);
    p.setValue(comoData(valor));
}

// Heading shared by the messages of InserirLoteEntrada and GravarLotesAbate; the carriage return
// at its end puts the database error on a line of its own.
const QString kProblemas = QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r");

} // namespace

// Inserts the box row and then runs the steps that depend on it, all under one handler, so that a
// failure in any of them cancels the whole label. The closing throw leaves from inside the catch
// block, hence it is not caught again here and travels on to the caller.
void TGeraEtiquetaTesteira::InserirLoteEntrada()
{
    TEtiqueta& e = etiqueta;
    // Only a box row this label stored may be undone by its cancellation: a value that could
    // not be drawn, or an insert refused on an id that another row holds, leaves every earlier
    // box and its shelf slot alone.
    e.idLoteEntradaGerado = QVariant();
    try {
        // The id is drawn before the insert, so the same value can go into the row and later into
        // the label without reading the row back. It travels as a double, which holds whole
        // numbers exactly up to 2 to the power of 53.
        const double id = ProximoSequencial(QStringLiteral("zefra_pcp.sq_lote_entrada"));
        {
            // The query lives in its own block, so it is gone before the follow-up steps create
            // theirs. Columns and placeholders are listed in the same order; a new column has to
            // be added to both lists and bound below.
            db::Query q(dataBaseNameThread);
            q.setSql(QStringList{
                QStringLiteral("INSERT INTO /*PRG #8214*/ zefra_pcp.lote_entrada"),
                QStringLiteral(
                    "  (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,"),
                QStringLiteral(
                    "   especie_movimento, id_parametro_lote, data_validade, quantidade, tipo_embalagem, tara_total,"),
                QStringLiteral(
                    "   reimpressao, producao, reprocessamento, tara_embalagem, tara_caixa, id_tabela_pcp, id_idioma,"),
                QStringLiteral(
                    "   id_item_tabela_pcp, data_impressa, data_abate, id_lote_anterior, data_congelamento, sexo,"),
                QStringLiteral(
                    "   codigo_sif, id_local_producao, id_linha_producao, id_ordem_venda, sequencial_pedido, id_pallet,"),
                QStringLiteral(
                    "   nome_terminal, peso_padrao_real, ID_PROCESSO, AGRUPARPROCESSO, UTILIZA_PROCESSO_PRODUCAO,"),
                QStringLiteral(
                    "   QTDE_VARA, ID_RECIPIENTE_INDUSTRIAL, TARA_TOTAL_VARA, PESO_RECIPIENTE, ID_RECEPCAO_ORIGEM,"),
                QStringLiteral("   ID_RASTREIO_ORIGEM)"),
                QStringLiteral("VALUES"),
                QStringLiteral(
                    "  (:id_lote_entrada, :numero_caixa, trunc(:data_producao), :sequencial_produto, :peso, :tipo_movimento,"),
                QStringLiteral(
                    "   :especie_movimento, :id_parametro_lote, trunc(:data_validade), :quantidade, :tipo_embalagem,"),
                QStringLiteral(
                    "   :tara_total, :reimpressao, :producao, :reprocessamento, :tara_embalagem, :tara_caixa,"),
                QStringLiteral(
                    "   :id_tabela_pcp, :id_idioma, :id_item_tabela_pcp, trunc(:data_impressa), :data_abate,"),
                QStringLiteral("   :id_lote_anterior, :data_congelamento, :sexo, :codigo_sif, :id_local_producao,"),
                QStringLiteral(
                    "   :id_linha_producao, :id_ordem_venda, :sequencial_pedido, :id_pallet, :nome_terminal,"),
                QStringLiteral(
                    "   :peso_padrao_real, :ID_PROCESSO, :AGRUPARPROCESSO, :UTILIZA_PROCESSO_PRODUCAO, :QTDE_VARA,"),
                QStringLiteral(
                    "   :ID_RECIPIENTE_INDUSTRIAL, :TARA_TOTAL_VARA, :PESO_RECIPIENTE, :ID_RECEPCAO_ORIGEM,"),
                QStringLiteral("   :ID_RASTREIO_ORIGEM)"),
            });
            q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(id);
            q.paramByName(QStringLiteral("numero_caixa")).setAsString(e.numeroCaixa);
            dataHora(q, "data_producao", data(e.dataProducao));
            q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e.sequencialProduto);
            q.paramByName(QStringLiteral("peso")).setAsFloat(e.pesoLiquido);
            q.paramByName(QStringLiteral("tipo_movimento")).setAsFloat(e.tipoMovimento);
            q.paramByName(QStringLiteral("especie_movimento")).setAsString(e.especieMovimento);
            q.paramByName(QStringLiteral("id_parametro_lote")).setAsFloat(e.idParametroLote);
            dataHora(q, "data_validade", data(e.dataValidade));
            q.paramByName(QStringLiteral("quantidade")).setAsInteger(e.qtdPC);
            numero(q, "tipo_embalagem", e.tipoEmbalagem);
            q.paramByName(QStringLiteral("tara_total")).setAsFloat(e.tara);
            q.paramByName(QStringLiteral("reimpressao")).setAsInteger(e.reimpressao);
            q.paramByName(QStringLiteral("producao")).setAsInteger(e.producao);
            q.paramByName(QStringLiteral("reprocessamento")).setAsInteger(e.reprocessamento);
            q.paramByName(QStringLiteral("tara_embalagem")).setAsFloat(e.taraEmbalagem);
            q.paramByName(QStringLiteral("tara_caixa")).setAsFloat(e.taraCaixa);
            numero(q, "id_tabela_pcp", e.idTabelaPcp);
            q.paramByName(QStringLiteral("id_idioma")).setValue(dadoOuNulo(e.idIdioma));
            numero(q, "id_item_tabela_pcp", e.idItemTabelaPcp);
            dataHora(q, "data_impressa", data(e.dataImpressa));
            dataHora(q, "data_abate", e.dataAbate);
            numero(q, "id_lote_anterior", e.idLoteAnteriorRep);
            dataHora(q, "data_congelamento", e.dataCongelamento);
            // An absent sex is bound as an empty string, which Oracle stores as NULL.
            q.paramByName(QStringLiteral("sexo")).setAsString(dado(e.sexo) ? e.sexo.toString() : QString());
            q.paramByName(QStringLiteral("codigo_sif")).setAsString(e.codigoSif);
            numero(q, "id_local_producao", e.idLocalProducao);
            q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(e.idLinhaProducao);
            numero(q, "id_ordem_venda", e.idOrdemVenda);
            numero(q, "sequencial_pedido", e.sequencialPedido);
            numero(q, "id_pallet", e.idPallet);
            q.paramByName(QStringLiteral("nome_terminal")).setAsString(e.nomeTerminal);
            // From here on some columns pass through nuloSeZero: a label without a process or an
            // industrial container carries 0, and storing that 0 would look like a reference to a
            // row numbered 0.
            numero(q, "peso_padrao_real", nuloSeZero(e.pesoPadraoReal));
            numero(q, "ID_PROCESSO", nuloSeZero(e.idProcesso));
            q.paramByName(QStringLiteral("AGRUPARPROCESSO")).setAsString(e.agruparProcesso);
            q.paramByName(QStringLiteral("UTILIZA_PROCESSO_PRODUCAO")).setAsFloat(e.utilizaProcessoProducao ? 1 : 0);
            q.paramByName(QStringLiteral("QTDE_VARA")).setAsFloat(e.qtdeVara);
            numero(q, "ID_RECIPIENTE_INDUSTRIAL", nuloSeZero(e.idRecipienteIndustrial));
            q.paramByName(QStringLiteral("TARA_TOTAL_VARA")).setAsFloat(e.taraTotalVara);
            q.paramByName(QStringLiteral("PESO_RECIPIENTE")).setAsFloat(e.pesoRecipiente);
            numero(q, "ID_RECEPCAO_ORIGEM", nuloSeZero(e.idRecepcaoOrigem));
            numero(q, "ID_RASTREIO_ORIGEM", nuloSeZero(e.idRastreioOrigem));
            q.execSql();
        }
        // Set once execSql has returned, and before the follow-up steps, which write this id into
        // their own rows. If a follow-up step fails, CancelarEtiqueta finds the id here and
        // removes the new box; if the insert itself failed, the id is still null and matches no
        // row.
        e.idLoteEntradaGerado = id;

        // The flag is raised after the earlier box has been taken out. CancelarEtiqueta restores
        // that box when the flag is set, so it has to stay down when the block failed: Oracle
        // undoes the work of a failed block by itself, and there would be nothing to put back.
        if (e.reprocessamento == 1) {
            ReprocessarCaixaAnterior();
            reprocessamentoRealizado = true;
        }
        VincularEtiquetasInternas();
        if (e.geraProducaoAutomatica)
            RegistrarProducaoAutomatica();
    } catch (const std::exception& erro) {
        const QString msg = kProblemas + textoErro(erro);
        qCWarning(lcEtiqueta) << "the box rows of label" << e.iteracaoEtiquetas << "failed:" << textoErro(erro);
        Mensagem(msg, 12);
        // The number in front of the motive tells which step failed: 05 for the box rows, 06 for
        // the slaughter lots, 01 for the shelf slot. CancelarEtiqueta logs the motive and hands it
        // to the database when it deletes the box, so keep the numbers distinct.
        CancelarEtiqueta(QStringLiteral("05-") + msg);
        throw TFimExecucaoEtiqueta{QStringLiteral("box rows failed")};
    }
}

// The earlier box of a reprocessed label leaves the stock: cancelled, marked as reprocessed and
// taken out of the box account.
void TGeraEtiquetaTesteira::ReprocessarCaixaAnterior()
{
    // Marking the box and posting its account entry are done in one block, so an error in the
    // posting also takes back the two flags.
    db::Query q(dataBaseNameThread);
    // The cursor joins the box to its product and material, because the entry needs a warehouse
    // code and falls back to the material's when the box has none. If the id is null or unknown,
    // or the product or material is missing, the loop body does not run and the block ends without
    // an error. The values are read before the update, from the box as it was stored.
    q.setSql(QStringList{
        QStringLiteral("DECLARE"),
        QStringLiteral("  CURSOR c_etiqueta IS"),
        QStringLiteral("    SELECT /*PRG #8214*/ l.id_lote_entrada, l.sequencial_produto,"),
        QStringLiteral("           nvl(l.codigo_almoxarifado,m.codigo_almoxarifado) codigo_almoxarifado,"),
        QStringLiteral("           l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento"),
        QStringLiteral("      FROM zefra_mat.material m, zefra_ven.produto p, zefra_pcp.lote_entrada l"),
        QStringLiteral("     WHERE l.id_lote_entrada = :id_lote_entrada"),
        QStringLiteral("       AND p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("       AND m.codigo_material = p.codigo_material;"),
        QStringLiteral("BEGIN"),
        QStringLiteral("  FOR r IN c_etiqueta LOOP"),
        QStringLiteral("    UPDATE ZEFRA_PCP.LOTE_ENTRADA"),
        QStringLiteral("       SET REPROCESSAMENTO = 1,"),
        QStringLiteral("           CANCELADO = 1"),
        QStringLiteral("     WHERE ID_LOTE_ENTRADA = r.id_lote_entrada;"),
        QStringLiteral(
            "    zefra_pcp.pkg_conta_corrente_lote.incluir(r.id_lote_entrada, NULL, NULL, NULL, NULL, NULL,"),
        QStringLiteral("      r.sequencial_produto, r.codigo_almoxarifado, r.numero_caixa, r.data_producao, r.peso,"),
        QStringLiteral("      r.id_lote_entrada, r.tipo_movimento, r.especie_movimento, NULL, 'S', 0);"),
        QStringLiteral("  END LOOP;"),
        QStringLiteral("END;"),
    });
    // This is the id of the box being reprocessed, not the one just inserted; the new row refers
    // to the same box through id_lote_anterior.
    numero(q, "id_lote_entrada", etiqueta.idLoteAnteriorRep);
    q.execSql();
}

// The internal labels confirmed for the box point to it. They are the pieces of one weighing:
// the first box of a run takes them, the run's other labels find the list empty.
void TGeraEtiquetaTesteira::VincularEtiquetasInternas()
{
    // An empty list leaves etiquetasInternasVinculadas_ untouched, so a cancellation does not run
    // the release of internal labels on account of this call.
    if (etiqueta.idsEtiquetasInternas.isEmpty())
        return;
    // The ids are moved out and the member is then emptied explicitly, as a moved-from list has no
    // guaranteed content. Doing this before the updates means that a failure does not leave the
    // ids behind for the next label of the run.
    const QList<double> ids = std::move(etiqueta.idsEtiquetasInternas);
    etiqueta.idsEtiquetasInternas = {};
    // Raised before the first update on purpose. If the third of five updates fails, two internal
    // labels already point to the box, and CancelarEtiqueta releases them because this flag is
    // set.
    etiquetasInternasVinculadas_ = true;
    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{QStringLiteral("Begin"), QStringLiteral("UPDATE ZEFRA_PCP.ETIQUETA_INTERNA"),
                         QStringLiteral("SET ID_LOTE_ENTRADA  = :id_lote_entrada"),
                         QStringLiteral("WHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA;"), QStringLiteral("END;")});
    // The statement is set once and executed for each id, so four internal labels mean four
    // executions. An id that matches no row updates nothing and raises no error.
    for (const double id : ids) {
        numero(q, "id_lote_entrada", etiqueta.idLoteEntradaGerado);
        numero(q, "ID_ETIQUETA_INTERNA", id);
        q.execSql();
    }
}

// What the line's controller read ("<reading>%<pieces>%<grams>g") beside the box it became.
QString TGeraEtiquetaTesteira::StringPlc() const
{
    // The piece count is a floating figure and is rounded to the nearest whole number, halves away
    // from zero: 4.5 pieces count as 5. The net weight is multiplied by 1000 to give grams, so
    // 12.5 becomes 12500. The percent signs separate the three parts, and the reading is put in
    // front as it was received.
    return etiqueta.PreEtiquetasLeitura + QLatin1Char('%')
        + FormatarFiguraInteira(qlonglong(std::llround(etiqueta.PreEtiquetaQtdePecas)), QStringLiteral("00"))
        + QLatin1Char('%') + formatos_.formatFloat(etiqueta.pesoLiquido * 1000) + QLatin1Char('g');
}

// Logs the box against the pre-label and the production line it came from. It runs after the box
// row exists, since it stores that row's id. It catches nothing itself: an error goes up to
// InserirLoteEntrada, which cancels the label.
void TGeraEtiquetaTesteira::RegistrarProducaoAutomatica()
{
    db::Query seq(dataBaseNameThread);
    // A select of nextval from dual gives one row, so the field can be read right after open
    // without testing for an empty result.
    seq.setSql(QStringLiteral("select zefra_pcp.sq_producao_automatica.nextval id_producao_automatica from dual"));
    seq.open();
    const double id = seq.fieldByName(QStringLiteral("id_producao_automatica")).asFloat();

    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{
        QStringLiteral("insert into zefra_pcp.producao_automatica"),
        QStringLiteral("(id_producao_automatica, id_linha_producao,  id_pre_etiqueta, id_lote_entrada,"),
        QStringLiteral(
            "data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp, origem_automatica)"),
        QStringLiteral("values (:id_producao_automatica, :id_linha_producao, :id_pre_etiqueta, :id_lote_entrada,"),
        QStringLiteral(
            ":data_producao, sysdate, user, :string_plc, :mensagem_erro, :id_tabela_pcp, :origem_automatica)"),
    });
    q.paramByName(QStringLiteral("id_producao_automatica")).setAsFloat(id);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(etiqueta.idLinhaProducao);
    q.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(etiqueta.PreEtiquetaID);
    numero(q, "id_lote_entrada", etiqueta.idLoteEntradaGerado);
    dataHora(q, "data_producao", data(etiqueta.dataProducao));
    q.paramByName(QStringLiteral("string_plc")).setAsString(StringPlc());
    // The column named for errors also carries this success text, so a filled mensagem_erro does
    // not by itself mean that the production failed.
    q.paramByName(QStringLiteral("mensagem_erro"))
        .setAsString(QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
    numero(q, "id_tabela_pcp", etiqueta.idTabelaPcp);
    q.paramByName(QStringLiteral("origem_automatica")).setAsFloat(0);
    q.execSql();
}

// Adds the label's pieces to each slaughter lot of the box. It needs idLoteEntradaGerado, so
// InserirLoteEntrada has to come first. Any error cancels the whole label, including the box row
// stored before.
void TGeraEtiquetaTesteira::GravarLotesAbate()
{
    TEtiqueta& e = etiqueta;
    if (e.listaLoteAbate.isEmpty())
        return; // none given, or written with an earlier label of the run
    // Taken out and emptied before anything is written, so the pieces are counted for one box of
    // the run and not again for each following label.
    const QList<TLoteAbate> lista = std::move(e.listaLoteAbate);
    e.listaLoteAbate = {};
    try {
        db::Query q(dataBaseNameThread);
        // The block first tries to add to an existing pair of box and lot and inserts a row when
        // the update finds none. A lot listed twice is therefore summed: with 5 and then 3 pieces,
        // the first pass inserts 5 and the second raises it to 8.
        q.setSql(QStringList{QStringLiteral("begin"),
                             QStringLiteral("update/*prg #8214*/ zefra_pcp.lote_entrada_lote_abate"),
                             QStringLiteral("set quantidade_peca = quantidade_peca + :quantidade_peca"),
                             QStringLiteral("where id_lote_entrada = :id_lote_entrada"),
                             QStringLiteral("and id_lote_abate = :id_lote_abate;"),
                             QStringLiteral("if sql%notfound then"),
                             QStringLiteral("insert into  zefra_pcp.lote_entrada_lote_abate"),
                             QStringLiteral("(quantidade_peca ,"), QStringLiteral("id_lote_entrada_lote_abate ,"),
                             QStringLiteral("id_lote_entrada ,"), QStringLiteral("id_lote_abate )"),
                             QStringLiteral("values"), QStringLiteral("(:quantidade_peca ,"),
                             QStringLiteral(":id_lote_entrada_lote_abate ,"), QStringLiteral(":id_lote_entrada ,"),
                             QStringLiteral(":id_lote_abate ) ;"), QStringLiteral("end if;"), QStringLiteral("end;")});
        for (const TLoteAbate& lote : lista) {
            numero(q, "QUANTIDADE_PECA", lote.quantidadePeca);
            // A sequence value is drawn for each entry, even when the update branch then leaves it
            // unused. Gaps in this id are normal.
            q.paramByName(QStringLiteral("ID_LOTE_ENTRADA_LOTE_ABATE"))
                .setAsFloat(ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE")));
            numero(q, "ID_LOTE_ENTRADA", e.idLoteEntradaGerado);
            numero(q, "ID_LOTE_ABATE", lote.idLoteAbate);
            q.execSql();
        }
    } catch (const std::exception& erro) {
        const QString msg = kProblemas + textoErro(erro);
        qCWarning(lcEtiqueta) << "the slaughter lots of label" << e.iteracaoEtiquetas << "failed:" << textoErro(erro);
        Mensagem(msg, 12);
        CancelarEtiqueta(QStringLiteral("06-") + msg);
        throw TFimExecucaoEtiqueta{QStringLiteral("slaughter lots failed")};
    }
}

// The box takes the next slot of its shelves: while no shelf of the kind is full, the slot
// after the highest one in use, so that the shelves fill row by row; once one is full, the
// lowest free slot of each shelf, aisle by aisle. A slot is taken only while it is free, so
// two stations never put two boxes in one slot.
bool TGeraEtiquetaTesteira::AlocarPrateleira()
{
    // The shelves of the kind, each kind's own condition so that its shelves are found by their
    // index: the product's, or the loose ones. Any other kind allocates nothing (the block only
    // commits), whichever condition it carries.
    const bool soltas = etiqueta.tipoPrateleira == QLatin1String("A");
    // The condition is spliced into three queries of the block, so the full-shelf test, the
    // highest slot and the search look at the same shelves. Both variants are fixed text; the
    // product number itself still goes in as a parameter.
    const QString tipo = soltas ? QStringLiteral("p.sequencial_produto IS NULL")
                                : QStringLiteral("p.sequencial_produto = :sequencial_produto");
    try {
        db::Query q(dataBaseNameThread);
        // A shelf counts as full when its slot with the highest id is taken, even if slots before
        // it are free. With no full shelf and positions 1 to 4 in use, v_ordem becomes 5 and the
        // first shelf by aisle and number with a free position 5 gets the box. With a full shelf,
        // each shelf offers its lowest free position; if the first one has position 2 free, that
        // one is used. The EXIT keeps the first row of the sorted loop.
        q.setSql(QStringList{
            QStringLiteral("DECLARE"),
            QStringLiteral("  v_cheia NUMBER;"),
            QStringLiteral("  v_ordem NUMBER;"),
            QStringLiteral("  v_item NUMBER;"),
            QStringLiteral("  v_lote NUMBER;"),
            QStringLiteral("BEGIN"),
            QStringLiteral("  IF :tipo_prateleira IN ('P', 'A') THEN"),
            QStringLiteral("    SELECT /*PRG #8214*/ COUNT(1) INTO v_cheia"),
            QStringLiteral("      FROM zefra_pcp.prateleira p, zefra_pcp.item_prateleira i"),
            QStringLiteral("     WHERE ") + tipo,
            QStringLiteral("       AND i.numero_prateleira = p.numero_prateleira"),
            QStringLiteral("       AND i.id_lote_entrada IS NOT NULL"),
            QStringLiteral("       AND i.id_item_prateleira = (SELECT MAX(u.id_item_prateleira)"),
            QStringLiteral("                                     FROM zefra_pcp.item_prateleira u"),
            QStringLiteral("                                    WHERE u.numero_prateleira = p.numero_prateleira);"),
            QStringLiteral("    IF v_cheia = 0 THEN"),
            QStringLiteral("      SELECT NVL(MAX(i.ordem), 0) + 1 INTO v_ordem"),
            QStringLiteral("        FROM zefra_pcp.prateleira p, zefra_pcp.item_prateleira i"),
            QStringLiteral("       WHERE ") + tipo,
            QStringLiteral("         AND i.numero_prateleira = p.numero_prateleira"),
            QStringLiteral("         AND i.id_lote_entrada IS NOT NULL;"),
            QStringLiteral("    END IF;"),
            QStringLiteral("    FOR s IN (SELECT i.id_item_prateleira"),
            QStringLiteral("                FROM zefra_pcp.prateleira p, zefra_pcp.item_prateleira i"),
            QStringLiteral("               WHERE ") + tipo,
            QStringLiteral("                 AND i.numero_prateleira = p.numero_prateleira"),
            // The free slots of every shelf of the plant are many: the unary plus keeps their
            // index out, so that each shelf of the kind finds its one slot by its position.
            QStringLiteral("                 AND +i.id_lote_entrada IS NULL"),
            QStringLiteral("                 AND i.ordem = CASE WHEN v_cheia > 0"),
            QStringLiteral("                                    THEN (SELECT MIN(f.ordem)"),
            QStringLiteral("                                            FROM zefra_pcp.item_prateleira f"),
            QStringLiteral(
                "                                           WHERE f.numero_prateleira = p.numero_prateleira"),
            QStringLiteral("                                             AND f.id_lote_entrada IS NULL)"),
            QStringLiteral("                                    ELSE v_ordem END"),
            QStringLiteral("               ORDER BY p.corredor, p.numero_prateleira, i.ordem) LOOP"),
            QStringLiteral("      v_item ::= s.id_item_prateleira;"),
            QStringLiteral("      EXIT;"),
            QStringLiteral("    END LOOP;"),
            QStringLiteral("    IF v_item IS NOT NULL THEN"),
            QStringLiteral("      SELECT MAX(l.id_lote_entrada) INTO v_lote"),
            QStringLiteral("        FROM zefra_pcp.lote_entrada l"),
            QStringLiteral("       WHERE l.numero_caixa = :numero_caixa"),
            QStringLiteral("         AND l.cancelado = 0;"),
            QStringLiteral("      UPDATE /*PRG #8214*/ zefra_pcp.item_prateleira"),
            QStringLiteral("         SET id_lote_entrada = v_lote"),
            QStringLiteral("       WHERE id_item_prateleira = v_item"),
            QStringLiteral("         AND id_lote_entrada IS NULL;"),
            QStringLiteral("    END IF;"),
            QStringLiteral("  END IF;"),
            QStringLiteral("  COMMIT;"),
            QStringLiteral("END;"),
        });
        q.paramByName(QStringLiteral("tipo_prateleira")).setAsString(etiqueta.tipoPrateleira);
        // The condition for loose shelves has no product placeholder, so the parameter exists in
        // the statement for the other kinds alone and is bound just for them.
        if (!soltas)
            q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(etiqueta.sequencialProduto);
        // The block looks up the box by this number among the rows not cancelled and takes the
        // highest id, so a cancelled box with the same number is passed over.
        q.paramByName(QStringLiteral("numero_caixa")).setAsString(etiqueta.numeroCaixa);
        q.execSql();
        // True means that the block ran without an error. It does not tell whether a slot was
        // found: with no matching free slot v_item stays null and the update is skipped.
        return true;
    } catch (const std::exception& erro) {
        qCWarning(lcEtiqueta) << "no shelf slot for label" << etiqueta.iteracaoEtiquetas << ":" << textoErro(erro);
        // Unlike the other steps, this one shows no message and throws nothing: the label is
        // cancelled here and the caller learns of it through the return value.
        CancelarEtiqueta(QStringLiteral("01-") + textoErro(erro));
        return false;
    }
}
