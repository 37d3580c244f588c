/*
 * Decides which production lot the boxes go into and loads that lot's rules into the shared lot
 * state. BuscaLote finds the lot by order or by operation and shows its number, and
 * CarregaParametroLote reads that number back from the screen to fill the state. B_LoteClick
 * switches between this lot and one fixed by the user, checking permissions before AlteraLote
 * opens the dialog. The flag gerandoCaixaEmLoteEspecificadoPeloUsuario ties them together: while
 * it is set, BuscaLote leaves the lot alone.
 */
#include "labelprint/LoteProducao.h"

#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/ConsultasImpressaoEtiquetas.h"

namespace {

void Numero(db::Query& q, const char* nome, double valor)
{
    db::Param& p = q.paramByName(QString::fromLatin1(nome));
    p.setDataType(db::ParamType::Float);
    p.setAsFloat(valor);
}

void Texto(db::Query& q, const char* nome, const QString& valor)
{
    db::Param& p = q.paramByName(QString::fromLatin1(nome));
    p.setDataType(db::ParamType::Text);
    p.setAsString(valor);
}

} // namespace

QString TLoteProducao::TextoLoteNaoCadastrado()
{
    return S(
        "Lote não cadastrado nos lotes de produção para este tipo de operação ou usuário sem permissão para o mesmo!");
}
QString TLoteProducao::TextoLoteInvalido()
{
    return S("Lote inválido!");
}
QString TLoteProducao::TextoSemPermissao(const QString& usuario)
{
    return S("O usuário \"") + usuario + S("\" não possui permissão para alterar o lote!");
}
QString TLoteProducao::TextoLoteInexistente()
{
    return S(
        "Lote inexistente ou não permitido para o usuário! Verifique se está cadastrado nos lotes de produção ou se o "
        "usuário possui permissão para o mesmo!");
}
QString TLoteProducao::TextoDefinitivoSemOrdem()
{
    return S("O Lote não pode ser definitivo porque ainda não foi localizada a Ordem de Produção!");
}
QString TLoteProducao::LegendaLote()
{
    return S("<F9>&Lote");
}
QString TLoteProducao::LegendaVoltarLote()
{
    return S("<F9>&Voltar Lote");
}

TLoteProducao::TLoteProducao(TTelaLoteProducao& tela, TEstadoTela& estado, TEstadoLote& lote)
    : tela_(tela)
    , e_(estado)
    , l_(lote)
{
    // USER is the database session's own user, so this query needs no parameter and describes
    // whoever is connected, not someone who logs in to release the change.
    Q_Funcionario.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ PERMITE_REIMPRESSAO_ETIQUETAS,"),
        QStringLiteral("       PERMITE_ALTERAR_LOTE_IMP_EQTA,"),
        QStringLiteral("       SOLICITA_SENHA_ALTERA_LOTE"),
        QStringLiteral("  FROM ZEFRA_RH.FUNCIONARIO"),
        QStringLiteral(" WHERE USERNAME = USER"),
    });
    Q_ValidaLote.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ p.id_parametro_lote"),
        QStringLiteral("  from zefra_pcp.parametro_lote p,"),
        QStringLiteral("       zefra_pcp.parametro_lote_usuario u"),
        QStringLiteral(" where p.id_parametro_lote = u.id_parametro_lote"),
        QStringLiteral("   and u.usuario = :usuario"),
        QStringLiteral("   and p.id_parametro_lote = :id_parametro_lote"),
    });
    // The types are set once here; AlteraLote only fills in the values before each opening.
    Q_ValidaLote.paramByName(QStringLiteral("usuario")).setDataType(db::ParamType::Text);
    Q_ValidaLote.paramByName(QStringLiteral("id_parametro_lote")).setDataType(db::ParamType::Float);
}

void TLoteProducao::BuscaLote()
{
    // A lot the user fixed stays until the button gives it back.
    if (l_.gerandoCaixaEmLoteEspecificadoPeloUsuario) {
        tela_.PintaLote(true);
        return;
    }
    tela_.PintaLote(false);

    db::Query& ordem = tela_.OrdemProducao();
    const QVariant programacao
        = BuscaValorCampo(QStringLiteral("ZEFRA_PCP.TABELA_PCP"), QStringLiteral("DATA_PROGRAMACAO"),
                          QStringLiteral("ID_TABELA_PCP"), CampoNumero(ordem, "ID_TABELA_PCP"));
    db::Query& det = tela_.DetalhesProduto();
    db::Query& q = tela_.BuscaLote();
    q.close();
    // The order's own lot is used only when the order has a scheduling date, the product query is
    // open and a product is entered. If one of these is missing, the lot is searched by the
    // screen's operation instead.
    if (!programacao.isNull() && det.active() && !tela_.TextoProduto().isEmpty()) {
        q.setSql(l_.sqlBuscaLoteOP);
        Numero(q, "id_tabela_pcp", CampoNumero(det, "ID_TABELA_PCP"));
        Numero(q, "id_item_tabela_pcp", CampoNumero(det, "ID_ITEM_TABELA_PCP"));
    } else {
        q.setSql(l_.sqlBuscaLote);
        Texto(q, "operacao", e_.Operacao);
    }
    // Both query texts take these three parameters; those that differ are filled in the branches
    // above, after the text that declares them is set.
    Numero(q, "codigo_empresa", CampoNumero(tela_.Linha(), "CODIGO_EMPRESA"));
    Texto(q, "origem", e_.Origem);
    Texto(q, "username", GetUsuarioBanco());
    q.open();

    // Provisional: when the lot's parameters are found, CarregaParametroLote replaces this with
    // OPERACAO_LOTE as stored, without upper-casing it.
    l_.operacao_lote = CampoTexto(q, S("Operação")).toUpper();
    // The return comes before CarregaParametroLote, so the shown number is emptied while the lot
    // rules in l_ keep their previous values.
    if (q.isEmpty()) {
        tela_.SetNumeroLote(QString());
        tela_.AvisoRotulo(TextoLoteNaoCadastrado());
        return;
    }
    tela_.SetNumeroLote(CampoTexto(q, S("Número do Lote")));
    tela_.SetDescricaoLote(CampoTexto(q, S("Descrição")));
    // Must follow SetNumeroLote, because the number is taken from the screen and not passed along.
    CarregaParametroLote();
}

void TLoteProducao::CarregaParametroLote()
{
    const QString numero = tela_.NumeroLote();
    // Empty and "0" both mean that no lot is shown, which is no error, so there is no message.
    if (numero.isEmpty() || numero == QLatin1String("0"))
        return;
    db::Query& q = tela_.ParametroLote();
    q.close();
    Numero(q, "codigo_empresa", CampoNumero(tela_.Linha(), "CODIGO_EMPRESA"));
    // A lot number that is no number names no lot.
    bool ehNumero = false;
    const double n = numero.trimmed().toDouble(&ehNumero);
    Numero(q, "numero_lote", ehNumero ? n : -1);
    q.open();
    // Nothing in l_ has been touched yet, so an invalid number leaves the rules of the lot loaded
    // before.
    if (q.isEmpty()) {
        tela_.Aviso(TextoLoteInvalido(), 13);
        return;
    }
    l_.parametro_lote = CampoNumero(q, "ID_PARAMETRO_LOTE");
    l_.valida_qtde_peca = CampoNumero(q, "VALIDA_QTDE_PECA");
    l_.validaPesoMinimoMaximo = CampoNumero(q, "VALIDA_PESO") == 1;
    l_.operacao_lote = CampoTexto(q, QStringLiteral("OPERACAO_LOTE"));
    tela_.SetDescricaoLote(CampoTexto(q, QStringLiteral("DESCRICAO")));
    l_.loteSobra = CampoNumero(q, "SOBRA_PRODUCAO");
    // The flag is only switched on here; loading a lot with another operation afterwards does not
    // switch it off.
    if (l_.operacao_lote == QLatin1String("RC"))
        e_.reclassifica = true;
    // Comes last so that the standard-weight setup finds the new lot's values already in l_.
    tela_.ConfiguraPesoPadrao();
}

bool TLoteProducao::UsuarioPodeAlterarLote(const QString& usuario)
{
    db::Query q;
    q.setSql(QStringList{QStringLiteral("SELECT /*PRG# 4902*/ 1 FROM ZEFRA_RH.FUNCIONARIO"),
                         QStringLiteral("WHERE UPPER(USERNAME) = UPPER(:USERNAME)"),
                         QStringLiteral("  AND PERMITE_ALTERAR_LOTE_IMP_EQTA = 1")});
    Texto(q, "USERNAME", usuario);
    q.open();
    // The row itself is the answer: the query filters on the permission, so an unknown user and
    // one without the right look the same. Upper and lower case in the name make no difference.
    return !q.isEmpty();
}

void TLoteProducao::B_LoteClick()
{
    // Checked here as well, so that a call that does not come from a click also does nothing while
    // the button is disabled.
    if (!tela_.BotaoLoteHabilitado())
        return;
    // Pressed again: back to the order's lot.
    if (l_.gerandoCaixaEmLoteEspecificadoPeloUsuario) {
        tela_.SetLegendaBotaoLote(LegendaLote());
        // Must be cleared before BuscaLote, which would otherwise return at its first check and
        // keep the fixed lot.
        l_.gerandoCaixaEmLoteEspecificadoPeloUsuario = false;
        BuscaLote();
        return;
    }

    // Reopened at each press, so a permission changed in the meantime counts without restarting
    // the screen.
    Q_Funcionario.close();
    Q_Funcionario.open();
    if (Q_Funcionario.isEmpty())
        return;
    // The connected user needs the right even when a release login is asked for below; that login
    // is an additional condition, not a substitute.
    if (CampoNumero(Q_Funcionario, "PERMITE_ALTERAR_LOTE_IMP_EQTA") == 0) {
        tela_.Aviso(TextoSemPermissao(GetUsuarioBanco()), 13);
        return;
    }
    bool permitido = true;
    if (CampoNumero(Q_Funcionario, "SOLICITA_SENHA_ALTERA_LOTE") == 1) {
        // Someone who may change the lot proves it with a login of his own.
        const QString usuario = tela_.LoginLiberacao();
        permitido = !usuario.isEmpty() && UsuarioPodeAlterarLote(usuario);
        // An empty name means nobody logged in, which ends the change without a message. Only a
        // proven user who lacks the right is told so.
        if (!usuario.isEmpty() && !permitido)
            tela_.Aviso(TextoSemPermissao(usuario), 13);
    }
    if (permitido)
        AlteraLote();

    // AlteraLote sets the flag only for a lot that is not definitive. BuscaLote then just paints
    // the lot red, and the new caption offers the way back.
    if (l_.gerandoCaixaEmLoteEspecificadoPeloUsuario) {
        tela_.SetLegendaBotaoLote(LegendaVoltarLote());
        BuscaLote();
    }
}

void TLoteProducao::AlteraLote()
{
    // No weight is taken while the lot dialog is up; weighing resumes however it ends.
    e_.pesagemAtiva = false;
    tela_.LimpaBufferBalanca();
    // The destructor runs at each return below and on an exception, so no exit has to resume
    // weighing by itself. With a file scale, pesagemAtiva is left false.
    struct Retoma {
        TTelaLoteProducao& tela;
        TEstadoTela& e;
        ~Retoma()
        {
            if (!tela.UsaArquivoBalanca())
                e.pesagemAtiva = true;
        }
    } retoma{tela_, e_};

    const TLoteInformado lote = tela_.InformaLote();
    if (!lote.confirmado)
        return;
    // The screen takes the lot only now, once the database user is known to be allowed it.
    Q_ValidaLote.close();
    Q_ValidaLote.paramByName(QStringLiteral("usuario")).setAsString(GetUsuarioBanco());
    Q_ValidaLote.paramByName(QStringLiteral("id_parametro_lote")).setAsFloat(lote.idParametroLote);
    Q_ValidaLote.open();
    // The refusal comes before anything is shown or loaded, so the previous lot stays in force.
    if (Q_ValidaLote.isEmpty()) {
        tela_.AvisoRotulo(TextoLoteInexistente());
        return;
    }
    // The number goes to the screen first because CarregaParametroLote reads it there. That call
    // also sets l_.parametro_lote, the value GravaLoteDefinitivo writes.
    if (!lote.numero.isEmpty()) {
        tela_.SetNumeroLote(lote.numero);
        CarregaParametroLote();
        tela_.FocaProduto();
    }
    if (!lote.definitivo) {
        l_.gerandoCaixaEmLoteEspecificadoPeloUsuario = true;
        return;
    }
    // An order id of 0 means there is no order item to write to. The lot is already shown and
    // loaded by now, but the flag stays off, so the next BuscaLote may replace it.
    if (CampoNumero(tela_.OrdemProducao(), "ID_TABELA_PCP") == 0) {
        tela_.Aviso(TextoDefinitivoSemOrdem(), 15);
        return;
    }
    GravaLoteDefinitivo();
}

void TLoteProducao::GravaLoteDefinitivo()
{
    db::Query q;
    q.setSql(QStringList{QStringLiteral(" update /*PRG# 4902*/ zefra_pcp.item_tabela_pcp "),
                         QStringLiteral("    set id_parametro_lote = :id_parametro_lote "),
                         QStringLiteral("  where id_tabela_pcp     = :id_tabela_pcp "),
                         QStringLiteral("    and sequencial_produto = :sequencial_produto ")});
    // The item is found by order and product, not by its own id, so if an order lists the same
    // product twice, both items get the lot.
    Numero(q, "id_parametro_lote", l_.parametro_lote);
    Numero(q, "id_tabela_pcp", CampoNumero(tela_.OrdemProducao(), "ID_TABELA_PCP"));
    Numero(q, "sequencial_produto", CampoNumero(tela_.DetalhesProduto(), "SEQUENCIAL_PRODUTO"));
    q.execSql();
}
