#include "labelprint/ConferenciaEtiquetas.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"

namespace {

double Numero(const QString& parte)
{
    bool ok = false;
    const double v = parte.toDouble(&ok);
    // Only digits: a sign, a point or an exponent is no part of a label.
    bool digitos = !parte.isEmpty();
    for (QChar c : parte)
        digitos = digitos && c.isDigit();
    if (!ok || !digitos)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(parte));
    return v;
}

} // namespace

TCodigoEtiquetaInterna TCodigoEtiquetaInterna::Decompoe(const QString& codigo)
{
    TCodigoEtiquetaInterna c;
    c.idItemTabelaPcp = Numero(codigo.mid(0, 10));
    c.produto = codigo.mid(10, 8);
    c.codigoProduto = Numero(c.produto);
    Numero(codigo.mid(18, 4));
    return c;
}

QString TConferenciaEtiquetas::TextoTamanho()
{
    return S("Código de Barras Inválido, deverá possuir 22 posições!");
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
    const TCodigoEtiquetaInterna partes = TCodigoEtiquetaInterna::Decompoe(codigo);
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
