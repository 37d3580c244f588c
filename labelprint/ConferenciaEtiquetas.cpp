/*
 * Decides whether a scanned or typed label may join the list of labels read for one box. Valida
 * runs the checks that need only memory first (length, repetition, digits, product, order item)
 * and asks the database last, so the operator hears of the first check that fails. A refusal goes
 * to the dialog through Recusa and leaves the list untouched. A label that passes is appended and
 * becomes the current row, whose product the next label must match.
 */
#include "labelprint/ConferenciaEtiquetas.h"

#include "frame/Texto.h"

namespace {

// Only digits: a sign, a point or an exponent is no part of a label.
bool Digitos(const QString& parte)
{
    // The loop below would accept an empty part, which is what mid() gives when the code is too
    // short.
    if (parte.isEmpty())
        return false;
    for (QChar c : parte)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<TCodigoEtiquetaInterna> TCodigoEtiquetaInterna::Decompoe(const QString& codigo)
{
    // Digits past the 22nd are not looked at, so the length is for the caller to check, as Valida
    // does. The last four digits are tested but not kept.
    if (!Digitos(codigo.mid(0, 10)) || !Digitos(codigo.mid(10, 8)) || !Digitos(codigo.mid(18, 4)))
        return std::nullopt;
    TCodigoEtiquetaInterna c;
    // For 0000012345000006780001 the item is 12345, the product text 00000678 and the product
    // number 678. Ten digits fit a double exactly, so Valida can compare these numbers directly.
    c.idItemTabelaPcp = codigo.mid(0, 10).toDouble();
    c.produto = codigo.mid(10, 8);
    c.codigoProduto = c.produto.toDouble();
    return c;
}

QString TConferenciaEtiquetas::TextoTamanho()
{
    return S("Código de Barras Inválido, deverá possuir 22 posições!");
}
QString TConferenciaEtiquetas::TextoNaoNumerico()
{
    return S("Código de Barras Inválido, deverá possuir somente números!");
}
QString TConferenciaEtiquetas::TextoJaLida()
{
    return S("Etiqueta já Lida!");
}
QString TConferenciaEtiquetas::TextoOutroProduto(const QString& produto)
{
    return S("Etiqueta pertence ao produto (") + produto + S("), diferente do produto da produção!");
}
QString TConferenciaEtiquetas::TextoOutraOrdem()
{
    return S("Etiqueta Lida não pertence a ordem de Produção Selecionada !");
}
QString TConferenciaEtiquetas::TextoNaoEncontrada()
{
    return S("Etiqueta Interna não encontrada!");
}
QString TConferenciaEtiquetas::TextoJaNaCaixa(const QString& numeroCaixa)
{
    return S("Etiqueta interna já foi lida já na montagem da caixa ( ") + numeroCaixa + S(")!");
}

TConferenciaEtiquetas::TConferenciaEtiquetas(TTelaConferencia& tela)
    : tela_(tela)
{
    // The outer join keeps a label that has no box, with a null numero_caixa, so an empty result
    // means that the label itself does not exist.
    Q_EtiquetaInterna.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ i.*, le.numero_caixa"),
        QStringLiteral("  from zefra_pcp.etiqueta_interna i,"),
        QStringLiteral("       zefra_pcp.lote_entrada le"),
        QStringLiteral(" where le.id_lote_entrada(+) = i.id_lote_entrada"),
        QStringLiteral("   and i.codigo_barra = :codigo_barra"),
    });
    Q_EtiquetaInterna.paramByName(QStringLiteral("codigo_barra")).setDataType(db::ParamType::Text);
}

void TConferenciaEtiquetas::Acrescenta(const TEtiquetaInterna& etiqueta)
{
    lidas.push_back(etiqueta);
    atual = int(lidas.size()) - 1;
}

void TConferenciaEtiquetas::Limpa()
{
    lidas.clear();
    atual = -1;
}

QString TConferenciaEtiquetas::Contador() const
{
    // Three is a minimum width: 7 labels give 007, and 1000 would give 1000.
    return QStringLiteral("%1").arg(lidas.size(), 3, 10, QLatin1Char('0'));
}

bool TConferenciaEtiquetas::Valida(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return false;
    if (codigo.size() != kTamanho) {
        tela_.Recusa(TextoTamanho());
        return false;
    }
    for (const TEtiquetaInterna& e : lidas) {
        if (e.CODIGO_BARRA == codigo) {
            tela_.Recusa(TextoJaLida());
            return false;
        }
    }
    const std::optional<TCodigoEtiquetaInterna> lido = TCodigoEtiquetaInterna::Decompoe(codigo);
    if (!lido) {
        tela_.Recusa(TextoNaoNumerico());
        return false;
    }
    const TCodigoEtiquetaInterna& partes = *lido;
    // The first label has no current row to match and so sets the product for those that follow. A
    // current row with product 0 is not compared.
    if (atual >= 0 && atual < int(lidas.size())) {
        const double produtoAtual = lidas[size_t(atual)].CODIGO_PRODUTO;
        if (produtoAtual > 0 && partes.codigoProduto != produtoAtual) {
            tela_.Recusa(TextoOutroProduto(partes.produto));
            return false;
        }
    }
    if (partes.idItemTabelaPcp != vIdItemTabelaPCP) {
        tela_.Recusa(TextoOutraOrdem());
        return false;
    }
    Q_EtiquetaInterna.close();
    Q_EtiquetaInterna.paramByName(QStringLiteral("codigo_barra")).setAsString(codigo);
    Q_EtiquetaInterna.open();
    if (Q_EtiquetaInterna.isEmpty()) {
        tela_.Recusa(TextoNaoEncontrada());
        return false;
    }
    // A label without a box is free.
    if (Q_EtiquetaInterna.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat() != 0) {
        tela_.Recusa(TextoJaNaCaixa(Q_EtiquetaInterna.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString()));
        return false;
    }
    Acrescenta(
        {Q_EtiquetaInterna.fieldByName(QStringLiteral("ID_ETIQUETA_INTERNA")).asFloat(), partes.codigoProduto, codigo});
    tela_.SomOk();
    return true;
}
