/*
 * Builds the label job for one box and hands it to CriarEtq, and prepares the queries that choose
 * layouts, shelves and GRF packages. ImprimeEtiqueta is the main path: PreencheEtiqueta gathers
 * product, weights, dates, movement and origin into a TEtiqueta, then the job is created and the
 * screen is reset for the next box. Screen values come through tela_, while e_ is the state shared
 * with the rest of the screen and is both read and changed here. The numbered remarks mark an
 * order that counts, since later steps read queries and fields set by earlier ones. For GRF,
 * AbreGRF must come before GravaLayoutsGRF.
 */
#include "labelprint/ImpressaoEtiqueta.h"

#include "devices/RotinasTexto.h"
#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcImpressao, "plant.labelprint.impressao", QtInfoMsg)

namespace {

QDateTime Dia(const QDate& d, double dias = 0)
{
    return QDateTime(d.addDays(qint64(dias)), QTime(0, 0));
}

// A plain date becomes midnight of that day, and a date with time keeps its time. Other types go
// through Qt's own conversion, which gives an invalid QDateTime when it fails.
QDateTime DataHora(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

} // namespace

// Rounds to three decimals on the decimal text instead of the binary value, halves going away from
// zero. For 1.0005 the text has a 5 as its fourth decimal, so 1000 thousandths become 1001 and the
// result is 1.001. Infinity and NaN come back unchanged.
double ArredondaMilesimo(double x)
{
    if (!std::isfinite(x))
        return x;
    // The shortest text that reads back as x is the decimal value the operator saw.
    const QString s = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = s.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? s : s.left(ponto);
    QString decimais = ponto < 0 ? QString() : s.mid(ponto + 1);
    // The fourth decimal alone decides: 0.0004999 goes down to 0, as its fourth decimal is 4.
    const bool sobe = decimais.size() > 3 && decimais.at(3) >= QLatin1Char('5');
    // Padding makes short fractions count as thousandths: "5" becomes "500", so 1.5 is 1500
    // thousandths.
    decimais = (decimais + QStringLiteral("000")).left(3);
    // Past 2^53 thousandths a double holds no thousandths to round.
    if (inteira.size() > 12)
        return x;
    // Adding the round-up to the whole integer lets it carry: 0.9996 gives 999 + 1 = 1000
    // thousandths, that is 1.0.
    qlonglong milesimos = inteira.toLongLong() * 1000 + decimais.toLongLong() + (sobe ? 1 : 0);
    const double r = double(milesimos) / 1000.0;
    // The sign was taken off before the text was made and is put back here, so -1.0005 gives
    // -1.001.
    return x < 0 ? -r : r;
}

// Formats the sequence by the mask, or by nine zeros when the mask is empty, and appends the
// factory code when the company is to be printed. The factory code is not looked at otherwise.
QString FormataNumeroCaixa(double sequencia, const QString& mascara, bool imprimeEmpresa, const QString& codigoFabrica)
{
    const QString figura = mascara.isEmpty() ? QStringLiteral("000000000") : mascara;
    QString numero = FormatarFiguraInteira(qlonglong(sequencia), figura);
    if (imprimeEmpresa) {
        bool ok = false;
        const qlonglong fabrica = codigoFabrica.trimmed().toLongLong(&ok);
        // An empty code fails here too, as it does not convert. Throwing keeps a box number
        // without its factory part from being used.
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(codigoFabrica));
        numero += FormatarFiguraInteira(fabrica, QStringLiteral("000"));
    }
    return numero;
}

QString TImpressaoEtiqueta::TextoProdutoNaoEncontrado(const QString& codigoProduto)
{
    return S("Produto ") + codigoProduto.trimmed()
        + S(" não encontrado no Cadastro de Produtos! A etiqueta não foi gerada.");
}

// Prefers the code of the open details row and falls back to the typed text when that code is
// empty.
QString TImpressaoEtiqueta::ProdutoDaEtiqueta()
{
    const QString produto = CampoTexto(tela_.DetalhesProduto(), "CODIGO_PRODUTO").trimmed();
    return produto.isEmpty() ? tela_.TextoProduto().trimmed() : produto;
}

QString TImpressaoEtiqueta::TextoLayoutInativo(const QString& idLayout)
{
    return S("Layout (") + idLayout
        + S(") encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir com a copia!");
}

// Sets up SQL and parameter types once; nothing is opened here. The methods below close a query,
// set its values and open it again.
TImpressaoEtiqueta::TImpressaoEtiqueta(TTelaImpressaoEtiqueta& tela, TEstadoImpressaoEtiquetas& estado)
    : tela_(tela)
    , e_(estado)
{
    // The item of the order names two layouts, and decode picks one of them together with its own
    // ATIVO: 'S' takes the reprocessing pair, another value the normal pair. The outer joins keep
    // the row when an item has no layout.
    Q_Layout_Ordem.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/"),
        QStringLiteral(
            "       decode(:layout_reprocesso,'S', i.id_layout_exp_reprocesso, i.id_layout_exp) id_layout_exp,"),
        QStringLiteral("       i.id_layout_exp_reprocesso,"),
        QStringLiteral("       decode(:layout_reprocesso,'S', lr.ativo, l.ativo) ativo"),
        QStringLiteral("  from zefra_pcp.item_tabela_pcp i,"),
        QStringLiteral("       zefra_ven.produto p,"),
        QStringLiteral("       zefra_ven.layout_exp l,"),
        QStringLiteral("       zefra_ven.layout_exp lr"),
        QStringLiteral(" where i.sequencial_produto = p.sequencial_produto"),
        QStringLiteral("   and l.id_layout_exp(+) = i.id_layout_exp"),
        QStringLiteral("   and lr.id_layout_exp(+) = i.id_layout_exp_reprocesso"),
        QStringLiteral("   and p.codigo_produto = :codigo_produto"),
        QStringLiteral("   and i.id_tabela_pcp = :id_tabela_pcp"),
    });
    Q_Layout_Ordem.paramByName(QStringLiteral("layout_reprocesso")).setDataType(db::ParamType::Text);
    Q_Layout_Ordem.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    Q_Layout_Ordem.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);

    // The fallback by product: the layout of its material. These are inner joins, so a product
    // whose material has no layout gives no row at all.
    Q_Layout.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ M.ID_LAYOUT_EXP, L.ID_IDIOMA, L.ATIVO"),
        QStringLiteral("  FROM ZEFRA_VEN.PRODUTO P,"),
        QStringLiteral("       ZEFRA_MAT.MATERIAL M,"),
        QStringLiteral("       ZEFRA_VEN.LAYOUT_EXP L"),
        QStringLiteral(" WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
        QStringLiteral("   AND M.ID_LAYOUT_EXP = L.ID_LAYOUT_EXP"),
        QStringLiteral("   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    });
    Q_Layout.paramByName(QStringLiteral("CODIGO_PRODUTO")).setDataType(db::ParamType::Text);

    // The item's second layout. The outer join returns the item even without one, and then ATIVO
    // is null.
    Q_Layout_Secundario.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ i.id_layout_exp_secundario, l.ativo"),
        QStringLiteral("  from zefra_pcp.item_tabela_pcp i,"),
        QStringLiteral("       zefra_ven.produto p,"),
        QStringLiteral("       zefra_ven.layout_exp l"),
        QStringLiteral(" where i.sequencial_produto = p.sequencial_produto"),
        QStringLiteral("   and l.id_layout_exp(+) = i.id_layout_exp_secundario"),
        QStringLiteral("   and p.codigo_produto = :codigo_produto"),
        QStringLiteral("   and i.id_tabela_pcp = :id_tabela_pcp"),
    });
    Q_Layout_Secundario.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Text);
    Q_Layout_Secundario.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);

    // POSSUI_PROCESSO_IRMAO counts the processes of the line with the same AGRUPAR, the row itself
    // included: alone it gives 1, with one partner 2. A null AGRUPAR equals nothing in SQL, so it
    // gives 0.
    Q_Processo.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ l.*,"),
        QStringLiteral("       (select count(*)"),
        QStringLiteral("          from zefra_pcp.linha_producao_processo x"),
        QStringLiteral("         where x.id_linha_producao = l.id_linha_producao"),
        QStringLiteral("           and x.agrupar = l.agrupar) possui_processo_irmao"),
        QStringLiteral("  from zefra_pcp.linha_producao_processo l"),
        QStringLiteral(" where l.id_linha_producao = :id_linha_producao"),
        QStringLiteral("   and l.id_processo = :id_processo"),
    });
    Q_Processo.paramByName(QStringLiteral("id_linha_producao")).setDataType(db::ParamType::Float);
    Q_Processo.paramByName(QStringLiteral("id_processo")).setDataType(db::ParamType::Float);

    // The stand-in's shelf slots hang from the shelf by its number (the worker's allocation
    // joins them so too).
    const QStringList prateleiras{
        QStringLiteral("select /*PRG# 4902*/ pa.corredor, pa.numero_prateleira, pa.sequencial_produto, i.*"),
        QStringLiteral("  from zefra_pcp.prateleira pa,"),
        QStringLiteral("       zefra_pcp.item_prateleira i"),
        QStringLiteral(" where pa.numero_prateleira = i.numero_prateleira"),
        QStringLiteral("   and pa.sequencial_produto = :sequencial_produto"),
    };
    const QString ordem = QStringLiteral(" order by pa.corredor, pa.numero_prateleira, i.nivel, i.posicao");
    // All slots of the product's shelves, taken or not; it tells whether the product has a shelf
    // at all.
    Q_VerificaPrateleira.setSql(QStringList(prateleiras) << ordem);
    // The same slots, limited to those without an entry lot, in the same order of aisle, shelf,
    // level and position.
    Q_PrateleiraProduto.setSql(QStringList(prateleiras) << QStringLiteral("   and i.id_lote_entrada is null") << ordem);
    Q_VerificaPrateleira.paramByName(QStringLiteral("sequencial_produto")).setDataType(db::ParamType::Float);
    Q_PrateleiraProduto.paramByName(QStringLiteral("sequencial_produto")).setDataType(db::ParamType::Float);

    // Takes its orders from the CLAUSULA_IN list under key 88 instead of a parameter, so AbreGRF
    // has to write that list before opening. An item without its own layout falls back to the one
    // of its material.
    Q_GRF.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ I.ID_ITEM_TABELA_PCP,"),
        QStringLiteral("       I.ID_TABELA_PCP,"),
        QStringLiteral("       NVL(I.ID_LAYOUT_EXP, M.ID_LAYOUT_EXP) ID_LAYOUT_EXP,"),
        QStringLiteral("       I.ID_LAYOUT_EXP_SECUNDARIO,"),
        QStringLiteral("       I.ID_LAYOUT_EXP_REPROCESSO,"),
        QStringLiteral("       I.ID_LAYOUT_ETIQUETA_PALLET,"),
        QStringLiteral("       PM.LAYOUT_PALLET_HOMOGENEO,"),
        QStringLiteral("       P.SEQUENCIAL_PRODUTO,"),
        QStringLiteral("       T.CODIGO_EMPRESA"),
        QStringLiteral("  FROM ZEFRA_PCP.LINHA_PRODUCAO LP,"),
        QStringLiteral("       ZEFRA_PCP.TABELA_PCP T,"),
        QStringLiteral("       ZEFRA_PCP.ITEM_TABELA_PCP I,"),
        QStringLiteral("       ZEFRA_VEN.PRODUTO P,"),
        QStringLiteral("       ZEFRA_MAT.MATERIAL M,"),
        QStringLiteral("       ZEFRA_PCP.PARAMETROS PM"),
        QStringLiteral(" WHERE T.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO"),
        QStringLiteral("   AND I.ID_TABELA_PCP = T.ID_TABELA_PCP"),
        QStringLiteral("   AND P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND M.CODIGO_MATERIAL(+) = P.CODIGO_MATERIAL"),
        QStringLiteral("   AND PM.CODIGO_EMPRESA(+) = LP.CODIGO_EMPRESA"),
        QStringLiteral("   AND T.ID_TABELA_PCP IN (SELECT C.NUMERO FROM ZEFRA.CLAUSULA_IN C WHERE C.CHAVE = 88)"),
    });

    // Gathers the four layout columns of the order's items into one list, where UNION drops
    // repeats, and finds the GRF packages tied to them. DISTINCT keeps a package used by several
    // layouts to one row.
    Q_CarregaGRF.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ DISTINCT G.ID_PACOTE_GRF, G.DESCRICAO"),
        QStringLiteral("  FROM ZEFRA_VEN.LAYOUT_EXP_GRF LG,"),
        QStringLiteral("       ZEFRA_PCP.PACOTE_GRF G,"),
        QStringLiteral(
            "       (SELECT I.ID_LAYOUT_EXP ID_LAYOUT FROM ZEFRA_PCP.ITEM_TABELA_PCP I WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP"),
        QStringLiteral("        UNION"),
        QStringLiteral(
            "        SELECT I.ID_LAYOUT_EXP_SECUNDARIO FROM ZEFRA_PCP.ITEM_TABELA_PCP I WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP"),
        QStringLiteral("        UNION"),
        QStringLiteral(
            "        SELECT I.ID_LAYOUT_EXP_REPROCESSO FROM ZEFRA_PCP.ITEM_TABELA_PCP I WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP"),
        QStringLiteral("        UNION"),
        QStringLiteral(
            "        SELECT I.ID_LAYOUT_ETIQUETA_PALLET FROM ZEFRA_PCP.ITEM_TABELA_PCP I WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP) X"),
        QStringLiteral(" WHERE LG.ID_PACOTE_GRF = G.ID_PACOTE_GRF"),
        QStringLiteral("   AND LG.ID_LAYOUT_EXP = X.ID_LAYOUT"),
    });
    Q_CarregaGRF.paramByName(QStringLiteral("ID_TABELA_PCP")).setDataType(db::ParamType::Float);
}

// Decides whether the box gets a label: the product must allow it and, when the process panel
// shows, the current process must allow it too. Throws when the product code is not registered.
bool TImpressaoEtiqueta::ImprimirEtiqueta(const QString& codigo_produto)
{
    db::Query q;
    q.setSql(QStringList{QStringLiteral("SELECT /*PRG# 4902*/ IMPRIMIR_ETIQUETA_PRODUCAO FROM ZEFRA_VEN.PRODUTO"),
                         QStringLiteral("WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO")});
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigo_produto);
    q.open();
    // A product that says "don't print" is a choice of the plant; one that is not there at all
    // is a fault that would leave a box without its label, unnoticed.
    if (q.isEmpty())
        throw Exception(TextoProdutoNaoEncontrado(codigo_produto));
    if (CampoNumero(q, "IMPRIMIR_ETIQUETA_PRODUCAO") != 1)
        return false;
    // Without the process panel the product's own setting is enough.
    if (!tela_.ProcessoVisivel())
        return true;
    AbreProcesso();
    // A process that is not set up for this line does not hold the label back; one that is must
    // have IMPRIMIR_ETIQUETA at 1.
    return Q_Processo.isEmpty() || CampoNumero(Q_Processo, "IMPRIMIR_ETIQUETA") == 1;
}

// Reopens Q_Processo for the process and line now on the screen. An empty result is normal and is
// left to the callers, ImprimirEtiqueta and Processo.
void TImpressaoEtiqueta::AbreProcesso()
{
    Q_Processo.close();
    Q_Processo.paramByName(QStringLiteral("id_processo")).setAsFloat(tela_.ProcessoAtual());
    Q_Processo.paramByName(QStringLiteral("id_linha_producao"))
        .setAsFloat(CampoNumero(tela_.Linha(), "ID_LINHA_PRODUCAO"));
    Q_Processo.open();
}

// Looks for the layout in order of precedence: the one held in the state when layout_padrao is
// off, then the order item's, then the material's.
double TImpressaoEtiqueta::BuscaLayoutImpressao()
{
    if (!e_.layout_padrao)
        return e_.layout_impressao;
    db::Query& det = tela_.DetalhesProduto();
    // The reprocessing layout needs both the plant parameter and operation "RP"; one without the
    // other gives the normal layout.
    const bool reprocesso
        = CampoNumero(tela_.Parametros(), "INFORMAR_LAYOUT_REPROCESSO") == 1 && e_.Operacao == QLatin1String("RP");
    Q_Layout_Ordem.close();
    Q_Layout_Ordem.paramByName(QStringLiteral("layout_reprocesso"))
        .setAsString(reprocesso ? QStringLiteral("S") : QStringLiteral("N"));
    if (det.active()) {
        Q_Layout_Ordem.paramByName(QStringLiteral("codigo_produto")).setAsString(CampoTexto(det, "CODIGO_PRODUTO"));
        Q_Layout_Ordem.paramByName(QStringLiteral("id_tabela_pcp")).setValue(CampoValor(det, "ID_TABELA_PCP"));
    } else {
        // With no details open the parameters are cleared, so that values from the product before
        // cannot find its row again.
        Q_Layout_Ordem.paramByName(QStringLiteral("codigo_produto")).clear();
        Q_Layout_Ordem.paramByName(QStringLiteral("id_tabela_pcp")).clear();
    }
    Q_Layout_Ordem.open();
    // A row of the order item settles the matter, and the material's layout is not asked for.
    if (!Q_Layout_Ordem.isEmpty())
        return CampoNumero(Q_Layout_Ordem, "ID_LAYOUT_EXP");

    Q_Layout.close();
    Q_Layout.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(CampoTexto(det, "CODIGO_PRODUTO"));
    Q_Layout.open();
    // An inactive layout brings a red warning, but this method does not stop there: the number is
    // still returned below.
    if (TemLinha(Q_Layout) && CampoNumero(Q_Layout, "ATIVO") == 0)
        tela_.AvisoVermelho(TextoLayoutInativo(CampoTexto(Q_Layout, "ID_LAYOUT_EXP")));
    return CampoNumero(Q_Layout, "ID_LAYOUT_EXP");
}

// The order item's second layout, or 0 when there is no row or the layout is not active. Unlike
// the main layout, an inactive one is left out without a warning.
double TImpressaoEtiqueta::buscaLayoutImpressaoSecundario()
{
    db::Query& det = tela_.DetalhesProduto();
    Q_Layout_Secundario.close();
    Q_Layout_Secundario.paramByName(QStringLiteral("codigo_produto")).setAsString(CampoTexto(det, "CODIGO_PRODUTO"));
    Q_Layout_Secundario.paramByName(QStringLiteral("id_tabela_pcp")).setValue(CampoValor(det, "ID_TABELA_PCP"));
    Q_Layout_Secundario.open();
    return TemLinha(Q_Layout_Secundario) && CampoNumero(Q_Layout_Secundario, "ATIVO") == 1
        ? CampoNumero(Q_Layout_Secundario, "ID_LAYOUT_EXP_SECUNDARIO")
        : 0;
}

// Whether this kind of line puts its boxes on shelves: "D" and "E" follow one parameter, "M"
// another, and other lines do not use shelves.
bool TImpressaoEtiqueta::ArmazenaEmPrateleira()
{
    const QString tipo = tela_.TipoLinha();
    db::Query& par = tela_.Parametros();
    if (tipo == QLatin1String("D") || tipo == QLatin1String("E"))
        return CampoNumero(par, "UTILIZA_ESTOCAGEM_PRODUCAO") == 1;
    if (tipo == QLatin1String("M"))
        return CampoNumero(par, "UTILIZA_ESTOCAGEM_MIUDOS") == 1;
    return false;
}

// Finds out whether the product has shelf slots and whether one is free, and leaves the answer in
// controla_prateleira and tipo_prateleira, which PreencheEtiqueta copies to the job.
void TImpressaoEtiqueta::VerificaPrateleira()
{
    // Cleared first, so that each early return below leaves shelf control off. tipo_prateleira
    // then keeps its old value and means nothing while this is false.
    e_.controla_prateleira = false;
    if (!ArmazenaEmPrateleira())
        return;
    // The shelves know the product by SEQUENCIAL_PRODUTO, while the details row is read by its
    // code, hence this lookup.
    const QVariant sequencial
        = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                          QStringLiteral("CODIGO_PRODUTO"), CampoTexto(tela_.DetalhesProduto(), "CODIGO_PRODUTO"));
    Q_VerificaPrateleira.close();
    Q_VerificaPrateleira.paramByName(QStringLiteral("sequencial_produto")).setValue(sequencial);
    Q_VerificaPrateleira.open();
    if (Q_VerificaPrateleira.isEmpty())
        return;
    e_.controla_prateleira = true;
    Q_PrateleiraProduto.close();
    Q_PrateleiraProduto.paramByName(QStringLiteral("sequencial_produto")).setValue(sequencial);
    Q_PrateleiraProduto.open();
    // "P" when at least one slot has no entry lot, "A" when all of the product's slots are taken.
    e_.tipo_prateleira = Q_PrateleiraProduto.isEmpty() ? QStringLiteral("A") : QStringLiteral("P");
}

// Returns the given number or draws a new one. It also opens the numbering parameters of the
// company, which PreencheEtiqueta reads afterwards.
QString TImpressaoEtiqueta::NumeroCaixa(const QString& dado)
{
    db::Query& linha = tela_.Linha();
    // The company of the production line counts; the current company stands in when the line is
    // not open or lacks the column.
    const double empresa = linha.active() && linha.findField(QStringLiteral("CODIGO_EMPRESA"))
        ? CampoNumero(linha, "CODIGO_EMPRESA")
        : GetEmpresaAtual().toDouble();
    db::Query& p = tela_.ParametroNumeroEtiqueta();
    p.close();
    p.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    p.open();
    // Returns after the opening above, not before it: the label still needs IMPRIME_EMPRESA and
    // SIF. A number that was passed in uses up no value of the sequence.
    if (!dado.isEmpty())
        return dado;
    return FormataNumeroCaixa(ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_NUMERO_CAIXA")),
                              CampoTexto(p, "FORMATO_NUMERO_CAIXA"), CampoNumero(p, "IMPRIME_EMPRESA") == 1,
                              e_.vEmpresaEtiqueta);
}

// Fills weights, tares and piece count in one of two ways: for the whole box, or split over single
// pieces when raw material goes back with a label per piece.
void TImpressaoEtiqueta::Pesos(TEtiqueta& e, int qtdEtq)
{
    const int n = tela_.QuantidadePecas();
    db::Query& det = tela_.DetalhesProduto();
    // Needs the product's setting, the lot parameter and more than one piece. With n > 1 the
    // divisions below can never be by zero.
    const bool retorno = det.active() && CampoNumero(det, "RETORNO_MP_ETIQUETA_POR_PECA") == 1
        && CampoNumero(tela_.ParametroLote(), "RETORNO_MATERIA_PRIMA") == 1 && n > 1;
    const auto R = ArredondaMilesimo;
    // Each operand and each difference is rounded, so binary remainders do not pile up. With
    // p_tara 1.2, p_pesoCarretilha 0.3, p_pesoGancheira 0.1, peso_embalagem_agregado 0.05 and
    // taraAgregada 0.02 the steps are 0.9, 0.8, 0.75 and then 0.77.
    const double T
        = R(R(R(R(e_.p_tara) - R(e_.p_pesoCarretilha)) - R(e_.p_pesoGancheira)) - R(e_.peso_embalagem_agregado))
        + R(e_.taraAgregada);
    if (retorno) {
        // Every label of the job carries one piece of the raw material that goes back.
        e.pesoLiquido = R(e_.Peso_Gravar / n);
        // The sum is divided, not the rounded net weight: 10 kg with 0.2 of taraAgregada over 4
        // pieces gives 2.55 gross beside 2.5 net.
        e.pesoBruto = R((e_.Peso_Gravar + e_.taraAgregada) / n);
        e.tara = R(T / n);
        e.taraEmbalagem = R(e_.tara_embalagem / n);
        e.taraCaixa = R(e_.peso_embalagem_externa / n);
        e.qtdPC = 1;
        // The undivided weight goes along on each label, since the fields above hold the share of
        // one piece: for 10 kg over 4 pieces this stays 10 while pesoLiquido is 2.5.
        e.pesoRetornoMateriaPrima = e_.Peso_Gravar;
        e.etiquetaRetornoMateriaPrima = true;
        e.qtdeEtiquetaRetorno = qtdEtq;
    } else {
        e.pesoLiquido = e_.Peso_Gravar;
        e.pesoBruto = e_.Peso_Gravar + e_.taraAgregada;
        e.tara = T;
        e.taraEmbalagem = e_.tara_embalagem;
        e.taraCaixa = e_.peso_embalagem_externa;
        // The count comes from p_quantidade here, not from the n read off the screen.
        e.qtdPC = int(e_.p_quantidade);
    }
}

// Chooses species and type of movement. Reprocessing is tested before reclassification and wins if
// both are set; a normal box takes the species held in the state.
void TImpressaoEtiqueta::Movimento(TEtiqueta& e)
{
    // The default species are written into the shared state, so they remain for later labels as
    // well.
    if (e_.v_especieReprocessamento.isEmpty())
        e_.v_especieReprocessamento = QStringLiteral("REP");
    if (e_.v_especieReclassificacao.isEmpty())
        e_.v_especieReclassificacao = QStringLiteral("RCL");
    db::Query& par = tela_.Parametros();
    // The general type is set first and stays in force when the parameter of the special movement
    // is null.
    e.tipoMovimento = e_.tipo_movimento;
    if (e_.reprocessa || e_.operacao_lote == QLatin1String("RP")) {
        e.especieMovimento = e_.v_especieReprocessamento;
        if (!CampoValor(par, "REPROCESSAMENTO").isNull())
            e.tipoMovimento = CampoNumero(par, "REPROCESSAMENTO");
    } else if (e_.reclassifica || e_.operacao_lote == QLatin1String("RC")) {
        e.especieMovimento = e_.v_especieReclassificacao;
        if (!CampoValor(par, "RECLASSIFICACAO").isNull())
            e.tipoMovimento = CampoNumero(par, "RECLASSIFICACAO");
    } else {
        e.especieMovimento = e_.v_especieMovimento;
    }
}

// Works out the dates. The expiry date comes, in this order, from the print date plus days for
// origin "T", from the row's own date, from the row's days, or from the product register.
void TImpressaoEtiqueta::Datas(TEtiqueta& e)
{
    db::Query& det = tela_.DetalhesProduto();
    const bool tendal = e_.Origem == QLatin1String("T");
    const double dias = CampoNumero(det, "DIAS_VALIDADE");
    if (tendal) {
        // For origin "T" the days count even when they are 0, which makes the expiry the print
        // date itself; a DATA_VALIDADE in the row is passed over.
        e.dataValidade = Dia(e_.p_data, dias);
    } else if (const QVariant v = CampoValor(det, "DATA_VALIDADE"); !v.isNull()) {
        e.dataValidade = DataHora(v);
    } else if (dias > 0) {
        // Days are added to p_data: printed on the 10th with 5 days gives the 15th at 00:00.
        e.dataValidade = Dia(e_.p_data, dias);
    } else {
        // Reached when the row has neither a date nor positive days. A product without a usable
        // value converts to 0, and the expiry falls on the print date.
        const QVariant produto = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.PRODUTO"), QStringLiteral("DIAS_VALIDADE"),
                                                 QStringLiteral("CODIGO_PRODUTO"), CampoTexto(det, "CODIGO_PRODUTO"));
        e.dataValidade = Dia(e_.p_data, produto.toDouble());
    }
    const QVariant abate = CampoValor(det, "DATA_ABATE");
    // An empty QVariant, not a default date, stands for an unknown slaughter date.
    e.dataAbate = abate.isNull() ? QVariant() : QVariant(DataHora(abate));
    const double congelamento = CampoNumero(det, "DIAS_CONGELAMENTO");
    // Needs a positive number of days and an origin other than "T"; otherwise the field stays
    // without a value.
    e.dataCongelamento = !tendal && congelamento > 0 ? QVariant(Dia(e_.p_data, congelamento)) : QVariant();
    e.sexo = tendal ? QVariant() : QVariant(CampoTexto(det, "SEXO"));
}

// Adds the process to the job; PreencheEtiqueta calls it while the process panel shows.
void TImpressaoEtiqueta::Processo(TEtiqueta& e)
{
    AbreProcesso();
    e.agruparProcesso = CampoTexto(Q_Processo, "AGRUPAR");
    e.idProcesso = CampoNumero(Q_Processo, "ID_PROCESSO");
    // The count includes the process itself, so 1 means it is alone in its group and 2 or more
    // that it has a partner.
    e.utilizaProcessoProducao = CampoNumero(Q_Processo, "POSSUI_PROCESSO_IRMAO") > 1;
    tela_.LimpaEtiquetaPedido();
}

// Links the box to the reception its order came from, on lines that demand one. Without such a
// line or reception the origin fields stay unset.
void TImpressaoEtiqueta::Origem(TEtiqueta& e)
{
    if (CampoNumero(tela_.Linha(), "OBRIGA_ORDEM_RECEBIMENTO_OP") != 1)
        return;
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ P.ID_RECEPCAO_PRODUTO, P.ID_RECEPCAO_ITEM_RASTREADO"),
        QStringLiteral("  FROM ZEFRA_PCP.ORDEM_PRODUCAO P"),
        QStringLiteral(" WHERE P.ID_TABELA_PCP = :ID_TABELA_PCP"),
        QStringLiteral("   AND P.ID_RECEPCAO_PRODUTO IS NOT NULL"),
    });
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setDataType(db::ParamType::Float);
    // Reads the order number from the job itself, so this method must run after idTabelaPcp has
    // been filled in.
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(e.idTabelaPcp);
    q.open();
    if (q.isEmpty())
        return;
    e.idRecepcaoOrigem = CampoValor(q, "ID_RECEPCAO_PRODUTO");
    // A zero here means no tracked item, and then the job carries the reception alone.
    if (CampoNumero(q, "ID_RECEPCAO_ITEM_RASTREADO") != 0)
        e.idRastreioOrigem = CampoValor(q, "ID_RECEPCAO_ITEM_RASTREADO");
}

// Gathers the whole job without sending it. It is not a pure read: it may draw a box number,
// reopens queries, updates the shared state and can clear the piece count on the screen. Throws
// when the product is not registered.
TEtiqueta TImpressaoEtiqueta::PreencheEtiqueta(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao)
{
    TEtiqueta e;
    db::Query& det = tela_.DetalhesProduto();
    db::Query& linha = tela_.Linha();
    const bool palletOrdem = CampoNumero(tela_.OrdemProducao(), "IMPRIME_ETIQUETA_PALLET") == 1;

    // 2.
    if (e_.utiliza_rendimento.isNull() || !e_.utiliza_rendimento.isValid()) {
        const QVariant r = LeConfiguracaoGeral(QStringLiteral("utiliza_rendimento"));
        // The setting is looked up once and kept in the state; a missing one is kept as 0, so it
        // is not looked up for each box.
        e_.utiliza_rendimento = r.isNull() ? QVariant(0) : r;
    }
    e.utilizaRendimento = e_.utiliza_rendimento.toDouble() == 1;
    // A taken pre-label has an ID above zero; its data then go with the job and mark it as
    // automatic production.
    if (e_.vPreEtiquetasID > 0) {
        e.geraProducaoAutomatica = true;
        e.PreEtiquetaID = e_.vPreEtiquetasID;
        e.PreEtiquetaQtdePecas = e_.vPreEtiquetasQtdePecas;
        e.PreEtiquetasLeitura = e_.vPreEtiquetasEtiqueta;
    }
    e.validaTesteira = !somenteImpressao;
    // The box's own product: after a portioned code the field still holds the code read.
    e.imprimeTesteira = ImprimirEtiqueta(ProdutoDaEtiqueta());
    e.pesoPadraoReal = e_.vPesoPadraoReal;
    e.qtdEtiquetas = qtdEtq;

    // 3, 4.
    Pesos(e, qtdEtq);
    // Must run before step 7, which reads the numbering parameters that this call opens. With an
    // empty numeroCaixa it draws the next value of the sequence.
    e.numeroCaixa = NumeroCaixa(numeroCaixa);

    // 5.
    tela_.DefineDataImpressao();
    // Read after DefineDataImpressao, as are the uses of p_data here and in Datas, so that one job
    // does not mix dates from before and after that step.
    e.dataProducao = DataHora(e_.data_producao);
    e.dataImpressa = Dia(e_.p_data);
    e.sqlFixaImpressao.clear();

    // 6.
    if (!somenteImpressao) {
        // Both are needed: the line still stores on shelves, and VerificaPrateleira found slots
        // for the product.
        e.atualizaPrateleira = ArmazenaEmPrateleira() && e_.controla_prateleira;
        e.tipoPrateleira = e_.tipo_prateleira;
    }

    // 7.
    db::Query& numeracao = tela_.ParametroNumeroEtiqueta();
    e.imprimeCodigoFabricaCodBar = CampoNumero(numeracao, "IMPRIME_EMPRESA") == 1;
    e.codigoFabricaCodBar = CampoTexto(linha, "CODIGO_FABRICA");
    e.codigoSif = CampoTexto(numeracao, "SIF");
    e.OrdemProducaoGenerica = e_.generica == 0;
    e.origemProcessoLinha = tela_.TipoLinha();
    e.operacaoProcessoTela = e_.Operacao;
    e.numeroLote = tela_.NumeroLote();
    e.validaPeso = true;
    e.validaTara = true;
    e.qtdPcMinima = int(CampoNumero(det, "QTD_MINIMA_PECAS"));
    e.qtdPcMaxima = int(CampoNumero(det, "QTD_MAXIMA_PECAS"));
    e.unidadeMedidaProduto = CampoTexto(det, "TIPO_UNIDADE_MEDIDA");
    // An idioma of 0 means that none was chosen, and the default language is used.
    e.idIdioma = e_.idioma != 0 ? e_.idioma : e_.idioma_padrao;
    e.idLayoutImpressao = BuscaLayoutImpressao();
    e.idLayoutImpressaoSecundaria = buscaLayoutImpressaoSecundario();
    e.portaImpressora = tela_.PortaImpressora().trimmed();
    tela_.AbreParametroLote(CampoNumero(linha, "CODIGO_EMPRESA"), e.numeroLote);
    // Read right after AbreParametroLote has opened the parameters of this company and lot. The
    // state is updated too, so the screen and the job agree.
    e_.validaPesoMinimoMaximo = CampoNumero(tela_.ParametroLote(), "VALIDA_PESO") == 1;
    e.validaPesoMinimoMaximo = e_.validaPesoMinimoMaximo;
    e.validaQtdMinima = e_.valida_qtde_peca == 1;
    e.validaQtdMaxima = e_.valida_qtde_peca == 1;
    e.pesoMinimo = e_.peso_minimo;
    e.pesoMaximo = e_.peso_maximo;
    e.idParametroLote = e_.parametro_lote;
    e.tipoEmbalagem = 1;
    e.idLinhaProducao = CampoNumero(linha, "ID_LINHA_PRODUCAO");
    e.geraLoteEntrada = true;
    // Operation "PR" always counts as 1; other operations pass on the number held in the state.
    e.producao = e_.Operacao == QLatin1String("PR") ? 1 : int(e_.producao);
    e.reimpressao = 0;
    e.reprocessamento = int(e_.reprocessa);
    e.reclassificacao = int(e_.reclassifica);
    // The earlier lot makes sense for a reprocessed box alone; otherwise the field is left without
    // a value.
    e.idLoteAnteriorRep = e_.reprocessa ? QVariant(e_.id_lote_anterior) : QVariant();
    // Only the columns the details row has: a missing one leaves the field unassigned.
    auto colunaDetalhe = [&det](const char* nome) {
        return det.active() && det.findField(QLatin1String(nome)) ? CampoValor(det, nome) : QVariant();
    };
    e.idOrdemVenda = colunaDetalhe("ID_ORDEM_VENDA");
    e.sequencialPedido = colunaDetalhe("SEQUENCIAL_PEDIDO");
    e.idTabelaPcp = colunaDetalhe("ID_TABELA_PCP");
    e.idItemTabelaPcp = colunaDetalhe("ID_ITEM_TABELA_PCP");
    e.idLocalProducao = tela_.LocalProducao();
    e.sequencialProduto = CampoNumero(det, "SEQUENCIAL_PRODUTO");
    e.codigoProduto = CampoTexto(det, "CODIGO_PRODUTO");
    e.validaPcPrdRastreabilidade = e_.utilizaControlePC;
    e.nomeTerminal = e_.nomeTerminal;
    e.idRecipienteIndustrial = tela_.IdRecipienteIndustrial();
    e.pesoRecipiente = tela_.PesoRecipienteIndustrial();
    e.taraTotalVara = e_.vTaraTotalVara;
    e.qtdeVara = tela_.QuantidadeVaras();
    // Needs both the order's wish for pallet labels and a pallet already numbered; otherwise
    // idPallet is not touched.
    if (palletOrdem && e_.nId_Pallet > 0)
        e.idPallet = e_.nId_Pallet;

    // 8, 9.
    Movimento(e);
    // Follows DefineDataImpressao, since nearly every date in it is counted from p_data.
    Datas(e);

    // 10.
    if (CampoNumero(det, "LOTE_ABATE_ETIQUETA") == 1 && tela_.LoteAbateVisivel()) {
        e.atualizaLoteAbate = 1;
        e.listaLoteAbate = tela_.LotesAbate();
        // Clearing the count is possible now because Pesos has already read it; done earlier, the
        // split into pieces would see zero.
        tela_.ZeraQuantidadePecas();
    }
    // The internal labels confirmed for this box go with its job.
    for (const TEtiquetaInterna& lida : e_.etiquetaInterna)
        e.idsEtiquetasInternas << lida.ID;

    // 11, 12.
    if (tela_.ProcessoVisivel())
        Processo(e);
    // Runs whether or not the process panel shows, and after idTabelaPcp is set, which it searches
    // by.
    Origem(e);

    // Tells the screen which of its parts this job will need; the object made from them travels
    // with the job in e.tela.
    TTelaImpressaoEtiqueta::PartesTrabalho partes;
    partes.multiplas = e_.replicar == 1;
    partes.rastreabilidade = e_.utilizaControlePC;
    partes.pallet = palletOrdem;
    partes.saldo = tela_.ProcessoVisivel();
    e.tela = tela_.TelaTrabalho(partes);
    return e;
}

// Creates the label job and readies the screen for the next box. Returns the box number, or an
// empty string when no product is entered and nothing was done. An exception while the job is
// gathered leaves the reset steps undone.
QString TImpressaoEtiqueta::ImprimeEtiqueta(int qtdEtq, const QString& numeroCaixa, bool somenteImpressao)
{
    // 1.
    if (tela_.TextoProduto().trimmed().isEmpty())
        return QString();
    const TEtiqueta e = PreencheEtiqueta(qtdEtq, numeroCaixa, somenteImpressao);

    // 13, 14.
    if (e_.vPreEtiquetasID > 0)
        tela_.ProdutoEditavel();
    // From here on the job has been handed over, so what follows must clear up for the next box
    // and not change this one.
    e_.v_gera_etiqueta = CriarEtq(e);

    // 15.
    e_.vProdutoExigeLeituraEtiqueta = CampoNumero(tela_.DetalhesProduto(), "EXIGE_ETIQUETA_INTERNA") == 1;
    if (e_.vProdutoExigeLeituraEtiqueta) {
        // The list is emptied after PreencheEtiqueta has copied its IDs into the job; done before,
        // the box would lose its internal labels.
        e_.etiquetaInterna.clear();
        e_.codigoProtudoEtiquetaInterna.clear();
        e_.codigoProtudoEtiquetaInternaOLD.clear();
        // The next box is read afresh.
        tela_.DescartaEtiquetasLidas();
    }

    // 16. The box shows at once; the summary reloads from the database below.
    try {
        // The job is already created at this point, so a failure here is logged and does not keep
        // the steps below from running.
        tela_.BuscaResumoProducao(CampoNumero(tela_.OrdemProducao(), "ID_TABELA_PCP"));
        tela_.InsereResumo(e.numeroCaixa, e.pesoLiquido);
    } catch (const std::exception& erro) {
        qCWarning(lcImpressao) << "summary not refreshed after a label:" << erro.what();
    }

    // 17.
    e_.segunda_via = false;
    // Forgets a number or second copy asked for this box, so that it does not carry over to the
    // next.
    e_.numero_caixa.clear();
    tela_.DesligaConfirmacao();
    if (e_.replicar == 1) {
        const QString caixa = QLatin1Char('\'') + e.numeroCaixa + QLatin1Char('\'');
        // Collects the quoted numbers of a multiple job for an SQL list: box 101 gives '101', and
        // box 102 after it gives '101' , '102'.
        e_.clausula_in = e_.clausula_in.isEmpty() ? caixa : e_.clausula_in + QStringLiteral(" , ") + caixa;
    }

    // 18.
    if (tela_.Exibindo()) {
        // Focus and reprocessing concern a visible screen; a job run without one skips both.
        if (e_.reprocessa)
            tela_.Reprocessa();
        else
            tela_.FocaProduto();
    }

    // 19.
    tela_.BuscaResumoProducao(CampoNumero(tela_.OrdemProducao(), "ID_TABELA_PCP"));
    tela_.AtualizaRastreabilidadeDataImpressao();
    tela_.LargaPreEtiqueta();
    // The pre-label is let go last, in the screen and in the state, because the steps above still
    // look at vPreEtiquetasID.
    e_.LargaPreEtiqueta();
    return e.numeroCaixa;
}

// Opens the layouts of an order and the GRF packages tied to them. True means that there is at
// least one package; false also covers an order without items.
bool TImpressaoEtiqueta::AbreGRF(double idTabelaPcp)
{
    Q_GRF.close();
    // Before opening: the current order is the one list entry of key 88.
    ApagaClausulaIn(ChaveOrdemGrf);
    // ChaveOrdemGrf has to match the key written in the SQL of Q_GRF, or the query finds no order.
    // The old entry is removed first, so that orders do not add up.
    GravaClausulaIn(ChaveOrdemGrf, idTabelaPcp);
    Q_GRF.open();
    if (Q_GRF.isEmpty())
        return false;
    Q_CarregaGRF.close();
    // The order number is taken from the row found. Q_GRF stays open at the end, as
    // GravaLayoutsGRF goes through its rows.
    Q_CarregaGRF.paramByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(CampoNumero(Q_GRF, "ID_TABELA_PCP"));
    Q_CarregaGRF.open();
    return !Q_CarregaGRF.isEmpty();
}

// Writes the layouts of the rows in Q_GRF to the list under ChaveLayoutsGrf. It relies on an
// earlier AbreGRF for those rows.
void TImpressaoEtiqueta::GravaLayoutsGRF()
{
    // Emptied even when Q_GRF is closed, so that layouts of an earlier order do not remain in the
    // list.
    ApagaClausulaIn(ChaveLayoutsGrf);
    if (!Q_GRF.active())
        return;
    static const char* const kLayouts[] = {"ID_LAYOUT_EXP", "ID_LAYOUT_EXP_SECUNDARIO", "ID_LAYOUT_EXP_REPROCESSO",
                                           "ID_LAYOUT_ETIQUETA_PALLET", "LAYOUT_PALLET_HOMOGENEO"};
    // Five columns per row: an order with 3 items makes 15 entries, without sorting out repeats.
    for (Q_GRF.first(); !Q_GRF.eof(); Q_GRF.next())
        for (const char* coluna : kLayouts)
            GravaClausulaIn(ChaveLayoutsGrf, CampoNumero(Q_GRF, coluna));
    // Puts the cursor back on the first row, because the loop leaves it past the end and
    // CampoNumero reads the current row.
    Q_GRF.first();
}
