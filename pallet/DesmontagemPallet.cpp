/*
 * Dismantles a pallet in two steps: a read code loads and shows it, and the confirmation runs the
 * package block. ComDataPacketLeitorPacket checks the code's form, then CarregaPallet checks that
 * the pallet exists and has no address before it fills the two queries. Confirma works from the
 * row left in Q_Pallet, not from the code read, and looks at the address again. Messages, the
 * reader and closing the dialog all go through the screen interface.
 */
#include "pallet/DesmontagemPallet.h"

#include "frame/Texto.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace SqlDesmontagemPallet {

// Gives no row for a pallet that has an address or a closing date, even though BuscaPallet finds
// it. Customer, product and contract are outer joins, so a pallet without them is still shown.
QStringList Pallet()
{
    return {
        QStringLiteral("select t.*,"),
        QStringLiteral("       decode(t.codigo_cliente, null, t.quantidade_minima - t.quantidade_caixas, 0) restante"),
        QStringLiteral("  from (select p.id_pallet,"),
        QStringLiteral("               decode(p.tipo, 'M', 'Misto',"),
        QStringLiteral(
            "                      substr(TO_CHAR(pr.codigo_produto, '00000000') || ' - ' || pr.descricao, 1, 100)) produto,"),
        QStringLiteral(
            "               substr(TO_CHAR(c.codigo_cliente, '00000000') || ' - ' || c.razao_social, 1, 100) cliente,"),
        QStringLiteral("               (select count(*) from zefra_pcp.lote_entrada l"),
        QStringLiteral("                 where l.id_pallet = p.id_pallet) quantidade_caixas,"),
        QStringLiteral("               nvl(pr.quantidade_caixa_pallet, 0) quantidade_minima,"),
        QStringLiteral("               pr.sequencial_produto, pr.codigo_produto, c.codigo_cliente, p.id_contrato,"),
        QStringLiteral("               p.Data_Abertura, p.usuario_abertura,"),
        QStringLiteral(
            "               decode(p.situacao, 'I', 'IMCOMPLETO', 'E', 'ENCERRADO', 'C', 'COMPLETO') situacao,"),
        QStringLiteral("               to_char(ct.id_contrato, '00000000') || ' - ' || ct.descricao contrato"),
        QStringLiteral(
            "          from zefra_pcp.pallet p, zefra_ven.produto pr, ZEFRA_FIN.CLIENTE c, zefra_pcp.contrato ct"),
        QStringLiteral("         where pr.sequencial_produto(+) = p.sequencial_produto"),
        QStringLiteral("           and c.codigo_cliente(+) = p.codigo_cliente"),
        QStringLiteral("           and ct.id_contrato(+) = p.id_contrato"),
        QStringLiteral("           and p.id_endereco_almoxarifado is null"),
        QStringLiteral("           and p.data_encerramento is null"),
        QStringLiteral("           and p.id_pallet = :id_pallet) t"),
        QStringLiteral(" order by t.quantidade_caixas desc"),
    };
}

// The totals are subqueries over the whole pallet, so each box row repeats the same values.
// PESO_MEDIO divides them: a weight of 500 over a quantity of 20 gives 25. A total quantity of 0
// gives 0 instead of a division error.
QStringList PalletItem()
{
    return {
        QStringLiteral("SELECT T.*,"),
        QStringLiteral("       DECODE(T.QUANTIDADE_TOTAL, 0, 0, T.PESO_TOTAL / T.QUANTIDADE_TOTAL) PESO_MEDIO"),
        QStringLiteral(
            "  FROM (SELECT L.ID_PALLET, C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, L.ID_LOTE_ENTRADA, L.numero_caixa,"),
        QStringLiteral("               L.PESO, L.QUANTIDADE, L.DATA_PRODUCAO, L.CODIGO_ALMOXARIFADO,"),
        QStringLiteral("               PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO,"),
        QStringLiteral("               (SELECT NVL(SUM(NVL(X.PESO, 0)), 0) FROM zefra_pcp.lote_entrada X"),
        QStringLiteral("                 WHERE X.ID_PALLET = L.ID_PALLET) PESO_TOTAL,"),
        QStringLiteral("               (SELECT NVL(SUM(NVL(X.QUANTIDADE, 0)), 0) FROM zefra_pcp.lote_entrada X"),
        QStringLiteral("                 WHERE X.ID_PALLET = L.ID_PALLET) QUANTIDADE_TOTAL"),
        QStringLiteral(
            "          FROM zefra_pcp.lote_entrada L, zefra_ven.produto PR, zefra_pcp.pallet P, ZEFRA_FIN.CLIENTE C"),
        QStringLiteral("         WHERE L.ID_PALLET = :ID_PALLET"),
        QStringLiteral("           AND PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"),
        QStringLiteral("           AND P.ID_PALLET = L.ID_PALLET"),
        QStringLiteral("           AND C.CODIGO_CLIENTE(+) = P.CODIGO_CLIENTE) T"),
        QStringLiteral(" ORDER BY T.CODIGO_PRODUTO, T.numero_caixa"),
    };
}

QStringList BuscaPallet()
{
    return {QStringLiteral(" select * from zefra_pcp.pallet "), QStringLiteral("  where id_pallet = :id_pallet ")};
}

QStringList EnderecoPallet()
{
    return {QStringLiteral(" select id_endereco_almoxarifado  "), QStringLiteral("   from zefra_pcp.pallet "),
            QStringLiteral("  where id_pallet = :id_pallet ")};
}

// The block commits by itself, so there is nothing left to undo once it has succeeded.
QStringList Desmontar()
{
    return {QStringLiteral(" begin "), QStringLiteral("    zefra_pcp.pkg_pallet.desmontar_pallet(:id_pallet, 0); "),
            QStringLiteral("    commit; "), QStringLiteral(" end; ")};
}

} // namespace SqlDesmontagemPallet

TDesmontagemPallet::TDesmontagemPallet(TTelaDesmontagemPallet& tela)
    : tela_(tela)
{
    Q_Pallet.setSql(SqlDesmontagemPallet::Pallet());
    Q_Pallet.paramByName(QStringLiteral("id_pallet")).setDataType(db::ParamType::Float);
    Q_Pallet_Item.setSql(SqlDesmontagemPallet::PalletItem());
    Q_Pallet_Item.paramByName(QStringLiteral("ID_PALLET")).setDataType(db::ParamType::Float);
}

QString TDesmontagemPallet::TextoCodigoInvalido()
{
    return S("Código de Barras de Pallet Inválido! Formato Aceito P999999!");
}

void TDesmontagemPallet::Aviso(const QString& texto)
{
    TMensagemPallet m;
    m.texto = texto;
    m.silencia = false;
    tela_.MostraMensagem(m);
}

void TDesmontagemPallet::ComDataPacketLeitorPacket(const QString& Str)
{
    // Trimmed first because the pattern is anchored at both ends, and a trailing line break or
    // blank from the reader would otherwise spoil the match.
    DadosEntrada_ = Str.trimmed();
    // Whatever happens to this code, the reader listens again afterwards.
    tela_.SilenciaLeitor();
    const auto volta = qScopeGuard([this] {
        tela_.ReiniciaLeitor();
        DadosEntrada_.clear();
    });
    // "P" and the pallet's id: anything else is not a pallet code, and an id longer than the
    // 14 digits a pallet id has is refused rather than cut.
    static const QRegularExpression codigoPallet(QStringLiteral("^P([0-9]{1,14})$"));
    // "P123" gives "123". "p123", a bare "P" and "P" with 15 digits all fail, and numero_pallet_
    // then keeps its former value.
    const QRegularExpressionMatch m = codigoPallet.match(DadosEntrada_);
    if (!m.hasMatch()) {
        Aviso(TextoCodigoInvalido());
        return;
    }
    numero_pallet_ = m.captured(1);
    CarregaPallet();
}

void TDesmontagemPallet::CarregaPallet()
{
    // A double holds whole numbers exactly up to about 9 * 10^15, so an id of 14 digits loses
    // nothing.
    const double id = numero_pallet_.toDouble();
    db::Query busca;
    busca.setSql(SqlDesmontagemPallet::BuscaPallet());
    busca.paramByName(QStringLiteral("id_pallet")).setAsFloat(id);
    busca.open();
    // Existence and address are tested on the bare pallet row because Q_Pallet filters both cases
    // away; its empty result could not tell the operator which one applied.
    if (busca.isEmpty()) {
        Aviso(S("Pallet não cadastrado !"));
        return;
    }
    if (!busca.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).isNull()) {
        Aviso(S("Operação não permitida! É necessário desfazer o Endereçamento do Pallet!"));
        return;
    }
    Q_Pallet.close();
    Q_Pallet.paramByName(QStringLiteral("id_pallet")).setAsFloat(id);
    Q_Pallet.open();
    Q_Pallet_Item.close();
    // When Q_Pallet has no row, as for a pallet with a closing date, the items are opened for id
    // 0. This replaces the boxes of the pallet shown before.
    Q_Pallet_Item.paramByName(QStringLiteral("ID_PALLET"))
        .setAsFloat(Q_Pallet.isEmpty() ? 0 : Q_Pallet.fieldByName(QStringLiteral("ID_PALLET")).asFloat());
    Q_Pallet_Item.open();
    tela_.MostraPallet(Q_Pallet, Q_Pallet_Item);
    tela_.HabilitaConfirma(true);
}

void TDesmontagemPallet::Confirma()
{
    // Needed although the confirmation is enabled by CarregaPallet, since that also happens when
    // Q_Pallet came back empty. It also covers a confirmation before any code was read.
    if (!Q_Pallet.active() || Q_Pallet.isEmpty() || Q_Pallet.fieldByName(QStringLiteral("ID_PALLET")).isNull()) {
        Aviso(S("Pallet Inválido! "));
        return;
    }
    const double id = Q_Pallet.fieldByName(QStringLiteral("ID_PALLET")).asFloat();
    // Asks the database again because another station may have given the pallet an address since
    // it was loaded; the row in Q_Pallet would not show that.
    db::Query endereco;
    endereco.setSql(SqlDesmontagemPallet::EnderecoPallet());
    endereco.paramByName(QStringLiteral("id_pallet")).setAsFloat(id);
    endereco.open();
    if (!endereco.isEmpty() && !endereco.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).isNull()) {
        TMensagemPallet pergunta;
        pergunta.tipo = TTipoMensagem::Pergunta;
        pergunta.local = TLocalMensagem::Label1;
        pergunta.silencia = false;
        pergunta.fechaSozinha = false;
        pergunta.texto = S("P A L L E T   E N D E R E Ç A D O!\rDeseja remover o Endereçamento e desmontar?");
        // Only "Sim" dismantles: a question closed any other way changes nothing.
        if (tela_.MostraMensagem(pergunta) != RespostaSim)
            return;
    }
    // The dialog closes after the block, also when the package refuses (its error goes on to
    // the error translator).
    const auto fecha = qScopeGuard([this] { tela_.FechaDialogo(); });
    // The guard above is created only after the checks, so an invalid pallet or a declined
    // question leaves the dialog open. The block is the same with or without an address.
    db::Query desmonta;
    desmonta.setSql(SqlDesmontagemPallet::Desmontar());
    desmonta.paramByName(QStringLiteral("id_pallet")).setAsFloat(id);
    desmonta.execSql();
}
