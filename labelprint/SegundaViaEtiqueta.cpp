/*
 * Prints a box's label again, or picks a box to reprocess, by driving the screen through
 * TTelaSegundaVia. The two copy actions prove a user and a right, open the box in Q_Produto, check
 * its layout and hand a job to the label worker through Imprime; reprocessing asks for no password
 * and prints nothing itself. The state objects are shared with the screen, so mode flags and the
 * weighing flag set here are seen there. Scope guards undo the temporary changes on the many early
 * returns, in the reverse order of their declaration.
 */
#include "labelprint/SegundaViaEtiqueta.h"

#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/ProdutoCaixa.h"

#include <QScopeGuard>

namespace {

// One right of the employee row of a database user.
bool Permite(const char* coluna, const QString& usuario)
{
    // The column name becomes part of the SQL text because a bind parameter cannot stand for a
    // column; both callers pass a literal. Just the value 1 grants the right, and a user without
    // an employee row gets false.
    db::Query q;
    q.setSql(QStringList{S("SELECT /*PRG #6312*/ ") + QLatin1String(coluna), S("  FROM ZEFRA_RH.FUNCIONARIO"),
                         S(" WHERE USERNAME = :USUARIO")});
    // Employee rows carry the database user's name in upper case; a name typed in lower case
    // and proven by the database is the same user.
    q.paramByName(QStringLiteral("USUARIO")).setAsString(usuario.trimmed().toUpper());
    q.open();
    return !q.isEmpty() && q.field(0).asInteger() == 1;
}

QString TextoLayoutInativo(db::Query& produto)
{
    return S("Layout (") + produto.fieldByName(QStringLiteral("id_Layout_exp")).asString()
        + S(") encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com a copia!");
}

} // namespace

TSegundaViaEtiqueta::TSegundaViaEtiqueta(TTelaSegundaVia& tela, TEstadoTela& estado, TEstadoImpressao& impressao,
                                         TEstadoReimpressao& reimpressao)
    : tela_(tela)
    , estado_(estado)
    , impressao_(impressao)
    , reimpressao_(reimpressao)
{
    // Both queries get their text once, here. Later calls fill in parameters and reopen them.
    PreparaProdutoCaixa(Q_Produto);
    // Order 0 stands for any order: DECODE then compares L.ID_TABELA_PCP with itself, while 57
    // would keep the boxes of order 57 alone. The newest label comes first, and the higher
    // ID_LOTE_ENTRADA wins between equal dates, so the first row is the answer.
    Q_UltimaEtiqueta.setSql(QStringList{
        S("SELECT /*PRG# 4902*/ NVL((L.NUMERO_CAIXA), 0) ULTIMA_ETIQUETA"),
        S("  FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_PCP.LINHA_PRODUCAO LI, ZEFRA_PCP.TABELA_PCP T"),
        S(" WHERE LI.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO"),
        S("   AND LI.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        S("   AND L.PRODUCAO = 1"),
        S("   AND L.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP, 0, L.ID_TABELA_PCP, :ID_TABELA_PCP)"),
        S("   AND T.ID_TABELA_PCP = L.ID_TABELA_PCP"),
        S("   AND T.ORIGEM = :ORIGEM"),
        S("   AND L.NOME_TERMINAL = :NOME_TERMINAL"),
        S(" ORDER BY L.DATA_ETIQUETA DESC, L.ID_LOTE_ENTRADA DESC"),
    });
    Q_UltimaEtiqueta.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Float);
    Q_UltimaEtiqueta.paramByName(QStringLiteral("ID_TABELA_PCP")).setDataType(db::ParamType::Float);
    Q_UltimaEtiqueta.paramByName(QStringLiteral("ORIGEM")).setDataType(db::ParamType::Text);
    Q_UltimaEtiqueta.paramByName(QStringLiteral("NOME_TERMINAL")).setDataType(db::ParamType::Text);
}

QString TSegundaViaEtiqueta::TextoSemDireitoSegundaVia()
{
    return S("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de "
             "funcionário!");
}

QString TSegundaViaEtiqueta::TextoSemDireitoReimpressao()
{
    return S("Usuário sem permissão para Reimprimir Etiquetas! Verificar permissões no cadastro de Funcionários, aba "
             "\"Produção\"!");
}

bool TSegundaViaEtiqueta::PermiteSegundaVia(const QString& usuario)
{
    return Permite("PERMITE_IMPRESSAO_2_VIA", usuario);
}

bool TSegundaViaEtiqueta::PermiteReimpressao(const QString& usuario)
{
    return Permite("PERMITE_REIMPRESSAO_ETIQUETAS", usuario);
}

double TSegundaViaEtiqueta::QuantidadeSegundasVias(const QVariant& idLoteEntrada)
{
    db::Query q;
    // A count without grouping gives one row even when nothing matches, so the field can be read
    // without an isEmpty test; a box without copies gives 0.
    q.setSql(QStringList{S(" select count(id_lote_entrada) qtd_segunda_via"), S("   from zefra_pcp.segunda_via "),
                         S("  WHERE id_lote_entrada =  :id_lote_entrada")});
    db::Param& id = q.paramByName(QStringLiteral("id_lote_entrada"));
    id.setDataType(db::ParamType::Float);
    id.setValue(idLoteEntrada);
    q.open();
    return q.fieldByName(QStringLiteral("qtd_segunda_via")).asFloat();
}

TLimiteSegundaVia TSegundaViaEtiqueta::LimiteSegundaVia(db::Query& produto, const QString& numero,
                                                        const QVariant& limite)
{
    TLimiteSegundaVia r;
    const double copias = QuantidadeSegundasVias(produto.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value());
    // An unset limit counts as 0: the notice comes up, and only a box already marked is refused.
    const double maximo = limite.isNull() ? 0 : limite.toDouble();
    // With a limit of 3, two recorded copies pass silently. The third recorded copy brings the
    // notice from then on, but the copy still goes ahead unless SEGUNDA_VIA is already non-zero.
    if (maximo > copias)
        return r;
    r.aviso = true;
    r.texto = S("A quantidade permitida de 2° Via para etiqueta \"") + numero + S("\" foi atingida. Limite: ")
        + QString::number(maximo, 'f', 0);
    r.recusa = produto.fieldByName(QStringLiteral("SEGUNDA_VIA")).asFloat() != 0;
    return r;
}

TLayoutsCopia TSegundaViaEtiqueta::LayoutsCopia(db::Query& produto, bool layoutPadrao, double layoutImpressao,
                                                const std::function<double()>& secundario, double idioma)
{
    TLayoutsCopia l;
    const db::Field& proprio = produto.fieldByName(QStringLiteral("id_layout_exp"));
    // Primary and secondary are taken from the same source, never mixed. The secondary layout of
    // the screen is passed as a function so that it is looked up just when the box's own layouts
    // are not used.
    if (layoutPadrao && !proprio.isNull()) {
        l.primario = proprio.asFloat();
        l.secundario = produto.fieldByName(QStringLiteral("id_layout_exp_secundario")).asFloat();
    } else {
        l.primario = layoutImpressao;
        l.secundario = secundario();
    }
    const db::Field& idiomaCaixa = produto.fieldByName(QStringLiteral("id_idioma"));
    // Screen language 2 wins over the box's 3; screen language 0 gives 3; with 0 and no language
    // on the box, the result is 0 rather than null.
    l.idioma = idioma != 0 || idiomaCaixa.isNull() ? QVariant(idioma) : QVariant(idiomaCaixa.asFloat());
    return l;
}

TEtiqueta TSegundaViaEtiqueta::EtiquetaCopia(const QVariant& idLoteEntrada, const QVariant& idMotivo,
                                             const QString& estacao, bool imprimeTesteira, const QString& numeroCaixa,
                                             const QString& porta, const TLayoutsCopia& layouts)
{
    TEtiqueta e;
    // The record describes a box that already exists: idLoteEntrada names it and no new entry is
    // asked for. The reason may be null, as it is for the last-label reprint.
    e.geraLoteEntrada = false;
    e.validaTesteira = false;
    e.atualizaPrateleira = false;
    e.usaSpoolImpressora = false;
    e.idLoteEntrada = idLoteEntrada;
    e.idMotivoSegundaVia = idMotivo;
    e.nomeTerminal = estacao;
    e.imprimeTesteira = imprimeTesteira;
    e.seta2ViaImpressa = true;
    e.qtdEtiquetas = 1;
    e.numeroCaixa = numeroCaixa;
    e.portaImpressora = porta;
    e.idLayoutImpressao = layouts.primario;
    e.idLayoutImpressaoSecundaria = layouts.secundario;
    e.idIdioma = layouts.idioma;
    return e;
}

void TSegundaViaEtiqueta::Modo(bool segundaVia, bool ultimaEtiqueta, bool reprocessa)
{
    // The callers pass true for one of the three modes, and the other operation flags are cleared
    // with it, so a mode left over from an earlier action cannot stay on beside the new one.
    estado_.segunda_via = segundaVia;
    estado_.ultima_etiqueta = ultimaEtiqueta;
    estado_.reprocessa = reprocessa;
    estado_.producao = false;
    estado_.reimpressao = false;
    estado_.reclassifica = false;
    estado_.Estorno = false;
}

void TSegundaViaEtiqueta::RetomaPesagem()
{
    // With a scale file configured, neither the weighing flag nor the buffers are touched.
    // Otherwise the buffers are cleared as weighing resumes, so that data received during the
    // pause is not taken for a new weight.
    if (!tela_.ArquivoBalanca().isEmpty())
        return;
    estado_.pesagemAtiva = true;
    tela_.LimpaBufferBalanca();
}

void TSegundaViaEtiqueta::Imprime(const QString& numero, const QVariant& idMotivo)
{
    // Q_Produto must already stand on the box: its id, product code, layouts and language are read
    // from the current row. Both callers open it and check the layout before they come here.
    estado_.numero_caixa = numero;
    const TLayoutsCopia layouts = LayoutsCopia(
        Q_Produto, estado_.layout_padrao, impressao_.layout_impressao, [this] { return tela_.LayoutSecundario(); },
        estado_.idioma);
    const TEtiqueta e
        = EtiquetaCopia(Q_Produto.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value(), idMotivo, NomeEstacao(),
                        tela_.ImprimirEtiqueta(Q_Produto.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString()),
                        numero, tela_.PortaImpressora().trimmed(), layouts);
    // The job returned is kept in the shared printing state, where the screen can reach it after
    // this call.
    impressao_.v_gera_etiqueta = CriarEtq(e);
}

// ---------------------------------------------------------------------------------------------
// F10: second copy

void TSegundaViaEtiqueta::B_SegundaViaClick()
{
    if (!tela_.SegundaViaHabilitada())
        return;
    tela_.DesligaPacotesBalanca();
    // Declared first, so it runs last: the password dialog is released and the scale packets come
    // back after the other guards have restored the controls and the weighing flag.
    const auto moldura = qScopeGuard([this] {
        tela_.LiberaSenha();
        tela_.ReligaPacotesBalanca();
    });
    Modo(true, false, false);
    if (tela_.PortaBalancaAberta() || tela_.SocketBalancaAtivo())
        estado_.pesagemAtiva = false;
    tela_.FechaLeitorProduto();
    // Set up before the password is asked, because weighing may already be suspended and Modo has
    // cleared producao. A cancelled password or a missing right must restore both too.
    const auto fim = qScopeGuard([this] {
        RetomaPesagem();
        estado_.producao = true;
    });

    const std::optional<QString> usuario = tela_.ProvaUsuario(QString());
    if (!usuario)
        return;
    if (!PermiteSegundaVia(*usuario)) {
        tela_.MensagemLabel1(TextoSemDireitoSegundaVia());
        return;
    }
    tela_.Habilita_Desabilita_Botoes(false);
    // Declared after the right is proven, so a refused user leaves the buttons alone. The order
    // inside matters: enabling the controls also enables the product field, and ControlesAposCopia
    // then switches it off again.
    const auto aposDialogo = qScopeGuard([this] {
        tela_.LiberaDialogo();
        tela_.Habilita_Desabilita_Botoes(true);
        tela_.ControlesAposCopia();
    });
    const std::optional<TCaixaCopia> caixa = tela_.PedeCaixa(true);
    if (!caixa)
        return;
    const QString numero = caixa->numero.trimmed();
    if (numero.isEmpty())
        return;
    tela_.FechaDetalhesProduto();
    // The id found by the dialog goes along with the number; it is null when the dialog found no
    // box.
    if (!AbreProdutoCaixa(Q_Produto, numero, caixa->idLoteEntrada)) {
        tela_.Mensagem(S("Número de Etiqueta inexistente!"), 0);
        return;
    }
    if (LayoutCaixaInativo(Q_Produto)) {
        tela_.Advertencia(
            S("Operação não permitida! Tipo Etiqueta não informado no cadastro de Materiais, na Aba Geral!"));
        return;
    }
    const TLimiteSegundaVia limite = LimiteSegundaVia(Q_Produto, numero, tela_.LimiteSegundaVia());
    // The notice and the refusal are separate: a box over the limit but not yet marked shows the
    // text and is still printed.
    if (limite.aviso)
        tela_.Mensagem(limite.texto, 15);
    if (limite.recusa)
        return;
    Imprime(numero, caixa->idMotivo);
}

// ---------------------------------------------------------------------------------------------
// F8: the station's last label

void TSegundaViaEtiqueta::B_UltimaEtiquetaClick()
{
    if (!tela_.UltimaEtiquetaHabilitada())
        return;
    tela_.DesligaPacotesBalanca();
    const auto moldura = qScopeGuard([this] {
        tela_.LiberaSenha();
        tela_.ReligaPacotesBalanca();
    });
    const std::optional<QString> usuario = tela_.ProvaUsuario(tela_.UsuarioLogin());
    if (!usuario)
        return;
    // Nothing but the scale packets has changed up to here, so this refusal needs no more than the
    // first guard; the mode and the weighing flag are still those of before.
    if (!PermiteReimpressao(*usuario)) {
        tela_.MensagemPadrao(TextoSemDireitoReimpressao(), 24, true);
        return;
    }
    // Runs before the first guard, so the weighing flag is back before the packets are
    // reconnected.
    const auto fim = qScopeGuard([this] { RetomaPesagem(); });
    // Unlike the second copy, the reprint suspends weighing only with both scale ways active.
    if (tela_.PortaBalancaAberta() && tela_.SocketBalancaAtivo())
        estado_.pesagemAtiva = false;
    tela_.FechaLeitorProduto();
    Modo(false, true, false);
    tela_.Habilita_Desabilita_Botoes(false);

    const QString numero = UltimaCaixaEstacao();
    if (numero.isEmpty()) {
        tela_.Mensagem(S("Etiqueta Inexistente!"), 0);
        tela_.HabilitaProducao();
        return;
    }
    tela_.FechaDetalhesProduto();
    // The box is looked up by number alone, since no dialog supplied an id.
    if (!AbreProdutoCaixa(Q_Produto, numero)) {
        tela_.MensagemPadrao(S("Etiqueta \"") + numero + S("\" não localizada !"), 24, true);
        return;
    }
    if (LayoutCaixaInativo(Q_Produto)) {
        tela_.Advertencia(TextoLayoutInativo(Q_Produto));
        return;
    }
    // A reprint asks for no reason, so the job carries a null one.
    Imprime(numero, QVariant());
    // ControlesAposCopia must come second, because the call before it turns on the product field,
    // the search and possibly the pieces, which have to stay off after a copy.
    tela_.Habilita_Desabilita_Botoes(true);
    tela_.ControlesAposCopia();
}

QString TSegundaViaEtiqueta::UltimaCaixaEstacao()
{
    // Closed first so that the reopening runs with the values of this moment: the selected order,
    // the station and the origin can change between calls.
    Q_UltimaEtiqueta.close();
    Q_UltimaEtiqueta.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(tela_.EmpresaLinha());
    Q_UltimaEtiqueta.paramByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(tela_.OrdemSelecionada());
    Q_UltimaEtiqueta.paramByName(QStringLiteral("NOME_TERMINAL")).setAsString(NomeEstacao());
    Q_UltimaEtiqueta.paramByName(QStringLiteral("ORIGEM")).setAsString(estado_.Origem);
    Q_UltimaEtiqueta.open();
    if (Q_UltimaEtiqueta.isEmpty())
        return QString();
    // The query replaces a missing number with 0, so an empty text stands for no row found.
    return Q_UltimaEtiqueta.fieldByName(QStringLiteral("ultima_etiqueta")).asString().trimmed();
}

// ---------------------------------------------------------------------------------------------
// Reprocessing

void TSegundaViaEtiqueta::B_ReprocessamentoClick()
{
    if (!tela_.ReprocessamentoHabilitado())
        return;
    if (tela_.PortaBalancaAberta() || tela_.SocketBalancaAtivo())
        estado_.pesagemAtiva = false;
    estado_.Operacao = QStringLiteral("RP");
    tela_.BuscaLote();
    Modo(false, false, true);
    tela_.DesabilitaAcoesCopia();
    const auto fim = qScopeGuard([this] {
        tela_.LiberaDialogo();
        RetomaPesagem();
    });

    // Without a box the remembered id goes back to 0, which keeps an earlier choice from being
    // reprocessed. The controls are enabled again just if the product field is on at that moment.
    auto semCaixa = [this] {
        reimpressao_.id_lote_anterior = 0;
        if (tela_.ProdutoHabilitado())
            tela_.Habilita_Desabilita_Botoes(true);
    };
    const std::optional<TCaixaCopia> caixa = tela_.PedeCaixa(false);
    if (!caixa) {
        semCaixa();
        return;
    }
    const QString numero = caixa->numero.trimmed();
    if (!AbreProdutoCaixa(Q_Produto, numero, caixa->idLoteEntrada)) {
        tela_.MensagemPadrao(S("Etiqueta \"") + numero + S("\" não localizada/disponível !"), 24, true);
        semCaixa();
        return;
    }
    if (LayoutCaixaInativo(Q_Produto)) {
        tela_.Advertencia(TextoLayoutInativo(Q_Produto));
        return;
    }
    // Stored before EntradaReprocesso, because that call runs the product field's exit steps,
    // which must find the id of this box and not that of an earlier one.
    reimpressao_.id_lote_anterior = Q_Produto.fieldByName(QStringLiteral("id_lote_entrada")).asFloat();
    tela_.EntradaReprocesso(caixa->codigoProduto);
}
