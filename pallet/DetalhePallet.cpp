/*
 * Answers two read-only requests about one pallet: its boxes with a printable detail report, and
 * its boxes narrowed to one product. TPalletDetalhe and TPalletItem each own a query whose text
 * comes from SqlDetalhePallet; an opening method closes it, sets the parameters, reopens it and
 * hands the rows to the screen interface. The report is built afterwards from the rows that are
 * open at that moment, so Abre has to run before Imprime for anything to print. Both report
 * designs share one column list and one base layout and differ in their captions, groups and
 * totals.
 */
#include "pallet/DetalhePallet.h"

#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"

#include <cmath>

namespace SqlDetalhePallet {

// The lot and the customer are outer joined, so a box without a lot, or a pallet without a
// customer, is still listed with those columns empty. The product is an inner join. The pallet
// counts as 'Misto' when it carries no product of its own. The order by produto keeps the boxes of
// one product together for the report groups on PRODUTO.
QStringList LoteEntrada()
{
    return {
        QStringLiteral("SELECT * /*PRG #*/"),
        QStringLiteral("  FROM (SELECT l.id_pallet, l.data_producao,"),
        QStringLiteral(
            "               substr(TO_CHAR(pr.codigo_produto, '00000000') || ' - ' || pr.descricao, 1, 100) produto,"),
        QStringLiteral(
            "               substr(TO_CHAR(c.codigo_cliente, '00000000') || ' - ' || c.razao_social, 1, 100) cliente,"),
        QStringLiteral("               l.peso, lo.numero_lote, l.data_validade, l.quantidade, l.tara_total,"),
        QStringLiteral("               l.tara_embalagem peso_embalagem, l.tara_caixa,"),
        QStringLiteral("               (l.peso + l.tara_total) peso_bruto, l.peso peso_liquido, l.numero_caixa,"),
        QStringLiteral("               (select count(*) from zefra_pcp.lote_entrada x"),
        QStringLiteral("                 where x.id_pallet = pa.id_pallet) quantidade_caixas,"),
        QStringLiteral("               decode(pa.sequencial_produto, null, 'Misto', 'Produto') tipo_pallet"),
        QStringLiteral("          FROM zefra_pcp.lote_entrada l, zefra_pcp.pallet pa, zefra_ven.produto pr,"),
        QStringLiteral("               zefra_pcp.parametro_lote lo, zefra_fin.cliente c"),
        QStringLiteral("         WHERE l.id_pallet = pa.id_pallet"),
        QStringLiteral("           AND pr.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("           AND lo.id_parametro_lote(+) = l.id_parametro_lote"),
        QStringLiteral("           AND c.codigo_cliente(+) = pa.codigo_cliente"),
        QStringLiteral("           AND pa.id_pallet = :id_pallet)"),
        QStringLiteral(" ORDER BY produto"),
    };
}

// The inner select computes the totals as columns, so they repeat on each box row and the outer
// select can derive the average from them. DECODE gives 0 where the count is 0 in place of a
// division by zero. The product parameter appears several times under one name: 0 makes its OR
// true for each product, while 25 keeps only the rows of product 25.
QStringList PalletItem()
{
    return {
        QStringLiteral("SELECT /*PRG# 6312*/ T.*,"),
        QStringLiteral("       DECODE(T.QUANTIDADE_TOTAL, 0, 0, T.PESO_TOTAL / T.QUANTIDADE_TOTAL) PESO_MEDIO"),
        QStringLiteral("  FROM (SELECT P.ID_PALLET, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, LE.ID_LOTE_ENTRADA,"),
        QStringLiteral(
            "               LE.NUMERO_CAIXA, LE.PESO, LE.QUANTIDADE, LE.DATA_PRODUCAO, LE.CODIGO_ALMOXARIFADO,"),
        QStringLiteral("               PR.CODIGO_PRODUTO, PR.DESCRICAO,"),
        QStringLiteral("               (SELECT NVL(SUM(NVL(L2.PESO, 0)), 0)"),
        QStringLiteral("                  FROM ZEFRA_PCP.LOTE_ENTRADA L2, ZEFRA_VEN.PRODUTO P2"),
        QStringLiteral("                 WHERE L2.ID_PALLET = P.ID_PALLET"),
        QStringLiteral("                   AND P2.SEQUENCIAL_PRODUTO = L2.SEQUENCIAL_PRODUTO"),
        QStringLiteral(
            "                   AND (P2.CODIGO_PRODUTO = :codigo_produto OR :codigo_produto = 0)) PESO_TOTAL,"),
        QStringLiteral("               (SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA L3"),
        QStringLiteral("                 WHERE L3.ID_PALLET = P.ID_PALLET) QUANTIDADE_TOTAL"),
        QStringLiteral(
            "          FROM ZEFRA_PCP.PALLET P, ZEFRA_PCP.LOTE_ENTRADA LE, ZEFRA_VEN.PRODUTO PR, ZEFRA_FIN.CLIENTE C"),
        QStringLiteral("         WHERE P.ID_PALLET = :ID_PALLET"),
        QStringLiteral("           AND LE.ID_PALLET = P.ID_PALLET"),
        QStringLiteral("           AND PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO"),
        QStringLiteral("           AND C.CODIGO_CLIENTE(+) = P.CODIGO_CLIENTE"),
        QStringLiteral("           AND (PR.CODIGO_PRODUTO = :codigo_produto OR :codigo_produto = 0)) T"),
        QStringLiteral(" ORDER BY T.CODIGO_PRODUTO, T.NUMERO_CAIXA"),
    };
}

// The quoted aliases keep their case and accents as column names; unquoted, Oracle would fold them
// to upper case.
QString PesquisaProduto()
{
    return QStringLiteral("Select codigo_produto \"Código\", descricao \"Descrição\" From ZEFRA_VEN.PRODUTO ");
}

} // namespace SqlDetalhePallet

namespace {

using ui::TElementoBanda;
using Tipo = TElementoBanda::Tipo;

// Weights show grouped thousands and always three decimals; the part after the semicolon is the
// pattern for negative values, so -0.5 prints as -0.500.
const QString kFormatoPeso = QStringLiteral("#,0.000;-#,0.000");

// One report column in millimetres. The texts are plain pointers, so whatever is passed in must
// outlive the column list; the callers here pass literals.
struct Coluna {
    const char* titulo;
    // Serves both as the query's field name and as the base of the element names, so it has to
    // match a column of LoteEntrada.
    const char* campo;
    double largura;
    // A weight column gets three decimals, right alignment and a sum. QUANTIDADE is summed and
    // right aligned too, but without the weight format, which is why it is tested by name beside
    // this flag.
    bool peso;
};

// The box columns of both designs (the quantity's title is the design's), each as wide as its
// title and the widest value a box takes, side by side across the page's 190 mm.
std::vector<Coluna> colunas(const char* tituloQuantidade)
{
    // The widths add up to 188 mm, inside the 190 mm of the ruled lines. Widening a column by more
    // than 2 mm pushes the last one past the line, since positions are running sums of these
    // widths.
    return {
        {"Produção", "DATA_PRODUCAO", 17, false},       {"Número Série", "NUMERO_CAIXA", 22, false},
        {tituloQuantidade, "QUANTIDADE", 25, false},    {"Lote", "NUMERO_LOTE", 18, false},
        {"Tara Embalagem", "PESO_EMBALAGEM", 25, true}, {"Tara Caixa", "TARA_CAIXA", 19, true},
        {"Tara Total", "TARA_TOTAL", 19, true},         {"Peso Bruto", "PESO_BRUTO", 21, true},
        {"Peso Líquido", "PESO_LIQUIDO", 22, true},
    };
}

// A band's line of the six sums under their columns, after a caption.
void linhaDeSomas(ui::TBanda& banda, const std::vector<Coluna>& cols, const QString& nome, const QString& legenda)
{
    // The caller's nome prefixes the element names, giving for instance totalGeral_QUANTIDADE, so
    // the group footer and the summary of one report keep distinct names.
    banda.altura = 7;
    banda.Adiciona(Tipo::Linha, nome + QStringLiteral("Linha"), 0, 0.5, 190, 0);
    // The caption takes the columns before the first sum.
    double larguraLegenda = 0;
    // Stops at the first summed column: 17 for the date plus 22 for the box number leaves the
    // caption 39 mm, and the QUANTIDADE sum starts exactly there.
    for (const Coluna& c : cols) {
        if (QLatin1String(c.campo) == QLatin1String("QUANTIDADE") || c.peso)
            break;
        larguraLegenda += c.largura;
    }
    TElementoBanda& l = banda.Adiciona(Tipo::Texto, nome, 0, 1, larguraLegenda, 5);
    l.texto = legenda;
    l.negrito = true;
    double x = 0;
    for (const Coluna& c : cols) {
        const QString campo = QLatin1String(c.campo);
        if (campo == QLatin1String("QUANTIDADE") || c.peso) {
            TElementoBanda& s = banda.Adiciona(Tipo::Soma, nome + QLatin1Char('_') + campo, x, 1, c.largura, 5);
            s.campo = campo;
            s.formato = c.peso ? kFormatoPeso : QString();
            s.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
            s.negrito = true;
        }
        // The position also advances over columns without a sum. The lot's 18 mm are skipped this
        // way, which puts the PESO_EMBALAGEM sum at 82 mm, under its own column.
        x += c.largura;
    }
}

// Header (logo, title, pallet fields, column titles), detail line and page footer shared by
// both designs.
ui::TRelatorio desenhoBase(const db::Query& caixas, const std::vector<Coluna>& cols, bool comProduto,
                           const std::function<std::unique_ptr<QImage>()>& logotipo)
{
    ui::TRelatorio r;
    r.nome = S("Detalhes do Pallet");
    r.SetDados(caixas);

    ui::TBanda& h = r.cabecalho;
    h.altura = 42;
    h.Adiciona(Tipo::Imagem, QStringLiteral("ppImage1"), 0, 0, 40, 18);
    TElementoBanda& titulo = h.Adiciona(Tipo::Texto, QStringLiteral("titulo"), 45, 2, 100, 8);
    titulo.texto = S("Detalhes do Pallet");
    titulo.tamanhoFonte = 14;
    titulo.negrito = true;
    // Adds a bold caption and, right after it, the field's value. A null field adds the caption
    // alone, which is how the mixed design prints its fixed text without naming a product.
    auto campo = [&](const char* nome, const char* legenda, double larguraLegenda, const char* field, double x,
                     double y, double largura) {
        TElementoBanda& l
            = h.Adiciona(Tipo::Texto, QLatin1String(nome) + QStringLiteral("Legenda"), x, y, larguraLegenda, 5);
        l.texto = S(legenda);
        l.negrito = true;
        if (field) {
            TElementoBanda& v = h.Adiciona(Tipo::Campo, QLatin1String(nome), x + larguraLegenda, y, largura, 5);
            v.campo = QLatin1String(field);
        }
    };
    campo("pallet", "Pallet:", 30, "ID_PALLET", 0, 20, 40);
    campo("quantidadeCaixas", "Quantidade Caixas:", 38, "QUANTIDADE_CAIXAS", 100, 20, 30);
    if (comProduto)
        campo("produto", "Produto:", 30, "PRODUTO", 0, 25, 160);
    else
        campo("produto", "Produto: Misto", 40, nullptr, 0, 25, 0);
    campo("cliente", "Cliente:", 30, "CLIENTE", 0, 30, 160);
    h.Adiciona(Tipo::Linha, QStringLiteral("linhaTitulos"), 0, 35.5, 190, 0);
    // Titles and detail cells walk the same list with the same running position, so a changed
    // width or order moves both together. The titles end at 41 mm, within the header's 42.
    double x = 0;
    for (const Coluna& c : cols) {
        TElementoBanda& t
            = h.Adiciona(Tipo::Texto, QStringLiteral("titulo_") + QLatin1String(c.campo), x, 36, c.largura, 5);
        t.texto = S(c.titulo);
        t.negrito = true;
        t.tamanhoFonte = 7;
        if (c.peso || QLatin1String(c.campo) == QLatin1String("QUANTIDADE"))
            t.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        x += c.largura;
    }

    r.detalhe.altura = 4.5;
    x = 0;
    for (const Coluna& c : cols) {
        TElementoBanda& d = r.detalhe.Adiciona(Tipo::Campo, QLatin1String(c.campo), x, 0, c.largura, 4.5);
        d.campo = QLatin1String(c.campo);
        d.tamanhoFonte = 7;
        // The detail cells repeat the alignment choice made for the titles, so figures stand under
        // their captions; the date gets its own format and the remaining columns print as they
        // come.
        if (c.peso) {
            d.formato = kFormatoPeso;
            d.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        } else if (d.campo == QLatin1String("QUANTIDADE")) {
            d.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        } else if (d.campo == QLatin1String("DATA_PRODUCAO")) {
            d.formato = QStringLiteral("dd/MM/yyyy");
        }
        x += c.largura;
    }

    RodapeEmissaoPagina(r.rodapePagina);
    LogotipoNoCabecalho(r, QStringLiteral("ppImage1"), logotipo);
    return r;
}

} // namespace

// The positions assume the same 190 mm page width: the date block fills the first 58 mm and the
// page number ends at 190.
void RodapeEmissaoPagina(ui::TBanda& f)
{
    f.altura = 8;
    f.Adiciona(Tipo::Linha, QStringLiteral("linhaRodape"), 0, 1, 190, 0);
    f.Adiciona(Tipo::Texto, QStringLiteral("emissaoLegenda"), 0, 2, 18, 5).texto = S("Emissão:");
    f.Adiciona(Tipo::DataImpressao, QStringLiteral("emissao"), 18, 2, 40, 5).formato
        = QStringLiteral("dd/MM/yyyy hh:mm");
    f.Adiciona(Tipo::Texto, QStringLiteral("paginaLegenda"), 165, 2, 12, 5).texto = S("Pag.:");
    f.Adiciona(Tipo::NumeroPagina, QStringLiteral("pagina"), 177, 2, 13, 5).alinhamento
        = Qt::AlignRight | Qt::AlignVCenter;
}

void LogotipoNoCabecalho(ui::TRelatorio& r, const QString& elemento,
                         const std::function<std::unique_ptr<QImage>()>& logotipo)
{
    // The logo is read once per report, when the header first prints with its image shown.
    auto carregado = std::make_shared<bool>(false);
    // The handler takes the report as an argument and captures no reference to r, because the
    // designs return their report by value and a captured reference would dangle. The shared flag
    // keeps copies of the handler in agreement about whether the logo was loaded.
    r.AntesCabecalho = [carregado, logotipo, elemento](ui::TRelatorio& rel) {
        TElementoBanda* imagem = rel.cabecalho.Elemento(elemento);
        // A hidden or absent image returns before the flag is set, so a later header that does
        // show it can still load the logo.
        if (*carregado || !imagem || !imagem->visivel)
            return;
        *carregado = true;
        // The flag is already set here, so a failed load is not tried again on the following
        // pages.
        try {
            // An empty loader and a loader that returns null both leave the image as it was.
            if (const std::unique_ptr<QImage> logo = logotipo ? logotipo() : nullptr)
                imagem->imagem = *logo;
        } catch (...) {
            // The logo is decoration: the report prints without it.
        }
    };
}

// The logo loader starts as the company's and is a public member; each design copies it when it is
// built, so replacing it affects only reports built later.
TPalletDetalhe::TPalletDetalhe(TTelaPalletDetalhe& tela)
    : CarregaLogotipo(GetLogotipoEmpresa)
    , tela_(tela)
{
    Q_LoteEntrada.setSql(SqlDetalhePallet::LoteEntrada());
    Q_LoteEntrada.paramByName(QStringLiteral("id_pallet")).setDataType(db::ParamType::Float);
}

void TPalletDetalhe::Abre(double idPallet, const QString& tipoPallet)
{
    // The query is closed before its parameter changes, so the rows shown are those of the new
    // pallet.
    Q_LoteEntrada.close();
    Q_LoteEntrada.paramByName(QStringLiteral("id_pallet")).setAsFloat(idPallet);
    Q_LoteEntrada.open();
    tela_.MostraCaixas(Q_LoteEntrada);
    tela_.MostraColunaProduto(tipoPallet == QLatin1String("M"));
}

void TPalletDetalhe::Imprime(int linhaAtual)
{
    // The tests run in order: a closed query or a row that cannot be reached ends the chain before
    // the field is read, and the mixed design is taken. A row that is reached becomes the query's
    // current row.
    const bool umProduto = Q_LoteEntrada.active() && Q_LoteEntrada.moveTo(linhaAtual)
        && Q_LoteEntrada.fieldByName(QStringLiteral("TIPO_PALLET")).asString() == QLatin1String("Produto");
    ui::TRelatorio relatorio = umProduto ? ppReport1() : ppReport2();
    // The report is local to this method, so the screen must be finished with it when Visualiza
    // returns.
    tela_.Visualiza(relatorio);
}

// With one product there is one group, so the group's footer already holds the total of the pallet
// and no summary band is filled.
ui::TRelatorio TPalletDetalhe::ppReport1()
{
    const std::vector<Coluna> cols = colunas("Quantidade");
    ui::TRelatorio r = desenhoBase(Q_LoteEntrada, cols, true, CarregaLogotipo);
    ui::TGrupoRelatorio grupo;
    grupo.campo = QStringLiteral("PRODUTO");
    linhaDeSomas(grupo.rodape, cols, QStringLiteral("totalGeral"), S("Total Geral"));
    r.grupos.push_back(std::move(grupo));
    return r;
}

// Each product gets a heading and a subtotal, and the summary band adds the total over all groups.
// The heading's elements are filled before the group is moved into the report, since their
// references point into the local group.
ui::TRelatorio TPalletDetalhe::ppReport2()
{
    const std::vector<Coluna> cols = colunas("Quantidade Emb");
    ui::TRelatorio r = desenhoBase(Q_LoteEntrada, cols, false, CarregaLogotipo);
    ui::TGrupoRelatorio grupo;
    grupo.campo = QStringLiteral("PRODUTO");
    grupo.cabecalho.altura = 6;
    TElementoBanda& legenda = grupo.cabecalho.Adiciona(Tipo::Texto, QStringLiteral("grupoProdutoLegenda"), 0, 1, 18, 5);
    legenda.texto = S("Produto:");
    legenda.negrito = true;
    TElementoBanda& produto = grupo.cabecalho.Adiciona(Tipo::Campo, QStringLiteral("grupoProduto"), 18, 1, 172, 5);
    produto.campo = QStringLiteral("PRODUTO");
    produto.negrito = true;
    linhaDeSomas(grupo.rodape, cols, QStringLiteral("totalGrupo"), S("Total"));
    r.grupos.push_back(std::move(grupo));
    linhaDeSomas(r.sumario, cols, QStringLiteral("totalGeral"), S("Total Geral"));
    return r;
}

TPalletItem::TPalletItem(TTelaPalletItem& tela)
    : tela_(tela)
{
    Q_Pallet_Item.setSql(SqlDetalhePallet::PalletItem());
    Q_Pallet_Item.paramByName(QStringLiteral("ID_PALLET")).setDataType(db::ParamType::Float);
    Q_Pallet_Item.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Float);
}

QString TPalletItem::Todos()
{
    return QStringLiteral("<Todos>");
}

void TPalletItem::Abre(double idPallet, double codigoProduto)
{
    // Kept first because AbreCaixas reads the pallet from here, and FiltroAlterado later reuses it
    // without being given the pallet again.
    idPallet_ = idPallet;
    AbreCaixas(codigoProduto);
    tela_.MostraDescricao(Todos());
}

void TPalletItem::FiltroAlterado(double codigoProduto)
{
    // Zero and negative codes both mean no filter, in step with AbreCaixas; the database is asked
    // for a description only for a positive code.
    if (codigoProduto <= 0) {
        tela_.MostraDescricao(Todos());
    } else {
        const QVariant d = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.Produto"), QStringLiteral("Descricao"),
                                           QStringLiteral("Codigo_Produto"), QVariant(codigoProduto));
        tela_.MostraDescricao(d.isNull() ? QString() : d.toString());
    }
    AbreCaixas(codigoProduto);
}

void TPalletItem::AbreCaixas(double codigoProduto)
{
    // "<Todos>" lists every box, also for a value below zero.
    Q_Pallet_Item.close();
    Q_Pallet_Item.paramByName(QStringLiteral("ID_PALLET")).setAsFloat(idPallet_);
    // A code of -5 is sent as 0, the one value the statement understands as all products; sent as
    // it is, it would be compared with the product codes.
    Q_Pallet_Item.paramByName(QStringLiteral("codigo_produto")).setAsFloat(codigoProduto > 0 ? codigoProduto : 0);
    Q_Pallet_Item.open();
    tela_.MostraCaixas(Q_Pallet_Item);
}
