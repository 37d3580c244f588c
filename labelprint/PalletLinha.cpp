#include "labelprint/PalletLinha.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "platform/db/Database.h"
#include "platform/ui/QueryTableModel.h"

#include <cmath>

namespace {

// The boxes that count on a pallet: neither cancelled nor reversed (the reversal marks the
// box's own row).
const char* const kCaixasValidas = "   and nvl(le.cancelado,0) = 0\n"
                                   "   and nvl(le.estorno,0) = 0\n";

} // namespace

// Prepares the two searches once, with their parameter types, so that later calls only set values
// and open them. QString::arg replaces both %1 marks in each text with the same box filter, which
// keeps the count and the weight sum on the same set of boxes.
TPalletLinha::TPalletLinha(TTelaPalletLinha& tela, TEstadoPalletLinha& estado)
    : tela_(tela)
    , e_(estado)
{
    // Finds the item's open pallets, oldest id first, with the programmed quantity, the produced
    // quantity and the balance. Unit C counts boxes and any other unit sums their weight: 40
    // programmed with 38 valid boxes leaves a balance of 2. The nvl calls matter because the sum
    // over no boxes is null. With pallet_distinto at 1 a station sees only the pallets it opened
    // itself, otherwise the stations share them.
    Q_BuscaPallet.setSql(
        QStringLiteral(
            "select x.*, nvl(x.quantidade_programada,0) - nvl(x.quantidade_produzida,0) saldo from (\n"
            " select p.id_pallet, p.situacao, i.quantidade_produzida_pallet quantidade_programada,\n"
            "        i.unidade_produzida_pallet,\n"
            "        decode(i.unidade_produzida_pallet, 'C',\n"
            "               (select count(le.id_lote_entrada) from zefra_pcp.lote_entrada le\n"
            "                 where le.id_pallet = p.id_pallet and le.id_item_tabela_pcp = i.id_item_tabela_pcp\n%1),\n"
            "               (select sum(le.peso) from zefra_pcp.lote_entrada le\n"
            "                 where le.id_pallet = p.id_pallet and le.id_item_tabela_pcp = i.id_item_tabela_pcp\n%1))\n"
            "          quantidade_produzida\n"
            "   from zefra_pcp.pallet p, zefra_pcp.item_tabela_pcp i\n"
            "  where p.id_item_tabela_pcp = i.id_item_tabela_pcp\n"
            "    and i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
            "    and p.situacao = 'I'\n"
            "    and p.origem = 'P'\n"
            "    and ((nvl(i.pallet_distinto,0) = 1 and p.nome_terminal = :nome_terminal) or nvl(i.pallet_distinto,0) = 0)\n"
            ") x order by x.id_pallet")
            .arg(QString::fromLatin1(kCaixasValidas)));
    Q_BuscaPallet.paramByName(QStringLiteral("id_item_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_BuscaPallet.paramByName(QStringLiteral("nome_terminal")).setDataType(db::ParamType::Text);

    // Only the greatest of the earlier pallets is wanted: its production is counted for that one
    // pallet, never for the item's whole history.
    Q_BuscaPalletAnterior.setSql(
        QStringLiteral(
            "select p.id_pallet,\n"
            "       decode(:unidade_produzida, 'C',\n"
            "              (select count(le.id_lote_entrada) from zefra_pcp.lote_entrada le where le.id_pallet = p.id_pallet\n%1),\n"
            "              (select sum(le.peso) from zefra_pcp.lote_entrada le where le.id_pallet = p.id_pallet\n%1))\n"
            "         quantidade_produzida\n"
            "  from zefra_pcp.pallet p\n"
            " where p.id_pallet =\n"
            "       (select max(a.id_pallet) from zefra_pcp.pallet a\n"
            "         where a.id_pallet < :id_pallet\n"
            "           and a.situacao <> 'E'\n"
            "           and a.origem = 'P'\n"
            "           and a.id_item_tabela_pcp = :id_item_tabela_pcp\n"
            "           and ((:pallet_distinto = 1 and a.nome_terminal = :nome_terminal) or :pallet_distinto = 0))")
            .arg(QString::fromLatin1(kCaixasValidas)));
    Q_BuscaPalletAnterior.paramByName(QStringLiteral("unidade_produzida")).setDataType(db::ParamType::Text);
    Q_BuscaPalletAnterior.paramByName(QStringLiteral("id_pallet")).setDataType(db::ParamType::Float);
    Q_BuscaPalletAnterior.paramByName(QStringLiteral("id_item_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_BuscaPalletAnterior.paramByName(QStringLiteral("pallet_distinto")).setDataType(db::ParamType::Float);
    Q_BuscaPalletAnterior.paramByName(QStringLiteral("nome_terminal")).setDataType(db::ParamType::Text);
}

// Reads from the order row in work at the moment of the call, so a change of order changes the
// answer.
double TPalletLinha::CampoItem(const char* campo)
{
    return CampoNumero(tela_.OrdemProducao(), campo);
}

// The order row spells the box unit as Cx, while the item column read by Q_BuscaPallet holds C.
// The two spellings must not be mixed; BuscaAnterior converts when it has to fall back on this
// one.
bool TPalletLinha::UnidadeCaixa() const
{
    return CampoTexto(tela_.OrdemProducao(), "UNIDADE_PRODUZIDA_PALLET") == QLatin1String("Cx");
}

QString TPalletLinha::Formata(double valor) const
{
    // Boxes are whole, so 12.0 becomes 12. Weights keep three decimals with the session's
    // separators: 1234.5 becomes 1,234.500 where these are a comma and a point.
    if (UnidadeCaixa())
        return QString::number(qlonglong(std::llround(valor)));
    const db::FormatSettings& f = db::moduleSession().formats;
    return ui::FormatNumberMask(valor, QStringLiteral(",0.000"), f.decimalSeparator, f.thousandSeparator);
}

// The empty open pallet `idVazio` is closed and the line goes back to `idAnterior`; false, with
// nothing written, when under the write lock another station of the item is found to have put a
// box on the empty pallet, closed it, or closed the previous one for good.
bool TPalletLinha::VoltaParaPallet(double idVazio, double idAnterior)
{
    // The first function checks and the second writes, both in one transaction. The panel's
    // figures may be out of date by the time the operator answers, so they are not relied on here.
    return SobTrava(
        [&] {
            db::Query q;
            q.setSql(QStringList{
                QStringLiteral("select (select count(*) from zefra_pcp.lote_entrada le"),
                QStringLiteral("         where le.id_pallet = :id_pallet") + QLatin1Char('\n')
                    + QString::fromLatin1(kCaixasValidas) + QStringLiteral(") caixas,"),
                QStringLiteral("       (select situacao from zefra_pcp.pallet where id_pallet = :id_pallet) vazio,"),
                QStringLiteral(
                    "       (select situacao from zefra_pcp.pallet where id_pallet = :id_pallet_anterior) anterior"),
                QStringLiteral("  from dual"),
            });
            q.paramByName(QStringLiteral("id_pallet")).setDataType(db::ParamType::Float);
            q.paramByName(QStringLiteral("id_pallet")).setAsFloat(idVazio);
            q.paramByName(QStringLiteral("id_pallet_anterior")).setDataType(db::ParamType::Float);
            q.paramByName(QStringLiteral("id_pallet_anterior")).setAsFloat(idAnterior);
            q.open();
            // Four conditions must hold together: no valid box on the pallet to be given up, that
            // pallet still open, the previous one existing, and the previous one not given up. A
            // previous pallet in situacao C passes, since completed pallets are the usual ones to
            // reopen.
            return q.fieldByName(QStringLiteral("CAIXAS")).asFloat() == 0
                && q.fieldByName(QStringLiteral("VAZIO")).asString() == QLatin1String("I")
                && !q.fieldByName(QStringLiteral("ANTERIOR")).isNull()
                && q.fieldByName(QStringLiteral("ANTERIOR")).asString() != QLatin1String("E");
        },
        [&] {
            // Both updates go in one block, so the item is not left with two open pallets or with
            // none between them.
            ExecutaBloco({QStringLiteral(" begin  "), QStringLiteral(" update zefra_pcp.pallet  "),
                          QStringLiteral("    set situacao = 'E'  "),
                          QStringLiteral("  where id_pallet = :id_pallet; "),
                          QStringLiteral(" update zefra_pcp.pallet  "), QStringLiteral("    set situacao = 'I'  "),
                          QStringLiteral("  where id_pallet = :id_pallet_anterior; "), QStringLiteral(" end; ")},
                         {{"id_pallet", idVazio}, {"id_pallet_anterior", idAnterior}});
        });
}

// Runs a PL/SQL block whose parameters are all numbers. The list takes plain doubles, so a null
// cannot be passed: callers turn it into a number first, as ConcluirPallet does with the chamber.
// Committing is left to the caller.
void TPalletLinha::ExecutaBloco(const QStringList& linhas,
                                std::initializer_list<std::pair<const char*, double>> parametros)
{
    db::Query bloco;
    bloco.setSql(linhas);
    for (const auto& [nome, valor] : parametros) {
        db::Param& p = bloco.paramByName(QString::fromLatin1(nome));
        p.setDataType(db::ParamType::Float);
        p.setAsFloat(valor);
    }
    bloco.execSql();
}

// Returns the id of the nearest earlier pallet that was not given up, and its production through
// the reference. With pallets 10 completed, 12 given up and 15 current, the answer for 15 is 10.
// When there is none it returns 0 and leaves produzida untouched, so callers set it to 0
// beforehand.
double TPalletLinha::BuscaAnterior(double idPallet, double& produzida)
{
    db::Query& q = Q_BuscaPalletAnterior;
    q.close();
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(CampoItem("ID_ITEM_TABELA_PCP"));
    q.paramByName(QStringLiteral("id_pallet")).setAsFloat(idPallet);
    // Reduced to exactly 1 or 0, the two values the query tests; another value would match neither
    // side of its condition and find no pallet.
    q.paramByName(QStringLiteral("pallet_distinto")).setAsFloat(CampoItem("PALLET_DISTINTO") == 1 ? 1 : 0);
    q.paramByName(QStringLiteral("nome_terminal")).setAsString(tela_.NomeTerminal());
    // The unit comes from the open pallet's row when there is one. Just after habilitarPallet has
    // created a pallet the search is still empty, so the order row supplies it, translated to the
    // C that the query expects.
    q.paramByName(QStringLiteral("unidade_produzida"))
        .setAsString(Q_BuscaPallet.active() && !Q_BuscaPallet.isEmpty()
                         ? Q_BuscaPallet.fieldByName(QStringLiteral("UNIDADE_PRODUZIDA_PALLET")).asString()
                         : (UnidadeCaixa() ? QStringLiteral("C") : QStringLiteral("K")));
    q.open();
    if (q.isEmpty())
        return 0;
    produzida = q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).asFloat();
    return q.fieldByName(QStringLiteral("ID_PALLET")).asFloat();
}

// Reads the item's open pallet afresh. True means that the pallet found was full and has been
// dealt with, so the search now holds an outdated row and must be repeated.
bool TPalletLinha::AbreBuscaPallet()
{
    Q_BuscaPallet.close();
    Q_BuscaPallet.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(CampoItem("ID_ITEM_TABELA_PCP"));
    Q_BuscaPallet.paramByName(QStringLiteral("nome_terminal")).setAsString(tela_.NomeTerminal());
    Q_BuscaPallet.open();
    return AtualizaPainel();
}

// Works on the row already read, without opening the search again. It returns false both when
// there is no open pallet and when the open one still has room; only a full pallet gives true.
bool TPalletLinha::AtualizaPainel()
{
    if (!Q_BuscaPallet.active() || Q_BuscaPallet.isEmpty())
        return false;
    const double id = Q_BuscaPallet.fieldByName(QStringLiteral("ID_PALLET")).asFloat();
    const double produzida = Q_BuscaPallet.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).asFloat();
    const double saldo = Q_BuscaPallet.fieldByName(QStringLiteral("SALDO")).asFloat();
    // With no pallet on the line yet the id is 0 and nothing is replaced here; habilitarPallet
    // sets the first one.
    if (e_.nId_Pallet > 0 && id != e_.nId_Pallet) {
        // Another station of the item closed the pallet on the line and opened the next: the
        // line's next boxes go there, never onto the closed one.
        e_.nId_Pallet = id;
        tela_.MostraPallet(TextoId(id));
    }
    tela_.MostraProduzido(Formata(produzida), Formata(saldo));
    double produzidaAnterior = 0;
    const double anterior = BuscaAnterior(id, produzidaAnterior);
    // Reopening is offered only while the current pallet is empty, because going back gives the
    // current one up. A single box on it withdraws the offer.
    if (anterior == 0 || produzida != 0) {
        e_.nId_PalletAnterior = 0;
        tela_.MostraReabrir(false, QString());
    } else {
        e_.nId_PalletAnterior = anterior;
        tela_.MostraReabrir(true, S("<F6> Reabrir ") + TextoId(anterior));
    }
    // A balance of zero or below counts as full, so 40 programmed with 41 produced closes the
    // pallet just as 40 does.
    if (saldo > 0)
        return false;
    // Full: closed, labelled, and the caller opens the next one. Another station of the item
    // that closed it first has labelled it.
    if (ConcluirPallet(id))
        tela_.ImprimeEtiquetaPallet(id);
    // True is returned even if another station did the closing, since in either case this row is
    // no longer the open pallet.
    return true;
}

void TPalletLinha::Q_BuscaPalletAfterOpen()
{
    if (AtualizaPainel())
        habilitarPallet(1);
}

// Reads the pallet again, for use after its contents change, and goes through the full setup only
// when the pallet turned out to be full.
void TPalletLinha::ReabreBuscaPallet()
{
    if (AbreBuscaPallet())
        habilitarPallet(1);
}

// Answers from the last search result without reading the database, and does not close anything.
// The result is 0 when no pallet is open or the open one still has room.
double TPalletLinha::PalletCompleto()
{
    if (!Q_BuscaPallet.active() || Q_BuscaPallet.isEmpty()
        || Q_BuscaPallet.fieldByName(QStringLiteral("SALDO")).asFloat() > 0)
        return 0;
    return Q_BuscaPallet.fieldByName(QStringLiteral("ID_PALLET")).asFloat();
}

void TPalletLinha::btnEtqPalletClick()
{
    if (e_.nId_Pallet > 0)
        tela_.ImprimeEtiquetaPallet(e_.nId_Pallet);
}

// Only the value 1 activates the panel; any other hides it. Activation ends with a pallet that has
// room, found or newly created, provided that a product code is present when one has to be
// created. It is called again after each closing, so it must be able to start from any state.
void TPalletLinha::habilitarPallet(int ativa)
{
    // Another order of the line may ask for the panel while the item in work has no pallet
    // quantity: its pallet would be full at once, closed and labelled empty at every call.
    if (ativa == 1 && CampoItem("QUANTIDADE_PRODUZIDA_PALLET") <= 0) {
        // Both ids are cleared so that no later step prints or reopens a pallet left over from the
        // previous item. A plain call to hide the panel, by contrast, leaves them alone.
        e_.nId_Pallet = 0;
        e_.nId_PalletAnterior = 0;
        ativa = 0;
    }
    if (ativa != 1) {
        tela_.MostraPainel(false);
        return;
    }
    tela_.MostraPainel(true);
    db::Query& item = tela_.OrdemProducao();
    tela_.MostraUnidades(item.active() && !item.isEmpty()
                             ? item.fieldByName(QStringLiteral("UNIDADE_PRODUZIDA_PALLET")).asString()
                             : QString());
    tela_.MostraProgramado(Formata(CampoItem("QUANTIDADE_PRODUZIDA_PALLET")));
    const double almoxarifado = tela_.AlmoxarifadoNovoPallet();

    // A full pallet found open is closed and labelled; the item's open pallet is read again.
    do
        e_.nId_PalletAnterior = 0;
    while (AbreBuscaPallet());

    // After the loop, a row here is an open pallet with a balance above zero, as a full one would
    // have caused another round.
    if (!Q_BuscaPallet.isEmpty()) {
        e_.nId_Pallet = Q_BuscaPallet.fieldByName(QStringLiteral("ID_PALLET")).asFloat();
        const double produzida = Q_BuscaPallet.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).asFloat();
        if (produzida != 0) {
            tela_.MostraReabrir(false, QString());
        } else {
            double produzidaAnterior = 0;
            const double anterior = BuscaAnterior(e_.nId_Pallet, produzidaAnterior);
            if (anterior != 0) {
                const double programada = Q_BuscaPallet.fieldByName(QStringLiteral("QUANTIDADE_PROGRAMADA")).asFloat();
                // Going back without asking needs reversal mode and room on the previous pallet.
                // With 40 programmed, a previous pallet reduced to 39 is taken up again, while one
                // still at 40 is only offered through F6. VoltaParaPallet comes last because it
                // writes, and its refusal also leads to the offer.
                if (tela_.ModoEstorno() && programada > produzidaAnterior && VoltaParaPallet(e_.nId_Pallet, anterior)) {
                    // A reversal freed room on the previous pallet: the line goes back to it and
                    // the empty one is given up, so the item keeps one open pallet.
                    e_.nId_Pallet = anterior;
                    e_.nId_PalletAnterior = 0;
                    tela_.MostraReabrir(false, S("<F6> Reabrir ") + TextoId(anterior));
                    // The counters show the pallet the line went back to, not the one given up.
                    AbreBuscaPallet();
                } else {
                    e_.nId_PalletAnterior = anterior;
                    tela_.MostraReabrir(true, S("<F6> Reabrir ") + TextoId(anterior));
                }
            }
        }
    } else if (!tela_.CodigoProduto().isEmpty()) {
        // Reached when the item has no open pallet. The search is not repeated after the creation,
        // so Q_BuscaPallet stays empty until the next reading.
        e_.nId_Pallet = CriaPalletLinha(tela_.CodigoProduto(), almoxarifado, CampoItem("ID_ITEM_TABELA_PCP"));
        // Nothing is on a new pallet, so its balance is the programmed quantity already shown on
        // the panel.
        tela_.MostraProduzido(QStringLiteral("0"), tela_.TextoProgramado());
        double produzidaAnterior = 0;
        const double anterior = BuscaAnterior(e_.nId_Pallet, produzidaAnterior);
        if (anterior != 0) {
            e_.nId_PalletAnterior = anterior;
            tela_.MostraReabrir(true, S("<F6> Reabrir ") + TextoId(anterior));
        }
    }
    tela_.MostraPallet(TextoId(e_.nId_Pallet));
}

// Returns the id of the pallet the line must use, which is not necessarily the one prepared here.
// If station A opens 501 while station B has drawn 502, B finds 501 open, writes nothing and
// returns 501; number 502 goes unused.
double TPalletLinha::CriaPalletLinha(const QString& produto, double almoxarifado, double item)
{
    double sequencial = 0;
    try {
        db::Query q;
        q.setSql(QStringList{QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM ZEFRA_VEN.PRODUTO "),
                             QStringLiteral(" WHERE CODIGO_PRODUTO = :PRODUTO")});
        q.paramByName(QStringLiteral("PRODUTO")).setDataType(db::ParamType::Text);
        q.paramByName(QStringLiteral("PRODUTO")).setAsString(produto);
        q.open();
        sequencial = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
    } catch (...) {
        // Neither a missing product nor a failed lookup stops the line: the creation goes on with
        // sequence 0.
        sequencial = 0;
    }
    // Drawn before the transaction starts, because the block's parameters are filled in ahead of
    // the check.
    const double id = ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET"));
    db::Query bloco;
    bloco.setSql(QStringList{
        QStringLiteral(" BEGIN  "),
        QStringLiteral(" INSERT INTO zefra_pcp.pallet      "),
        QStringLiteral(
            "   (id_pallet, sequencial_produto, data_abertura, usuario_abertura, situacao, codigo_almoxarifado,"),
        QStringLiteral("    codigo_cliente, id_camara, id_ordem_venda, desmontar_automatico, id_destino_abate, tipo,"),
        QStringLiteral(
            "    tara_pallet, tara_rack, tara_strech, tara_cantoneira, id_item_tabela_pcp, origem, nome_terminal)"),
        QStringLiteral(" VALUES (:id_pallet, :produto, sysdate, trim(user), 'I', :codigo_almoxarifado,"),
        QStringLiteral("    :cliente, :id_camara, :id_ordem_venda, :desmontar_automatico, :id_destino_abate, :tipo,"),
        QStringLiteral("    0, 0, 0, 0, :id_item_tabela_pcp, 'P', :nome_terminal); "),
        QStringLiteral(" commit;"),
        QStringLiteral(" end;"),
    });
    // Gives the parameter a numeric type before its value, so that the empty QVariant used for
    // client, chamber, sales order and destination is bound as a typed null.
    auto numero = [&bloco](const char* nome, const QVariant& v) {
        db::Param& p = bloco.paramByName(QString::fromLatin1(nome));
        p.setDataType(db::ParamType::Float);
        p.setValue(v);
    };
    numero("id_pallet", id);
    numero("produto", sequencial);
    numero("codigo_almoxarifado", almoxarifado);
    numero("cliente", QVariant());
    numero("id_camara", QVariant());
    numero("id_ordem_venda", QVariant());
    numero("id_destino_abate", QVariant());
    numero("desmontar_automatico", double(int(tela_.DesmontarPalletLerEtqExp())));
    numero("id_item_tabela_pcp", item);
    bloco.paramByName(QStringLiteral("tipo")).setDataType(db::ParamType::Text);
    bloco.paramByName(QStringLiteral("tipo")).setAsString(QStringLiteral("N"));
    bloco.paramByName(QStringLiteral("nome_terminal")).setDataType(db::ParamType::Text);
    bloco.paramByName(QStringLiteral("nome_terminal")).setAsString(tela_.NomeTerminal());
    // Stations that share the item's pallet find it missing at once: the first one opens it, and
    // the others, under the write lock, find it open and take it.
    double aberto = 0;
    SobTrava(
        [&] {
            // The answer is kept in aberto as well as returned: when it is not 0 the insert is
            // skipped, and the caller still learns which pallet to take.
            aberto = PalletAbertoDoItem(item);
            return aberto == 0;
        },
        [&bloco] { bloco.execSql(); });
    return aberto != 0 ? aberto : id;
}

// Completes a pallet and, if the item asks for it, allocates it to the item's warehouse address.
// It returns true only to the station that did the closing, and callers print the label on that
// answer, so a shared pallet is not labelled by each station.
bool TPalletLinha::ConcluirPallet(double idPallet)
{
    double endereco = 0;
    QVariant camara;
    const bool enderecar = CampoItem("ENDERECAR_AUTOMATICAMENTE") == 1;
    if (enderecar) {
        endereco = CampoItem("ID_ENDERECO_ALMOXARIFADO");
        // The chamber is looked up from the address before the transaction, which then holds only
        // the check and the writes.
        camara = BuscaValorCampo(QStringLiteral("ZEFRA_MAT.ENDERECO_ALMOXARIFADO"), QStringLiteral("ID_CAMARA"),
                                 QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), endereco);
    }
    // Stations that share the item's pallet find it full at once: the first one closes it.
    return SobTrava(
        [idPallet] {
            const QVariant situacao = BuscaValorCampo(QStringLiteral("ZEFRA_PCP.PALLET"), QStringLiteral("SITUACAO"),
                                                      QStringLiteral("ID_PALLET"), idPallet);
            // Only an open pallet may be completed. One that is already completed or given up
            // makes SobTrava return false without allocating it a second time.
            return situacao.toString() == QLatin1String("I");
        },
        [&] {
            // Allocation runs before the change to C and inside the same transaction, so an error
            // in it also prevents the closing.
            if (enderecar)
                ExecutaBloco({QStringLiteral(" begin  "),
                              QStringLiteral(
                                  "    zefra_pcp.pkg_pallet.alocar_pallet(:id_pallet, :id_endereco, :id_camara); "),
                              QStringLiteral(" end; ")},
                             {{"id_pallet", idPallet},
                              {"id_endereco", endereco},
                              {"id_camara", camara.isNull() ? 0 : camara.toDouble()}});
            ExecutaBloco({QStringLiteral(" begin  "), QStringLiteral("    update zefra_pcp.pallet  "),
                          QStringLiteral("       set situacao = 'C'  "),
                          QStringLiteral("     where id_pallet = :id_pallet; "), QStringLiteral(" end; ")},
                         {{"id_pallet", idPallet}});
        });
}

// Runs decide and then escreve in one transaction. False means that decide refused and nothing was
// written; true means that the write was committed. Any exception rolls back and goes on to the
// caller. A transaction that is already open is joined rather than nested, so the caller's earlier
// work is committed or rolled back along with this.
bool TPalletLinha::SobTrava(const std::function<bool()>& decide, const std::function<void()>& escreve)
{
    db::Database& banco = db::moduleSession().database(Q_BuscaPallet.databaseName());
    try {
        if (!banco.inTransaction())
            banco.startTransaction();
        if (!decide()) {
            banco.rollback();
            return false;
        }
        escreve();
        // The check is needed because a block can commit by itself, as the one in CriaPalletLinha
        // does, leaving nothing to commit here.
        if (banco.inTransaction())
            banco.commit();
        return true;
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        throw;
    }
}

// Uses the same conditions as Q_BuscaPallet, and its min picks the row which that search lists
// first. The two must change together, or a station could take a pallet that its own panel does
// not find.
double TPalletLinha::PalletAbertoDoItem(double item)
{
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("select min(p.id_pallet) id_pallet"),
        QStringLiteral("  from zefra_pcp.pallet p, zefra_pcp.item_tabela_pcp i"),
        QStringLiteral(" where p.id_item_tabela_pcp = i.id_item_tabela_pcp"),
        QStringLiteral("   and i.id_item_tabela_pcp = :id_item_tabela_pcp"),
        QStringLiteral("   and p.situacao = 'I'"),
        QStringLiteral("   and p.origem = 'P'"),
        QStringLiteral(
            "   and ((nvl(i.pallet_distinto,0) = 1 and p.nome_terminal = :nome_terminal) or nvl(i.pallet_distinto,0) = 0)"),
    });
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setDataType(db::ParamType::Float);
    q.paramByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(item);
    q.paramByName(QStringLiteral("nome_terminal")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("nome_terminal")).setAsString(tela_.NomeTerminal());
    q.open();
    // An aggregate without grouping returns one row even when nothing matches, with a null id. The
    // caller takes 0 as the sign that no pallet is open.
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("ID_PALLET")).asFloat();
}

// Closes the current pallet before it is full, at the operator's request and after a confirmation.
void TPalletLinha::b_palletClick()
{
    // An unopened search, an empty one and a pallet with nothing on it are all refused. The steps
    // below read the row and count on Abort() ending the click.
    const bool vazio = !Q_BuscaPallet.active() || Q_BuscaPallet.isEmpty()
        || !(Q_BuscaPallet.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).asFloat() > 0);
    if (vazio) {
        tela_.Mensagem(S("Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!"));
        Abort();
    }
    if (!tela_.Pergunta(S("Deseja encerrar o Pallet: ") + tela_.TextoPallet() + S(" e emitir a etiqueta do mesmo?")))
        return;
    const double id = Q_BuscaPallet.fieldByName(QStringLiteral("ID_PALLET")).asFloat();
    // False when another station closed the pallet while the question was on the screen; the label
    // is then left to that station, and the line still moves on.
    const bool concluido = ConcluirPallet(id);
    // The pallet is closed: whatever becomes of its label, the line's next boxes go to a new one.
    try {
        if (concluido)
            tela_.ImprimeEtiquetaPallet(id);
    } catch (...) {
        // A printing error does not undo the closing, which is already committed. The next pallet
        // is set up first and the error is then passed on.
        habilitarPallet(1);
        throw;
    }
    habilitarPallet(1);
}

// Returns the line to the previous pallet and gives up the empty current one. The id is 0 whenever
// AtualizaPainel or habilitarPallet withdrew the offer, and the click then does nothing.
void TPalletLinha::b_reabrirpalletClick()
{
    if (e_.nId_PalletAnterior == 0)
        return;
    if (!tela_.Pergunta(S("Deseja reabrir o Pallet: ") + TextoId(e_.nId_PalletAnterior) + QStringLiteral(" ?")))
        return;
    if (!VoltaParaPallet(e_.nId_Pallet, e_.nId_PalletAnterior)) {
        // Another station changed the two pallets meanwhile: the panel shows them as they are.
        habilitarPallet(1);
        return;
    }
    tela_.MostraPallet(TextoId(e_.nId_PalletAnterior));
    // The state must name the reopened pallet before the search is read, otherwise AtualizaPainel
    // would take the difference for a change made by another station.
    e_.nId_Pallet = e_.nId_PalletAnterior;
    ReabreBuscaPallet();
}
