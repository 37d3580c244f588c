/*
 * Turns a scanned pre-label into product, box id and piece count, then accepts or refuses the box.
 * edtEtiquetaExit does most of the work: it cuts the text by position, checks the box against the
 * database and the current order, and either confirms at once or sends the operator to the piece
 * edit, where edtQtdePecasExit takes over. Both ways end in btnConfirmarClick, which closes the
 * dialog. The results live in the F... fields and vID_PreEtiqueta, and the confirm button is
 * judged from those fields, so they must be up to date before AtualizaConfirmar runs.
 */
#include "labelprint/LeituraPreEtiqueta.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "platform/db/Query.h"

#include <QScopeGuard>

namespace {

// A text as a number; 0 when it is not one.
double NumeroOuZero(const QString& texto)
{
    // Blank text and text with stray characters both give 0, which the callers treat as no usable
    // number: " 15 " gives 15, "15A" gives 0.
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Positions `de` to `ate` (1-based, both included) of the text, as far as it goes.
QString Posicoes(const QString& texto, int de, int ate)
{
    // mid() counts from 0 and takes a length: positions 10 to 19 become mid(9, 10). A text that
    // ends early gives a shorter or empty piece, not an error.
    return texto.mid(de - 1, ate - de + 1);
}

} // namespace

QString TLeituraPreEtiqueta::TextoNaoExiste()
{
    return S("ERROR_0004: Código não gerado no encaixotamento (Caixa não existe)");
}

QString TLeituraPreEtiqueta::TextoJaUtilizada()
{
    return S("ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)");
}

TLeituraPreEtiqueta::TLeituraPreEtiqueta(TTelaLeituraPreEtiqueta& tela)
    : tela_(tela)
{
}

bool TLeituraPreEtiqueta::ConfirmarHabilitado() const
{
    // The id only has to be non-blank, while product and pieces must parse to more than 0, so a
    // count of "00" keeps the button off.
    return !FNumeroCaixa.trimmed().isEmpty() && NumeroOuZero(FProduto) > 0 && NumeroOuZero(FQtdePecas) > 0;
}

void TLeituraPreEtiqueta::AtualizaConfirmar()
{
    tela_.HabilitaConfirmar(ConfirmarHabilitado());
}

void TLeituraPreEtiqueta::edtEtiquetaExit(const QString& texto)
{
    // Leaving the field empty is no new reading, so what an earlier reading left stays as it is.
    if (texto.isEmpty())
        return;
    // Whatever refuses the pre-label below leaves none behind: neither the confirm button nor
    // leaving the piece edit hands a refused pre-label back.
    vID_PreEtiqueta = 0;
    // The guard runs on every way out until it is dismissed, an exception from one of the queries
    // included. A new exit that should keep the reading has to dismiss it first.
    auto recusada = qScopeGuard([this] { Esquece(); });
    // 1. The layout: product, pre-label id, pieces.
    FProduto = Posicoes(texto, 1, 9);
    FNumeroCaixa = Posicoes(texto, 10, 19);
    // Positions 20 to 22 are skipped: the id ends at 19 and the count is the two characters at 23
    // and 24.
    FQtdePecas = Posicoes(texto, 23, 24);

    // 2. An alphanumeric id stands for the product and the numeric id.
    if (tela_.LinhaIdAlfanumerico()) {
        db::Query alfa;
        alfa.setSql(QStringList{
            QStringLiteral(" select p.codigo_produto, e.id_pre_etiqueta "),
            QStringLiteral("   from zefra_pcp.Pre_Etiqueta e, zefra_ven.produto p "),
            QStringLiteral("  where p.sequencial_produto = e.sequencial_produto "),
            QStringLiteral("    and e.id_alfa = :id_alfa "),
        });
        alfa.paramByName(QStringLiteral("id_alfa")).setDataType(db::ParamType::Text);
        // The positions count within the ten-character id field, not the whole code: 3 to 9 there
        // are 12 to 18 of the scanned text.
        alfa.paramByName(QStringLiteral("id_alfa")).setAsString(Posicoes(FNumeroCaixa, 3, 9).trimmed());
        alfa.open();
        // Without a match the values cut from the code stay, and the box lookup below decides on
        // them.
        if (!alfa.isEmpty()) {
            FProduto = alfa.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
            FNumeroCaixa = alfa.fieldByName(QStringLiteral("ID_PRE_ETIQUETA")).asString();
        }
    }
    // An incomplete code ends quietly and is not a refusal: the guard is dismissed, the cut pieces
    // remain and no message appears. The button still goes off, since it needs both values, and
    // vID_PreEtiqueta stays 0.
    if (FProduto.trimmed().isEmpty() || FNumeroCaixa.trimmed().isEmpty()) {
        recusada.dismiss();
        AtualizaConfirmar();
        return;
    }

    // 3. The box.
    db::Query caixa;
    caixa.setSql(QStringList{
        QStringLiteral(
            "select pe.id_pre_etiqueta, pe.id_linha_producao, pe.pecas, pe.amostra, pe.data_coleta_amostra,"),
        QStringLiteral("       pe.id_tabela_pcp, pr.codigo_produto, pr.utiliza_pre_pesagem"),
        QStringLiteral("  from zefra_pcp.pre_Etiqueta pe, zefra_ven.produto pr"),
        QStringLiteral(" where pe.sequencial_produto = pr.sequencial_produto"),
        QStringLiteral("   and pe.id_pre_etiqueta = :id_pre_etiqueta"),
        QStringLiteral("   and pr.codigo_produto = :codigo_produto"),
    });
    caixa.paramByName(QStringLiteral("id_pre_etiqueta")).setDataType(db::ParamType::Float);
    caixa.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(NumeroOuZero(FNumeroCaixa));
    caixa.paramByName(QStringLiteral("codigo_produto")).setDataType(db::ParamType::Float);
    caixa.paramByName(QStringLiteral("codigo_produto")).setAsFloat(NumeroOuZero(FProduto));
    caixa.open();
    // Id and product must match the same row, so an existing box read with another product's code
    // is refused here too.
    if (caixa.isEmpty()) {
        tela_.Mensagem(TextoNaoExiste());
        Abort();
    }

    // 4. A sample box is weighed only after its collection.
    if (tela_.ControlaColetaAmostra() && caixa.fieldByName(QStringLiteral("AMOSTRA")).asString() == QLatin1String("S")
        && caixa.fieldByName(QStringLiteral("DATA_COLETA_AMOSTRA")).isNull()) {
        tela_.Mensagem(
            S("Operação não permitida! Essa etiqueta ainda não foi apontada no Controle de Coleta de Amostra!"));
        Abort();
    }

    // 5, 6. Pre-weighing, and the product on the production screen.
    const bool prePesagem = caixa.fieldByName(QStringLiteral("UTILIZA_PRE_PESAGEM")).asFloat() == 1;
    tela_.SetUtilizaPrePesagem(prePesagem);
    tela_.HabilitaCamposPrePesagem(prePesagem);
    // This has to come before the order check below, because identifying the product also looks up
    // the order that OrdemAtual() returns.
    tela_.IdentificaProduto(caixa.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString());

    // 7. A box of another order.
    const double ordemCaixa = caixa.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat();
    // A box with order 0 is tied to none and passes. Otherwise the numbers must be equal: a box of
    // order 512 is refused while 498 is current.
    if (ordemCaixa != 0 && ordemCaixa != tela_.OrdemAtual()) {
        tela_.Mensagem(S("Operação não permitida! Pré Etiqueta pertente a OP ")
                       + QString::number(qlonglong(ordemCaixa)));
        Abort();
    }

    // 8.
    vID_PreEtiqueta = caixa.fieldByName(QStringLiteral("ID_PRE_ETIQUETA")).asFloat();
    // A read-only edit cannot be typed into, so it gets the count stored with the box. On a line
    // without quantity labels, step 10 replaces it with the count from the code.
    if (tela_.PecasSomenteLeitura())
        tela_.SetPecas(caixa.fieldByName(QStringLiteral("PECAS")).asString());

    // 9. A box already labelled.
    db::Query usada;
    usada.setSql(QStringList{
        QStringLiteral(" select ID_LOTE_ENTRADA from zefra_pcp.producao_automatica  "),
        QStringLiteral(" where id_pre_etiqueta    = :id_pre_etiqueta                "),
        QStringLiteral("   and ID_LOTE_ENTRADA is not null                          "),
    });
    usada.paramByName(QStringLiteral("id_pre_etiqueta")).setDataType(db::ParamType::Float);
    usada.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(vID_PreEtiqueta);
    usada.open();
    // vID_PreEtiqueta is already set here, so this refusal relies on the guard to put it back to
    // 0.
    if (!usada.isEmpty()) {
        tela_.Mensagem(TextoJaUtilizada());
        Abort();
    }

    // The last check is passed. Dismissing any earlier would let a refused box keep its id;
    // without it, the guard would wipe the accepted reading on return.
    recusada.dismiss();
    // 10. Without a quantity label the pre-label's count is the box's.
    if (tela_.LinhaUtilizaQuantidade() != 1) {
        tela_.SetPecas(FQtdePecas);
        btnConfirmarClick();
        return;
    }
    // Until the operator leaves the piece edit, FQtdePecas still holds the count cut from the
    // code, and the button is judged on that.
    tela_.FocaPecas();
    AtualizaConfirmar();
}

void TLeituraPreEtiqueta::Esquece()
{
    FProduto.clear();
    FNumeroCaixa.clear();
    FQtdePecas.clear();
    vID_PreEtiqueta = 0;
    // Has to follow the clearing, since the button's state is worked out from these fields.
    AtualizaConfirmar();
}

void TLeituraPreEtiqueta::edtQtdePecasExit()
{
    const QString pecas = tela_.Pecas();
    // Only a writable edit is checked, because the operator cannot correct a read-only one. Abort
    // comes before FQtdePecas is assigned, so the earlier count survives a refused entry.
    if (!tela_.PecasSomenteLeitura() && (pecas.trimmed().isEmpty() || pecas.trimmed() == QLatin1String("0"))) {
        tela_.Mensagem(S("A quantidade de peças não pode ser zero."));
        Abort();
    }
    FQtdePecas = pecas;
    AtualizaConfirmar();
    // With nothing to type, leaving the edit already counts as confirming.
    if (tela_.PecasSomenteLeitura())
        btnConfirmarClick();
}

void TLeituraPreEtiqueta::btnConfirmarClick()
{
    // edtEtiquetaExit and edtQtdePecasExit call this directly, without a look at the button's
    // state, so blank values are caught here again.
    if (FNumeroCaixa.trimmed().isEmpty()) {
        tela_.Mensagem(S("A leitura da Pré-Etiqueta não foi realizada."));
        return;
    }
    if (FQtdePecas.trimmed().isEmpty()) {
        tela_.Mensagem(S("A leitura da etiqueta de quantidade de peças não foi realizada."));
        return;
    }
    tela_.FechaOk();
}
