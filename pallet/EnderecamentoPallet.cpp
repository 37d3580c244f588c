/*
 * Turns codes read or typed into pallet movements: letter C or E picks the chamber or address of
 * an entry, letter P names a pallet to store or to take out. A pallet code is checked, its id
 * joins clausula_in_, the grid query is reopened over that list, and Confirma at once runs the
 * pallet package over the grid's rows in one transaction. V_ID_ENDERECO_ holds the address
 * accepted last, with 0 for none, and V_ID_CAMARA_ the chamber worked out for the pallet being
 * read. Abre must come first, because the address searches use its company and the chamber codes
 * its parameters.
 */
#include "pallet/EnderecamentoPallet.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/RegrasEndereco.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// AbreGrid replaces this marker with the condition on the pallets read. It is an SQL comment, so
// the statement is still valid, though unrestricted, while the marker stands.
const QString kMarcaClausulaIn = QStringLiteral("/*CLAUSULA IN*/");

// The addresses that can take one more pallet: a unique one not allocated, a free-use one, or
// a collective one with a free position.
const char* const kEnderecoLivre
    = "   AND ((E.TIPO_ENDERECO = 'U' AND E.ALOCADO = 0)"
      "        OR E.TIPO_ENDERECO = 'L'"
      "        OR (E.TIPO_ENDERECO = 'C'"
      "            AND (SELECT COUNT(*) FROM ZEFRA_PCP.PALLET PL"
      "                  WHERE PL.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO) < E.NUMERO_POSICOES))";

// A code's number as the old conversion read it: anything else is an error for the translator.
double ConverteNumero(const QString& texto)
{
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        throw Exception(S("'") + texto + S("' não é um valor numérico válido"));
    return valor;
}

// "C12" / "E 7": the code without its letters, as a number.
double IdDoCodigo(const QString& codigo, QChar letra)
{
    // Every occurrence of the letter becomes a blank and only the ends are trimmed: "C12" gives
    // 12, while "C1C2" leaves "1 2" and a lone "C" leaves nothing, both refused as numbers.
    QString resto = codigo;
    resto.replace(letra, QLatin1Char(' '));
    return ConverteNumero(resto.trimmed());
}

// The transaction is taken on the database the given query is bound to, so commit and rollback act
// on the connection that query uses.
db::Database& Banco(db::Query& q)
{
    return db::moduleSession().database(q.databaseName());
}

} // namespace

// The outer joins keep a pallet in the list even without product, customer, address or contract.
// The chamber shown is that of the address, not the pallet's own ID_CAMARA. Oracle joins a null as
// empty text, so a pallet without address shows just " - ". The marker closes the inner WHERE,
// where a further AND fits.
QStringList TEnderecamentoPallet::SqlEnderecamentoPallet()
{
    return {
        S("SELECT /*PRG# 6304*/ *"),
        S("  FROM (SELECT PA.ID_PALLET,"),
        S("               PA.TIPO,"),
        S("               DECODE(PA.TIPO, 'M', 'MISTO', 'N', 'NORMAL') TIPO_DESCRICAO,"),
        S("               PA.ID_CAMARA,"),
        S("               PA.ID_CONTRATO,"),
        S("               PA.SITUACAO,"),
        S("               DECODE(PA.SITUACAO, 'C', 'COMPLETO', 'I', 'INCOMPLETO', 'A', 'ABERTO') SITUACAO_DESCRICAO,"),
        S("               DECODE(PA.TIPO, 'M', 'MISTO',"),
        S("                      SUBSTR(TO_CHAR(P.CODIGO_PRODUTO, 'FM00000000') || ' - ' || P.DESCRICAO, 1, 100)) PRODUTO,"),
        S("               SUBSTR(CL.CODIGO_CLIENTE || ' - ' || CL.RAZAO_SOCIAL, 1, 100) CLIENTE,"),
        S("               (SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA LE"),
        S("                 WHERE LE.ID_PALLET = PA.ID_PALLET) QUANTIDADE_CAIXA,"),
        S("               PA.ID_ENDERECO_ALMOXARIFADO,"),
        S("               E.BUSCA || ' - ' || E.DESCRICAO ENDERECO,"),
        S("               C.CODIGO_CAMARA,"),
        S("               C.CODIGO_CAMARA || ' - ' || C.DESCRICAO CAMARA,"),
        S("               CT.ID_CONTRATO || ' - ' || CT.DESCRICAO CONTRATO,"),
        S("               COUNT(*) OVER () QTDE_PALLET,"),
        S("               PA.ID_DESTINO_ABATE,"),
        S("               DECODE(PA.ORIGEM, 'E', 'Estocagem', 'R', 'Recepção', 'P', 'Producao') ORIGEM"),
        S("          FROM ZEFRA_PCP.PALLET PA,"),
        S("               ZEFRA_VEN.PRODUTO P,"),
        S("               ZEFRA_FIN.CLIENTE CL,"),
        S("               ZEFRA_MAT.ENDERECO_ALMOXARIFADO E,"),
        S("               ZEFRA_MAT.CAMARA C,"),
        S("               ZEFRA_PCP.CONTRATO CT"),
        S("         WHERE P.SEQUENCIAL_PRODUTO(+) = PA.SEQUENCIAL_PRODUTO"),
        S("           AND CL.CODIGO_CLIENTE(+) = PA.CODIGO_CLIENTE"),
        S("           AND E.ID_ENDERECO_ALMOXARIFADO(+) = PA.ID_ENDERECO_ALMOXARIFADO"),
        S("           AND C.ID_CAMARA(+) = E.ID_CAMARA"),
        S("           AND CT.ID_CONTRATO(+) = PA.ID_CONTRATO"),
        S("           /*CLAUSULA IN*/)"),
    };
}

// The grid statement is kept untouched in its own member as a template, because each opening of
// the grid needs the marker again.
TEnderecamentoPallet::TEnderecamentoPallet(TTelaEnderecamentoPallet& tela)
    : tela_(tela)
    , sqlEnderecamentoPallet_(SqlEnderecamentoPallet())
{
    Q_Parametros.setSql(QStringList{
        S("select /*PRG# 6312*/ p.mensagem_automatica, p.imp_etiqueta_montagem_pallet,"),
        S("       p.informa_camara_enderecamento"),
        S("  from zefra_pcp.parametros p"),
        S(" where p.codigo_empresa = :codigo_empresa"),
    });
    // P.* brings the raw SITUACAO for the decision in LePallet, and the decoded text beside it
    // goes only into the refusal message.
    Q_BuscaPallet.setSql(QStringList{
        S("SELECT /*PRG# 6304*/ P.*,"),
        S("       DECODE(P.SITUACAO, 'C', 'COMPLETO', 'I', 'INCOMPLETO', 'A', 'ABERTO', 'E', 'ENCERRADO')"),
        S("       SITUACAO_DESCRICAO"),
        S("  FROM ZEFRA_PCP.PALLET P"),
        S(" WHERE P.ID_PALLET = :ID_PALLET"),
    });
    // Lists only addresses with room for one more pallet. The order by description matters:
    // SaidaCamara proposes the first row.
    Q_Endereco.setSql(QStringList{
        S("SELECT /*PRG# 6304*/ E.ID_ENDERECO_ALMOXARIFADO, E.BUSCA CODIGO_ENDERECO, E.DESCRICAO"),
        S("  FROM ZEFRA_MAT.ALMOXARIFADO A, ZEFRA_MAT.CAMARA C, ZEFRA_MAT.ENDERECO_ALMOXARIFADO E"),
        S(" WHERE C.ID_CAMARA = E.ID_CAMARA"),
        S("   AND A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"),
        S("   AND E.ATIVO = 1"),
        S("   AND C.CODIGO_CAMARA = :CODIGO_CAMARA"),
        S("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        S(kEnderecoLivre),
        S(" ORDER BY E.DESCRICAO"),
    });
    // The query is left closed here: with the marker still in place it would list pallets nobody
    // read.
    Q_EnderecamentoPallet.setSql(sqlEnderecamentoPallet_);
}

// The serial flag decides later whether the reader is silenced while a pallet is handled; the
// parameters are read afresh for the company given.
void TEnderecamentoPallet::Abre(double empresa, bool leitorSerial)
{
    empresa_ = empresa;
    leitorSerial_ = leitorSerial;
    Q_Parametros.close();
    Q_Parametros.paramByName(S("codigo_empresa")).setAsFloat(empresa);
    Q_Parametros.open();
}

int TEnderecamentoPallet::Parametro(const QString& coluna) const
{
    auto& q = const_cast<db::Query&>(Q_Parametros);
    // A closed query or a company without a parameter row counts as 0, so the option asked for is
    // taken as switched off.
    if (!q.active() || q.isEmpty())
        return 0;
    return int(q.fieldByName(coluna).asInteger());
}

void TEnderecamentoPallet::Aviso(const QString& texto, TLocalMensagem local, int tamanhoFonte)
{
    tela_.MostraMensagem(texto, local, tamanhoFonte);
}

// Pallets read under one operation must not be confirmed under another, so a change of operation
// empties the list and rolls back a transaction still open.
void TEnderecamentoPallet::MudaOperacao(const QString& operacao)
{
    operacao_ = operacao;
    ReiniciaLista();
}

// ---------------------------------------------------------------------------------------------
// Codes

void TEnderecamentoPallet::ComDataPacketLeitorPacket(const QString& Str)
{
    DadosEntrada_ = Str.trimmed();
    // Set up before any return or exception can occur, so a refused or failed code is never left
    // behind for the next reading. LePallet still finds the text, as the guard runs when this
    // method ends.
    const auto limpa = qScopeGuard([this] { DadosEntrada_.clear(); });
    // A blank reading stops here, which also protects the access to the first character below.
    if (DadosEntrada_.isEmpty())
        return;
    const QChar primeiro = DadosEntrada_.at(0);
    // This "E" is the operation of storing; the letter E at the start of a code means an address.
    // The two are tested independently.
    const bool entrada = operacao_ == QLatin1String("E");

    if (primeiro == QLatin1Char('C') || primeiro == QLatin1Char('E')) {
        // Chamber and address codes choose where an entry goes; an exit has no use for them.
        if (!entrada)
            return;
        if (primeiro == QLatin1Char('C')) {
            // A chamber code is dropped without a message unless the company's parameter is 1 and
            // the chamber panel is shown.
            if (Parametro(S("informa_camara_enderecamento")) != 1 || !tela_.PainelCamaraVisivel())
                return;
            // The label carries the chamber's id while the screen works with its code, so the id
            // is translated first. SaidaCamara then checks that code as it does a typed one.
            const double id = IdDoCodigo(DadosEntrada_, QLatin1Char('C'));
            const QVariant codigo = BuscaValorCampo(S("zefra_mat.camara"), S("codigo_camara"), S("id_camara"), id);
            // If the lookup yields null, its text is empty and ConverteNumero throws, so the
            // chamber on screen is not replaced.
            tela_.setCodigoCamara(ConverteNumero(codigo.toString()));
            SaidaCamara();
        } else {
            const double id = IdDoCodigo(DadosEntrada_, QLatin1Char('E'));
            // The address label also carries an id. Its search code is put on screen and
            // SaidaEndereco resolves it again, so a read address passes the same company, capacity
            // and blocking checks as a typed one.
            const QVariant busca
                = BuscaValorCampo(S("zefra_mat.endereco_almoxarifado"), S("busca"), S("id_endereco_almoxarifado"), id);
            tela_.setCodigoEndereco(busca.toString());
            SaidaEndereco();
        }
        tela_.FocaCodigo();
        return;
    }

    if (leitorSerial_)
        tela_.SilenciaLeitor();
    // Frees the reader on each way out, also after an exception; without it one failed pallet
    // would leave a serial reader silenced.
    const auto libera = qScopeGuard([this] {
        if (leitorSerial_)
            tela_.LiberaLeitor();
    });
    // An address code that was not taken (not found, refused) is no address either: the
    // pallet is not sent to the package for an address of 0.
    if (!entrada || (tela_.CodigoEndereco() != 0 && V_ID_ENDERECO_ != 0))
        LePallet();
    else
        Aviso(S("Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do Pallet."),
              TLocalMensagem::Label1);
}

void TEnderecamentoPallet::LePallet()
{
    // The code is shown before the checks, and the refusals below return without clearing it, so
    // the operator can compare it with the message.
    tela_.setCodigoLido(DadosEntrada_);
    const QString primeiro = DadosEntrada_.left(1);
    if (primeiro != QLatin1String("P")) {
        Aviso(S("Etiqueta fora do Padrão de Pallet!\rA 1° posição deve ser \"P\" e foi lido \"") + primeiro + S("\""),
              TLocalMensagem::Label1);
        return;
    }
    // Blanks after the letter are accepted: "P 123" gives 123. A lone "P" leaves an empty text and
    // is refused as not numeric, as is "Pnan" through the finiteness test.
    const QString resto = DadosEntrada_.mid(1).trimmed();
    bool numerico = false;
    const double lido = resto.toDouble(&numerico);
    if (!numerico || !std::isfinite(lido)) {
        Aviso(S("Etiqueta fora do Padrão de Pallet!\rO N° do Pallet lido \"") + resto + S("\" deve ser numérico!"),
              TLocalMensagem::Label1);
        return;
    }

    Q_BuscaPallet.close();
    Q_BuscaPallet.paramByName(S("ID_PALLET")).setAsFloat(lido);
    // A failed opening closes the query again before the error goes on, so the next reading starts
    // from a closed one.
    try {
        Q_BuscaPallet.open();
    } catch (...) {
        Q_BuscaPallet.close();
        throw;
    }
    if (Q_BuscaPallet.isEmpty()) {
        Aviso(S("Pallet \"") + resto + S("\" não encontrado!"));
        return;
    }
    const QString situacao = Q_BuscaPallet.fieldByName(S("SITUACAO")).asString();
    // Only complete (C) and incomplete (I) pallets may move; open and closed ones, and any status
    // not known here, are refused.
    if (situacao != QLatin1String("C") && situacao != QLatin1String("I")) {
        Aviso(S("Operação não permitida! O Pallet \"") + resto + S("\" está \"")
              + Q_BuscaPallet.fieldByName(S("SITUACAO_DESCRICAO")).asString() + S("\" !"));
        return;
    }
    const double idPallet = Q_BuscaPallet.fieldByName(S("ID_PALLET")).asFloat();

    // Chamber, mixing and market matter only for a pallet being stored; an exit goes straight to
    // the list.
    if (operacao_ == QLatin1String("E")) {
        // A chamber that is not found converts to 0, which leads to the lookup through the address
        // below.
        V_ID_CAMARA_ = BuscaValorCampo(S("zefra_mat.camara"), S("id_camara"), S("codigo_camara"), tela_.CodigoCamara())
                           .toDouble();
        // Without a chamber code the address's own chamber holds the rules: they never run on
        // no chamber at all.
        if (V_ID_CAMARA_ == 0 && V_ID_ENDERECO_ != 0)
            V_ID_CAMARA_ = BuscaValorCampo(S("zefra_mat.endereco_almoxarifado"), S("id_camara"),
                                           S("id_endereco_almoxarifado"), V_ID_ENDERECO_)
                               .toDouble();
        // These checks come before the id joins the list, so a refused pallet leaves the list as
        // it was. ConfirmaEntrada runs both rules again for each pallet inside its transaction.
        if (auto recusa = RegrasMistura(idPallet, V_ID_ENDERECO_, V_ID_CAMARA_)) {
            Aviso(recusa->texto, recusa->local, recusa->tamanhoFonte);
            return;
        }
        if (auto recusa = RegraMercado(idPallet, false)) {
            Aviso(recusa->texto, recusa->local, recusa->tamanhoFonte);
            return;
        }
    }

    const QString id = TextoId(idPallet);
    // Builds the inside of an IN list: "15", then "15, 20". Reading a pallet twice repeats its id,
    // which IN still returns as one row.
    clausula_in_ += (clausula_in_.isEmpty() ? QString() : S(", ")) + id;
    ultimo_pallet_lido_ = id;
    // Confirma works on the rows of the grid and not on the text list, so the grid has to be
    // reopened with the new id first.
    AbreGrid();
    Confirma();
}

// ---------------------------------------------------------------------------------------------
// Rules

std::optional<TEnderecamentoPallet::Recusa> TEnderecamentoPallet::RegrasMistura(double idPallet, double idEndereco,
                                                                                double idCamara)
{
    // Both statements of this method name the same three parameters, so one helper binds and opens
    // either; a new statement used with it needs all three.
    auto abre = [&](db::Query& q) {
        q.paramByName(S("ID_PALLET_LEITURA")).setAsFloat(idPallet);
        q.paramByName(S("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(idEndereco);
        q.paramByName(S("ID_CAMARA")).setAsFloat(idCamara);
        q.open();
    };
    // Finds the products already stored where mixing is forbidden, counted per address; an address
    // id of 0 widens the search to the whole chamber. Addresses that allow mixing give no rows and
    // so no objection. Stored mixed pallets have no product and drop out of the join.
    db::Query produtos;
    produtos.setSql(QStringList{
        S("SELECT /*PRG# 6304*/ P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, P.SEQUENCIAL_PRODUTO,"),
        S("       COUNT(*) QTDE_PALLETS,"),
        S("       NVL((SELECT PL.SEQUENCIAL_PRODUTO FROM ZEFRA_PCP.PALLET PL"),
        S("             WHERE PL.ID_PALLET = :ID_PALLET_LEITURA), 0) SEQUENCIAL_PRODUTO_LEITURA"),
        S("  FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO E, ZEFRA_PCP.PALLET PA, ZEFRA_VEN.PRODUTO P"),
        S(" WHERE E.ID_CAMARA = :ID_CAMARA"),
        S("   AND (E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO OR :ID_ENDERECO_ALMOXARIFADO = 0)"),
        S("   AND E.PERMITE_MISTURAR_PRODUTOS = 0"),
        S("   AND PA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"),
        S("   AND PA.ID_CAMARA = E.ID_CAMARA"),
        S("   AND P.SEQUENCIAL_PRODUTO = PA.SEQUENCIAL_PRODUTO"),
        S(" GROUP BY E.ID_ENDERECO_ALMOXARIFADO, P.CODIGO_PRODUTO, P.DESCRICAO, P.SEQUENCIAL_PRODUTO"),
    });
    abre(produtos);
    for (produtos.first(); !produtos.eof(); produtos.next()) {
        // The pallet's own product is no conflict. With product 7 stored, a pallet of 7 passes and
        // one of 9 is refused. A mixed pallet arrives as 0 through NVL, so it is compared as a
        // product different from 7.
        if (produtos.fieldByName(S("SEQUENCIAL_PRODUTO")).asFloat()
            == produtos.fieldByName(S("SEQUENCIAL_PRODUTO_LEITURA")).asFloat())
            continue;
        return Recusa{
            S("Já existem ") + produtos.fieldByName(S("QTDE_PALLETS")).asString() + S(" Pallets do Produto ")
                + produtos.fieldByName(S("CODIGO_PRODUTO")).asString() + S(" - ")
                + produtos.fieldByName(S("DESCRICAO_PRODUTO")).asString()
                + S(" endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!"),
            TLocalMensagem::Label1, 0};
    }

    // Needed beside the first query because an empty address gives that one no rows. Here a mixed
    // pallet is refused wherever mixing is forbidden, even if nothing is stored there yet.
    db::Query misto;
    misto.setSql(QStringList{
        S("SELECT /*PRG# 6304*/"),
        S("       (SELECT COUNT(*) FROM ZEFRA_PCP.PALLET"),
        S("         WHERE ID_PALLET = :ID_PALLET_LEITURA AND SEQUENCIAL_PRODUTO IS NULL) PALLET_MISTO,"),
        S("       (SELECT COUNT(*) FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO E"),
        S("         WHERE E.ID_CAMARA = :ID_CAMARA"),
        S("           AND (E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO OR :ID_ENDERECO_ALMOXARIFADO = 0)"),
        S("           AND E.PERMITE_MISTURAR_PRODUTOS = 0) NAO_MISTURA"),
        S("  FROM DUAL"),
    });
    abre(misto);
    // The select from DUAL returns exactly one row, so the counts are read without testing for an
    // empty result.
    if (misto.fieldByName(S("PALLET_MISTO")).asInteger() > 0 && misto.fieldByName(S("NAO_MISTURA")).asInteger() > 0)
        return Recusa{S("Em endereços que não permitem misturar produtos, não é permitido endereçar pallets mistos! "
                        "Por favor, verifique"),
                      TLocalMensagem::Label1, 0};
    return std::nullopt;
}

// A pallet bound for a market goes only to an address of that market, or to one that keeps none.
std::optional<TEnderecamentoPallet::Recusa> TEnderecamentoPallet::RegraMercado(double idPallet, bool naConfirmacao)
{
    // A pallet without a market converts to 0 and may go anywhere, so the address is not even
    // looked up.
    const double mercadoPallet
        = BuscaValorCampo(S("zefra_pcp.pallet"), S("id_destino_abate"), S("id_pallet"), idPallet).toDouble();
    if (mercadoPallet <= 0)
        return std::nullopt;
    const double mercadoEndereco = MercadoEndereco(V_ID_ENDERECO_);
    // For a pallet of market 3, an address with market 0 or 3 is accepted and one with market 5 is
    // refused.
    if (mercadoEndereco == 0 || mercadoEndereco == mercadoPallet)
        return std::nullopt;
    // On confirmation the list may hold several pallets, so the message names the one refused;
    // while reading, it is the pallet just read.
    if (naConfirmacao)
        return Recusa{S("Mercado de Destino do Pallet: ") + TextoId(idPallet)
                          + S(" difere do Mercado de Destino do Endereço."),
                      TLocalMensagem::Label1, 11};
    return Recusa{S("Mercado de Destino do Pallet difere do Mercado de Destino do Endereço."), TLocalMensagem::Panel1,
                  12};
}

// ---------------------------------------------------------------------------------------------
// Chamber and address

void TEnderecamentoPallet::EntraCamara()
{
    // The value on entering the field is what SaidaCamara compares with to tell a real change from
    // merely passing through.
    v_old_camara_ = tela_.CodigoCamara();
}

void TEnderecamentoPallet::EntraEndereco()
{
    v_old_endereco_ = tela_.CodigoEndereco();
}

void TEnderecamentoPallet::SaidaCamara()
{
    const double codigo = tela_.CodigoCamara();
    // No chamber is a valid choice: only its description is cleared, the address stays, and
    // LePallet takes the chamber from that address.
    if (codigo == 0) {
        tela_.setDescricaoCamara(QString());
        return;
    }
    // The join on addresses both ties the chamber to the company and repeats it once per address,
    // hence the DISTINCT. A chamber with no address in the company's warehouses is not found.
    db::Query camara;
    camara.setSql(QStringList{
        S("SELECT /*PRG# 6886*/DISTINCT C.id_camara, C.descricao"),
        S("  FROM ZEFRA_MAT.CAMARA C, ZEFRA_MAT.ENDERECO_ALMOXARIFADO E, ZEFRA_MAT.V_ALMOXARIFADO A"),
        S(" WHERE E.ID_CAMARA = C.ID_CAMARA"),
        S("   AND A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"),
        S("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        S("   AND C.ATIVO = 1"),
        S("   AND C.CODIGO_CAMARA = :CODIGO_CAMARA"),
    });
    camara.paramByName(S("CODIGO_EMPRESA")).setAsFloat(empresa_);
    camara.paramByName(S("CODIGO_CAMARA")).setAsFloat(codigo);
    camara.open();
    if (camara.isEmpty()) {
        tela_
            .MensagemDlg(S("Atenção! Câmara não encontrada ou não pertence a Empresa conectada. Por favor, verifique!"),
                         MsgIcon::Error);
        // A refused chamber is no chamber: the next pallet read goes by the address's own.
        tela_.setCodigoCamara(0);
        tela_.setDescricaoCamara(QString());
        tela_.FocaCamara();
        return;
    }
    // Pallets listed for another chamber are dropped. The old value is updated here as well
    // because a chamber read by label arrives without the field being entered.
    if (codigo != v_old_camara_) {
        v_old_camara_ = codigo;
        clausula_in_.clear();
    }
    tela_.setDescricaoCamara(camara.fieldByName(S("descricao")).asString());

    Q_Endereco.close();
    Q_Endereco.paramByName(S("CODIGO_CAMARA")).setAsFloat(codigo);
    Q_Endereco.paramByName(S("CODIGO_EMPRESA")).setAsFloat(empresa_);
    Q_Endereco.open();
    // A chamber without a free address leaves none chosen: an address of the chamber before
    // never stays behind the new chamber.
    const bool livre = !Q_Endereco.isEmpty();
    // Proposes the first free address by description, so after a chamber is read pallets can
    // follow without an address being chosen. Code, description and id are set together, to keep
    // the screen and V_ID_ENDERECO_ on the same address.
    tela_.setCodigoEndereco(livre ? Q_Endereco.fieldByName(S("CODIGO_ENDERECO")).asString() : QString());
    tela_.setDescricaoEndereco(livre ? Q_Endereco.fieldByName(S("DESCRICAO")).asString() : QString());
    V_ID_ENDERECO_ = livre ? Q_Endereco.fieldByName(S("ID_ENDERECO_ALMOXARIFADO")).asFloat() : 0;
}

void TEnderecamentoPallet::PesquisaCamara()
{
    tela_.FocaCamara();
    const QVariant escolhido = tela_.Pesquisa(
        SqlPesquisaCamaras(S("SELECT /*PRG# 6886*/DISTINCT C.CODIGO_CAMARA \"Código\", C.DESCRICAO \"Descrição\","
                             "numero_camara \"Número Câmara\""),
                           S("ZEFRA_MAT.V_ALMOXARIFADO"), empresa_),
        1, 1, 1);
    // A null choice means nothing was picked, and the chamber and address stay as they are.
    if (escolhido.isNull())
        return;
    tela_.setCodigoCamara(escolhido.toDouble());
    SaidaCamara();
}

// Clears screen and id together before leaving. SaidaEndereco has no return after its calls to
// this, so it relies on Abort not coming back; otherwise the refused address would be taken
// further down.
void TEnderecamentoPallet::RecusaEndereco(const QString& texto)
{
    Aviso(texto, TLocalMensagem::Label1);
    tela_.setCodigoEndereco(QString());
    tela_.setDescricaoEndereco(QString());
    V_ID_ENDERECO_ = 0;
    Abort();
}

// A blocked address is not taken: nothing read afterwards can go to it, nor to the address
// chosen before it.
void TEnderecamentoPallet::RecusaBloqueio(double idEndereco)
{
    // No reason means the address is not blocked and the caller carries on; with a reason, control
    // ends in Abort.
    const std::optional<QString> motivo = MotivoBloqueioEndereco(idEndereco);
    if (!motivo)
        return;
    tela_.MensagemDlg(S("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"") + *motivo
                          + S("\" !"),
                      MsgIcon::Error);
    tela_.setCodigoEndereco(QString());
    tela_.setDescricaoEndereco(QString());
    V_ID_ENDERECO_ = 0;
    Abort();
}

void TEnderecamentoPallet::SaidaEndereco()
{
    // The numeric value only tells whether an address was given and whether it changed; the search
    // itself goes by the text of the field, as BUSCA is bound as a string.
    const double valor = tela_.CodigoEndereco();
    if (valor != 0) {
        // Where the chamber is not asked for, its code is set to 0 so that the statement accepts
        // the address in any chamber; once found, the address fills in its own chamber.
        const bool informaCamara = InformaCamara();
        if (!informaCamara)
            tela_.setCodigoCamara(0);
        db::Query endereco;
        endereco.setSql(QStringList{
            S("SELECT /*PRG# 6304*/ E.ID_ENDERECO_ALMOXARIFADO, E.BUSCA CODIGO_ENDERECO, E.DESCRICAO,"),
            S("       C.CODIGO_CAMARA, E.TIPO_ENDERECO, E.ALOCADO,"),
            S("       (SELECT COUNT(*) FROM ZEFRA_PCP.PALLET PA"),
            S("         WHERE PA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO) NUMERO_PALLET_ENDERECADOS,"),
            S("       E.NUMERO_POSICOES"),
            S("  FROM zefra_mat.almoxarifado A, zefra_mat.camara C, zefra_mat.endereco_almoxarifado E"),
            S(" WHERE C.ID_CAMARA = E.ID_CAMARA"),
            S("   AND A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"),
            S("   AND E.ATIVO = 1"),
            S("   AND E.TIPO_ENDERECO IN ('U', 'L', 'C')"),
            S("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            S("   AND (C.CODIGO_CAMARA = :CODIGO_CAMARA OR :CODIGO_CAMARA = 0)"),
            S("   AND E.BUSCA = :CODIGO_ENDERECO"),
        });
        endereco.paramByName(S("CODIGO_EMPRESA")).setAsFloat(empresa_);
        endereco.paramByName(S("CODIGO_CAMARA")).setAsFloat(tela_.CodigoCamara());
        endereco.paramByName(S("CODIGO_ENDERECO")).setAsString(tela_.TextoEndereco());
        endereco.open();
        if (!endereco.isEmpty()) {
            const QString tipo = endereco.fieldByName(S("TIPO_ENDERECO")).asString();
            const double pallets = endereco.fieldByName(S("NUMERO_PALLET_ENDERECADOS")).asFloat();
            const double posicoes = endereco.fieldByName(S("NUMERO_POSICOES")).asFloat();
            // The capacity checks depend on the type: a unique address (U) takes one pallet and
            // must not be marked as allocated, a collective one (C) is limited by its positions,
            // and a free-use one (L) has no limit.
            if (tipo == QLatin1String("U") && pallets > 0)
                RecusaEndereco(S("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e já existe um pallet "
                                 "endereçado."));
            if (endereco.fieldByName(S("ALOCADO")).asInteger() == 1 && tipo == QLatin1String("U"))
                RecusaEndereco(S("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado já alocado."));
            // With 4 positions, 3 stored pallets leave room for one more and 4 are refused.
            if (tipo == QLatin1String("C") && pallets >= posicoes)
                RecusaEndereco(
                    S("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo com Capacidade para ")
                    + endereco.fieldByName(S("NUMERO_POSICOES")).asString() + S(" Pallets") + S("\r")
                    + S("e já existe(m) ") + endereco.fieldByName(S("NUMERO_PALLET_ENDERECADOS")).asString()
                    + S(" Pallets endereçados."));
            tela_.setDescricaoEndereco(QString());
            const double id = endereco.fieldByName(S("ID_ENDERECO_ALMOXARIFADO")).asFloat();
            // Runs before the id is stored, so a blocked address never reaches V_ID_ENDERECO_, not
            // even briefly.
            RecusaBloqueio(id);
            V_ID_ENDERECO_ = id;
            tela_.setDescricaoEndereco(endereco.fieldByName(S("DESCRICAO")).asString());
            if (!informaCamara)
                tela_.setCodigoCamara(endereco.fieldByName(S("CODIGO_CAMARA")).asFloat());
        } else {
            Aviso(S("Endereço não encontrado ou não disponível!"));
            // The code typed stays on screen, so the 0 here is what keeps LePallet from accepting
            // a pallet for an address that was not found.
            V_ID_ENDERECO_ = 0;
            tela_.setDescricaoEndereco(QString());
        }
    } else {
        tela_.setDescricaoEndereco(QString());
    }
    // Pallets gathered for the previous address must not be confirmed for this one, so a changed
    // value starts an empty list.
    if (valor != v_old_endereco_)
        ReiniciaLista();
}

void TEnderecamentoPallet::PesquisaEndereco()
{
    tela_.FocaEndereco();
    const bool informaCamara = InformaCamara();
    // The search dialog receives finished SQL text and no parameters, so company and chamber are
    // written into it through TextoId. The free-address condition is the same one SaidaCamara
    // uses, so both offer the same kind of address.
    QString sql = S("SELECT /*PRG# 6304*/ E.BUSCA \"Código\", E.DESCRICAO \"Descrição\"\n"
                    "  FROM ZEFRA_MAT.V_ALMOXARIFADO A, ZEFRA_MAT.CAMARA C, ZEFRA_MAT.ENDERECO_ALMOXARIFADO E\n"
                    " WHERE C.ID_CAMARA = E.ID_CAMARA\n"
                    "   AND A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
                    "   AND E.ATIVO = 1\n"
                    "   AND A.CODIGO_EMPRESA = ")
        + TextoId(empresa_) + S("\n") + S(kEnderecoLivre);
    // Only a number written here reaches the statement: the edit's value, never its text.
    if (informaCamara)
        sql += S("\n   AND C.CODIGO_CAMARA       = ") + TextoId(tela_.CodigoCamara());
    const QVariant escolhido = tela_.Pesquisa(sql, 1, 2, 1);
    if (escolhido.isNull())
        return;
    const QString busca = escolhido.toString();
    tela_.setCodigoEndereco(busca);

    // The chosen code is one of the listed addresses: the company's, and the chamber's when
    // the chamber is asked for (another chamber may use the same code).
    db::Query endereco;
    endereco.setSql(QStringList{
        S("SELECT /*PRG# 6304*/ E.ID_ENDERECO_ALMOXARIFADO, E.DESCRICAO"),
        S("  FROM ZEFRA_MAT.V_ALMOXARIFADO A, ZEFRA_MAT.CAMARA C, ZEFRA_MAT.ENDERECO_ALMOXARIFADO E"),
        S(" WHERE C.ID_CAMARA = E.ID_CAMARA"),
        S("   AND A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"),
        S("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        S("   AND (C.CODIGO_CAMARA = :CODIGO_CAMARA OR :CODIGO_CAMARA = 0)"),
        S("   AND E.BUSCA = :BUSCA"),
    });
    endereco.paramByName(S("CODIGO_EMPRESA")).setAsFloat(empresa_);
    // A chamber code of 0 switches the chamber condition off, matching the search above, which
    // adds that condition only when the chamber is asked for.
    endereco.paramByName(S("CODIGO_CAMARA")).setAsFloat(informaCamara ? tela_.CodigoCamara() : 0);
    endereco.paramByName(S("BUSCA")).setAsString(busca);
    endereco.open();
    V_ID_ENDERECO_ = endereco.isEmpty() ? 0 : endereco.fieldByName(S("ID_ENDERECO_ALMOXARIFADO")).asFloat();
    // Here the id is already stored when blocking is tested; a refusal sets it back to 0 and
    // leaves before the description is filled in.
    RecusaBloqueio(V_ID_ENDERECO_);
    tela_.setDescricaoEndereco(endereco.isEmpty() ? QString() : endereco.fieldByName(S("DESCRICAO")).asString());
}

// ---------------------------------------------------------------------------------------------
// The list and its confirmation

void TEnderecamentoPallet::AbreGrid()
{
    Q_EnderecamentoPallet.close();
    // The last substitution used up the marker, so the template is put back first; otherwise the
    // new ids would find no place to go.
    Q_EnderecamentoPallet.setSql(sqlEnderecamentoPallet_);
    // The list holds ids this class wrote; anything before its first digit is dropped.
    QString lista = clausula_in_;
    // A list such as ", 20" becomes "20", as a leading comma would make the IN list invalid SQL.
    qsizetype inicio = 0;
    while (inicio < lista.size() && !lista.at(inicio).isDigit())
        ++inicio;
    lista = lista.mid(inicio);
    // The text "15, 20" becomes AND PA.ID_PALLET IN (15, 20). An empty list cannot be written as
    // IN (), so it looks for id 0 and the grid opens empty, provided no pallet has that id.
    SubstituiSQL(Q_EnderecamentoPallet, kMarcaClausulaIn,
                 lista.isEmpty() ? S(" AND PA.ID_PALLET IN (0)") : S(" AND PA.ID_PALLET IN (") + lista + S(")"));
    Q_EnderecamentoPallet.open();
    tela_.CarregaGrid(Q_EnderecamentoPallet);
}

void TEnderecamentoPallet::ReiniciaLista()
{
    // The list is emptied before the grid is reopened, and an open transaction is rolled back in
    // between, so the grid does not read changes that are being dropped.
    clausula_in_.clear();
    if (Q_EnderecamentoPallet.active()) {
        db::Database& banco = Banco(Q_EnderecamentoPallet);
        if (banco.inTransaction())
            banco.rollback();
    }
    AbreGrid();
}

// The ids are copied out first, so the loops that call the package do not depend on the grid's
// position; the cursor then goes back to the first row.
std::vector<double> TEnderecamentoPallet::PalletsDoGrid()
{
    std::vector<double> ids;
    db::Query& grid = Q_EnderecamentoPallet;
    for (grid.first(); !grid.eof(); grid.next())
        ids.push_back(grid.fieldByName(S("ID_PALLET")).asFloat());
    grid.first();
    return ids;
}

void TEnderecamentoPallet::Confirma()
{
    if (!Q_EnderecamentoPallet.active() || Q_EnderecamentoPallet.isEmpty()) {
        Aviso(S("Pallet não informado!"));
        return;
    }
    // LePallet applies the address rules only to entries, so with no operation chosen a pallet is
    // still listed, and it is stopped here before anything is stored.
    if (operacao_ == QLatin1String("S"))
        ConfirmaSaida();
    else if (operacao_ == QLatin1String("E"))
        ConfirmaEntrada();
    else
        Aviso(S("Necessário informar a Operação!"));
}

void TEnderecamentoPallet::ConfirmaSaida()
{
    db::Database& banco = Banco(Q_EnderecamentoPallet);
    // All pallets of the list share one transaction: if the package refuses one, the others taken
    // out in the same run are undone too.
    try {
        if (!banco.inTransaction())
            banco.startTransaction();
        db::Query desaloca;
        // One block serves each pallet; only its parameter changes between executions.
        desaloca.setSql(S(" begin   zefra_pcp.pkg_pallet.desalocar_pallet(:p_id_pallet);   end;"));
        for (double id : PalletsDoGrid()) {
            desaloca.paramByName(S("p_id_pallet")).setAsFloat(id);
            desaloca.execSql();
        }
        // Reopening before the commit keeps a failure to load the grid inside the try, where the
        // movements can still be rolled back.
        AbreGrid();
        banco.commit();
        tela_.setCodigoLido(QString());
    } catch (...) {
        // The message is read while the exception is current and before the rollback, then thrown
        // again with the cancellation note. The list of read pallets is not emptied here, unlike
        // after a failed entry.
        const QString texto = ExceptionText(std::current_exception());
        if (banco.inTransaction())
            banco.rollback();
        throw Exception(texto + S("\r\r") + S("Operação cancelada!"));
    }
}

void TEnderecamentoPallet::ConfirmaEntrada()
{
    db::Database& banco = Banco(Q_EnderecamentoPallet);
    // Declared outside the try because a refused rule is no exception: the loop only records it,
    // and rollback and message follow after the try.
    std::optional<Recusa> recusa;
    try {
        if (!banco.inTransaction())
            banco.startTransaction();
        db::Query aloca;
        aloca.setSql(S("begin    zefra_pcp.pkg_pallet.alocar_pallet(:p_id_pallet, :p_id_endereco_almoxarifado, "
                       ":p_id_camara);   end;"));
        for (double id : PalletsDoGrid()) {
            // Market first, then mixing, each before the package is called for that pallet. The
            // order decides which message the operator sees when both rules object.
            recusa = RegraMercado(id, true);
            if (!recusa)
                recusa = RegrasMistura(id, V_ID_ENDERECO_, V_ID_CAMARA_);
            // Stops at the first refusal. Pallets already passed to the package in this loop are
            // still uncommitted, so the rollback below undoes them: with three pallets and the
            // second refused, none is stored.
            if (recusa)
                break;
            aloca.paramByName(S("p_id_pallet")).setAsFloat(id);
            aloca.paramByName(S("p_id_endereco_almoxarifado")).setAsFloat(V_ID_ENDERECO_);
            aloca.paramByName(S("p_id_camara")).setAsFloat(V_ID_CAMARA_);
            aloca.execSql();
        }
    } catch (...) {
        // The text is kept before the rollback and the reload of the grid, which also talk to the
        // database, and is thrown once the screen is back in order.
        const QString texto = ExceptionText(std::current_exception());
        if (banco.inTransaction())
            banco.rollback();
        // The pallet just read is what the package refused: it leaves the list, and so does
        // the rest of the list that this confirmation could not store.
        const qsizetype ultimo = clausula_in_.lastIndexOf(S(", "));
        clausula_in_ = ultimo < 0 ? QString() : clausula_in_.left(ultimo);
        ReiniciaLista();
        tela_.setCodigoLido(QString());
        throw Exception(texto + S("\r\r") + S("Operação cancelada!"));
    }

    if (recusa) {
        // The operator reads the refusal with nothing held open.
        banco.rollback();
        // One refused pallet empties the whole list, so each pallet of that list has to be read
        // again.
        ReiniciaLista();
        tela_.setCodigoLido(QString());
        Aviso(recusa->texto, recusa->local, recusa->tamanhoFonte);
        return;
    }
    // The grid is reloaded within the transaction and so shows the pallets at their new address;
    // the commit then makes the movements last, and only afterwards is the code field cleared for
    // the next reading.
    AbreGrid();
    banco.commit();
    tela_.setCodigoLido(QString());
}
