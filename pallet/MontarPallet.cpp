/*
 * Carries a new pallet from the opening of its dialog to the inserted row, reaching the window
 * only through tela_. Abre comes first: it reads the company's parameters, reserves the pallet id
 * and resets the permission flags that later calls test. The exit checks fill in descriptions and
 * catch some bad codes early, but Confirma tests the ticked product, customer and contract again
 * before it gathers a TPalletNovo for Inserir_Pallet. The chamber id travels apart from that
 * record, in v_IdCamara.
 */
#include "pallet/MontarPallet.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"

namespace {

// A value for a nullable numeric column: null for 0.
QVariant NuloSeZero(double valor)
{
    // For optional references, where 0 on the screen means none: customer 0 is stored as NULL,
    // customer 1520 as 1520.
    return valor == 0 ? QVariant() : QVariant(valor);
}

// Compares text, so only an empty field or exactly "0" counts as empty. An entry such as "00"
// passes here and is left to Existe.
bool Vazio(const QString& codigo)
{
    return codigo.isEmpty() || codigo == QLatin1String("0");
}

// A code that names nothing would create a pallet of product 0 or of an unknown customer.
bool Existe(const char* tabela, const char* chave, const QString& codigo)
{
    // The key column is both searched and returned, so a null result means that no row matched,
    // not that some description is empty.
    return !BuscaValorCampo(QLatin1String(tabela), QLatin1String(chave), QLatin1String(chave), codigo).isNull();
}

} // namespace

TMontarPallet::TMontarPallet(TTelaMontarPallet& tela)
    : tela_(tela)
{
    // Only the statement is set here. The company is bound and the query opened in Abre, so each
    // opening of the dialog reads the parameters afresh.
    Q_Parametros.setSql(QStringList{
        QStringLiteral("select /*PRG# 6312*/ mensagem_automatica, imp_etiqueta_montagem_pallet, "),
        QStringLiteral(
            "       utiliza_bloq_destino_pallet_ov, desmontar_pallet_comp_padrao, desmontar_pallet_ler_etq_exp "),
        QStringLiteral("  from zefra_pcp.parametros "),
        QStringLiteral(" where codigo_empresa = :codigo_empresa "),
    });
}

QString TMontarPallet::TextoProdutoInexistente()
{
    return S("Produto não cadastrado!");
}

QString TMontarPallet::TextoClienteInexistente()
{
    return S("Cliente não cadastrado!");
}

QString TMontarPallet::TextoContratoInexistente()
{
    return S("Contrato (Ordem Venda) não cadastrado!");
}

QString TMontarPallet::TextoLayoutInativo(const QString& layout)
{
    return S("O Layout (") + layout + S(") encontra-se inativo! Por favor, verifique! ");
}

void TMontarPallet::Informa(const QString& texto)
{
    tela_.Mensagem(texto, S("Informação"), MsgIcon::Information);
}

void TMontarPallet::Adverte(const QString& texto, const QString& titulo)
{
    tela_.Mensagem(texto, titulo, MsgIcon::Warning);
}

// The result is always false, which lets Confirma show the message, move the focus and leave in
// one return statement.
bool TMontarPallet::Recusa(const QString& texto, TCampoMontagem campo)
{
    Informa(texto);
    tela_.Foca(campo);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Opening

void TMontarPallet::Abre()
{
    nomeTerminal = NomeEstacao();
    v_IdCamara = QVariant();
    // Lowered while the default is ticked below, because PermiteAlterarDesmontaAutomatico accepts
    // every change as long as this flag is false. With the flag still true from an earlier
    // opening, the company's rule could refuse the dialog's own default.
    setouDesmontarAutomaticoDefault = false;

    const QVariant empresa = GetEmpresaAtual();
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa.toDouble());
    Q_Parametros.open();
    // A company without a parameter row starts with the box unticked, as does one whose value is
    // anything but 1.
    tela_.Marca(TMarcaMontagem::DesmontaAutomatico,
                !Q_Parametros.isEmpty()
                    && Q_Parametros.fieldByName(QStringLiteral("DESMONTAR_PALLET_LER_ETQ_EXP")).asInteger() == 1);
    // From here on a change of the box counts as the operator's and is put to the company's rule.
    setouDesmontarAutomaticoDefault = true;

    // The id is taken now so that the screen can show it. Confirma passes the field's value on,
    // and Inserir_Pallet draws another number only when that value is 0.
    tela_.SetValor(TCampoMontagem::IdPallet, ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET")));
    tela_.Marca(TMarcaMontagem::Cliente, false);
    tela_.Marca(TMarcaMontagem::Contrato, false);
    tela_.Marca(TMarcaMontagem::Produto, true);
    // A permission proven in an earlier opening does not carry over: the next choice of a mixed
    // pallet asks again where the company requires it.
    validouPalletMisto = false;

    utilizaPermissaoMisto
        = BuscaValorCampo(QStringLiteral("ZEFRA_PCP.PARAMETROS"), QStringLiteral("UTILIZA_PERMISSAO_PALLET_MISTO"),
                          QStringLiteral("CODIGO_EMPRESA"), empresa);
}

// ---------------------------------------------------------------------------------------------
// Permissions

bool TMontarPallet::PermiteMisto()
{
    // Three cases pass without a password: the parameter is null, it differs from 1, or a
    // permitted user was already proven since Abre.
    if (utilizaPermissaoMisto.isNull() || utilizaPermissaoMisto.toDouble() != 1 || validouPalletMisto)
        return true;
    QString usuario;
    // A password dialog that proves nobody refuses without a further message; the notice below is
    // for a proven user who lacks the right.
    if (!tela_.ProvaUsuario(usuario))
        return false;
    if (PermiteMontarPalletMisto(usuario))
        return true;
    Informa(S("Usuário sem permissão para montar Pallet Misto!"));
    return false;
}

bool TMontarPallet::PermiteMontarPalletMisto(const QString& usuario)
{
    db::Query q;
    q.setSql(QStringList{QStringLiteral("SELECT /*PRG #7637*/ PERMITE_MONTAR_PALLET_MISTO"),
                         QStringLiteral("  FROM ZEFRA_RH.FUNCIONARIO"), QStringLiteral(" WHERE USERNAME = :USUARIO")});
    q.paramByName(QStringLiteral("USUARIO")).setAsString(usuario);
    q.open();
    // The right belongs to the user name just proven, which need not be the one logged in to the
    // database. An unknown name or a null right counts as no permission.
    const bool permite = !q.isEmpty() && q.field(0).asInteger() == 1;
    // Remembered for PermiteMisto, so that choosing the mixed type again does not bring the
    // password dialog back. A refusal stores false, and the next attempt asks again.
    validouPalletMisto = permite;
    return permite;
}

bool TMontarPallet::PermiteAlterarDesmontaAutomatico()
{
    if (!setouDesmontarAutomaticoDefault)
        return true;
    // "N" refuses everybody, and "P" accepts only users listed for this company. Any other value,
    // an empty one or a missing parameter row falls through to the final true.
    const QString comportamento = Q_Parametros.isEmpty()
        ? QString()
        : Q_Parametros.fieldByName(QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO")).asString();
    if (comportamento == QLatin1String("N")) {
        Adverte(S("Operação não permitida! Nos parâmetros de produção não está permitido alterar o "
                  "comportamento de Desmontagem Automática de Pallet."),
                S("Atenção"));
        return false;
    }
    if (comportamento == QLatin1String("P")) {
        db::Query q;
        q.setSql(QStringLiteral("SELECT 1 FROM ZEFRA_PCP.PARAMETROS_USUARIO_PALLET WHERE USUARIO = :USUARIO AND "
                                "CODIGO_EMPRESA = :CODIGO_EMPRESA"));
        // The list is searched by the database user, unlike the mixed pallet right, which goes by
        // the name proven in the password dialog.
        q.paramByName(QStringLiteral("USUARIO")).setAsString(GetUsuarioBanco());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(GetEmpresaAtual().toDouble());
        q.open();
        if (q.isEmpty()) {
            Adverte(S("Operação não permitida! Funcionário sem permissão para alterar o Comportamento de "
                      "Desmontagem automática de Pallet"),
                    S("Atenção"));
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Exit checks

bool TMontarPallet::SaiProduto()
{
    // Never holds the operator in the field: an unknown code merely empties the description, and
    // Confirma refuses it later if the product is ticked.
    tela_.SetDescricao(TCampoMontagem::Produto,
                       BuscaValorCampo(QStringLiteral("ZEFRA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                       QStringLiteral("CODIGO_PRODUTO"), tela_.Texto(TCampoMontagem::Produto))
                           .toString());
    return true;
}

bool TMontarPallet::SaiContrato()
{
    const QVariant descricao = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("ID_ORDEM_VENDA"), tela_.Texto(TCampoMontagem::Contrato));
    tela_.SetDescricao(TCampoMontagem::Contrato, descricao.toString());
    // The mismatch is only a warning here; OK refuses it.
    if (!descricao.isNull())
        ValidaClienteContrato();
    return true;
}

bool TMontarPallet::SaiCliente()
{
    tela_.SetDescricao(TCampoMontagem::Cliente,
                       BuscaValorCampo(QStringLiteral("ZEFRA_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
                                       QStringLiteral("CODIGO_CLIENTE"), tela_.Texto(TCampoMontagem::Cliente))
                           .toString());
    // Without a contract there is no customer to compare with. As in SaiContrato the result is
    // ignored, so a mismatch shows its warning but does not block the exit.
    if (tela_.Valor(TCampoMontagem::Contrato) != 0)
        ValidaClienteContrato();
    return true;
}

bool TMontarPallet::SaiCamara()
{
    const double codigo = tela_.Valor(TCampoMontagem::Camara);
    if (codigo == 0) {
        tela_.SetDescricao(TCampoMontagem::Camara, QString());
        return true;
    }
    db::Query q;
    q.setSql(QStringLiteral("SELECT /*PRG# 7637*/ id_camara, descricao FROM zefra_mat.camara WHERE codigo_camara = "
                            ":codigo_camara "));
    q.paramByName(QStringLiteral("codigo_camara")).setAsFloat(codigo);
    q.open();
    if (!q.isEmpty()) {
        tela_.SetDescricao(TCampoMontagem::Camara, q.fieldByName(QStringLiteral("descricao")).asString());
        // Kept from the same row as the description. Confirma looks the id up once more from the
        // field's text, so the insert does not depend on this exit having run.
        v_IdCamara = q.fieldByName(QStringLiteral("id_camara")).value();
        return true;
    }
    Informa(S("Câmara de Origem Inexistente! "));
    // Back to 0, which this check accepts as no chamber, so the operator can leave the field on
    // the next try instead of being held by the same bad code.
    tela_.SetValor(TCampoMontagem::Camara, 0);
    tela_.SetDescricao(TCampoMontagem::Camara, QString());
    tela_.Foca(TCampoMontagem::Camara);
    return false;
}

bool TMontarPallet::SaiDestino()
{
    if (tela_.Valor(TCampoMontagem::Destino) == 0) {
        tela_.SetDescricao(TCampoMontagem::Destino, QString());
        return true;
    }
    // Only rows of type 'D' count, and NVL treats a destination with a null ATIVO as active. A row
    // with ATIVO 0 is therefore reported just like a code that does not exist.
    const QVariant descricao = BuscaValorCampo(QStringLiteral("ZEFRA_PEC.DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("ID_DESTINO_ABATE"), tela_.Texto(TCampoMontagem::Destino),
                                               QStringLiteral("TIPO_DESTINO = 'D' AND NVL(ATIVO,1) = 1 "));
    if (!descricao.isNull()) {
        tela_.SetDescricao(TCampoMontagem::Destino, descricao.toString());
        return true;
    }
    Adverte(S("Destino Abate não cadastrado ou inativo!"), S("Atenção"));
    tela_.SetValor(TCampoMontagem::Destino, 0);
    tela_.SetDescricao(TCampoMontagem::Destino, QString());
    tela_.Foca(TCampoMontagem::Destino);
    return false;
}

bool TMontarPallet::SaiLayout(TCampoMontagem campo)
{
    // An empty edit holds no layout yet; OK asks for it.
    const QString layout = tela_.Texto(campo);
    if (layout.isEmpty())
        return true;
    tela_.SetDescricao(campo,
                       BuscaValorCampo(QStringLiteral("ZEFRA_VEN.LAYOUT_EXP"), QStringLiteral("DESCRICAO"),
                                       QStringLiteral("ID_LAYOUT_EXP"), layout)
                           .toString());
    // The description is already filled in at this point, so the operator sees which layout is
    // refused. The typed code stays in the field, whereas a refused chamber or destination is set
    // back to 0.
    if (LayoutExpAtivo(tela_.Valor(campo)) != 0)
        return true;
    tela_.Mensagem(TextoLayoutInativo(layout), QStringLiteral("Erro"), MsgIcon::Error);
    tela_.Foca(campo);
    return false;
}

bool TMontarPallet::ValidaClienteContrato()
{
    // The comparison needs both boxes ticked. With only a contract or only a customer in use
    // nothing can conflict, and the check passes silently.
    if (!tela_.Marcado(TMarcaMontagem::Contrato) || !tela_.Marcado(TMarcaMontagem::Cliente))
        return true;
    QVariant clienteContrato;
    bool confere = false;
    try {
        clienteContrato = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.ORDEM_VENDA"), QStringLiteral("CODIGO_CLIENTE"),
                                          QStringLiteral("ID_ORDEM_VENDA"), tela_.Texto(TCampoMontagem::Contrato));
        // A contract without a customer, or one that was not found, is a mismatch too. The codes
        // are compared as numbers, so leading zeros in the typed text make no difference.
        confere = !clienteContrato.isNull() && clienteContrato.toDouble() == tela_.Valor(TCampoMontagem::Cliente);
    } catch (const EAbort&) {
        // An abort is passed on untouched; the general handler below would otherwise turn it into
        // a mismatch warning.
        throw;
    } catch (...) {
        // A contract that cannot be read is no proof of its customer: it counts as a mismatch.
        confere = false;
    }
    if (confere)
        return true;
    // When the contract's customer could not be read, the variant is still null and the first pair
    // of parentheses in the message stays empty.
    Adverte(S("O Cliente do contrato (") + clienteContrato.toString() + S(") é diferente do cliente informado na Tela(")
                + tela_.Texto(TCampoMontagem::Cliente) + S(").") + S("\r") + S("Informe apenas 1 cliente!"),
            QString());
    return false;
}

// ---------------------------------------------------------------------------------------------
// OK

bool TMontarPallet::Confirma()
{
    // A ticked layout needs a value of at least 1, so an empty field, read as 0, is refused. An
    // unticked layout is not checked at all.
    if (tela_.Marcado(TMarcaMontagem::LayoutPallet) && tela_.Valor(TCampoMontagem::LayoutPallet) < 1)
        return Recusa(S("É necessário informar o layout da Etiqueta Pallet corretamente!"),
                      TCampoMontagem::LayoutPallet);
    if (tela_.Marcado(TMarcaMontagem::LayoutCaixa) && tela_.Valor(TCampoMontagem::LayoutCaixa) < 1)
        return Recusa(S("É necessário informar o layout da Etiqueta Caixa corretamente!"), TCampoMontagem::LayoutCaixa);

    // Kept in a local because it decides two things: whether the product is checked here, and
    // whether the pallet is written as "N" or "M" below.
    const bool produto = tela_.Marcado(TMarcaMontagem::Produto);
    if (produto) {
        const QString codigo = tela_.Texto(TCampoMontagem::Produto);
        if (Vazio(codigo))
            return Recusa(S("É necessário informar o Produto!"), TCampoMontagem::Produto);
        if (!Existe("ZEFRA_VEN.PRODUTO", "CODIGO_PRODUTO", codigo))
            return Recusa(TextoProdutoInexistente(), TCampoMontagem::Produto);
    }
    if (tela_.Marcado(TMarcaMontagem::Cliente)) {
        const QString codigo = tela_.Texto(TCampoMontagem::Cliente);
        if (Vazio(codigo))
            return Recusa(S("É necessário informar o Cliente!"), TCampoMontagem::Cliente);
        if (!Existe("ZEFRA_FIN.CLIENTE", "CODIGO_CLIENTE", codigo))
            return Recusa(TextoClienteInexistente(), TCampoMontagem::Cliente);
    }
    if (tela_.Marcado(TMarcaMontagem::Contrato)) {
        const QString codigo = tela_.Texto(TCampoMontagem::Contrato);
        if (Vazio(codigo))
            return Recusa(S("É necessário informar o Contrato!"), TCampoMontagem::Contrato);
        if (!Existe("ZEFRA_VEN.ORDEM_VENDA", "ID_ORDEM_VENDA", codigo))
            return Recusa(TextoContratoInexistente(), TCampoMontagem::Contrato);
        // ValidaClienteContrato has already shown its warning, so only the focus is moved here;
        // going through Recusa would show a second message.
        if (!ValidaClienteContrato()) {
            tela_.Foca(TCampoMontagem::Contrato);
            return false;
        }
    }

    // Replaces whatever SaiCamara left behind, so the id matches the field as it stands at OK.
    // Inserir_Pallet reads this member, which must therefore be set before the call. A code that
    // finds no chamber gives null, and the pallet is stored without one.
    v_IdCamara = BuscaValorCampo(QStringLiteral("zefra_mat.camara"), QStringLiteral("id_camara"),
                                 QStringLiteral("codigo_camara"), tela_.Texto(TCampoMontagem::Camara));

    TPalletNovo novo;
    novo.tipo = produto ? QStringLiteral("N") : QStringLiteral("M");
    novo.codigoProduto = tela_.Texto(TCampoMontagem::Produto);
    novo.idDestinoAbate = tela_.Valor(TCampoMontagem::Destino);
    novo.desmontaAutomatico = tela_.Marcado(TMarcaMontagem::DesmontaAutomatico) ? 1 : 0;
    novo.codigoCliente = tela_.Valor(TCampoMontagem::Cliente);
    novo.idContrato = tela_.Valor(TCampoMontagem::Contrato);
    novo.idPallet = tela_.Valor(TCampoMontagem::IdPallet);
    novo.taraPallet = tela_.Valor(TCampoMontagem::TaraPallet);
    novo.taraRack = tela_.Valor(TCampoMontagem::TaraRack);
    novo.taraStrech = tela_.Valor(TCampoMontagem::TaraStrech);
    novo.taraCantoneira = tela_.Valor(TCampoMontagem::TaraCantoneira);
    // Assigned only once the insert has returned. If it throws, id_pallet keeps its previous value
    // and the error goes to the caller.
    id_pallet = Inserir_Pallet(novo);
    return true;
}

// The typed product code is first translated into SEQUENCIAL_PRODUTO, the key that the pallet row
// stores. The row then goes in through a single PL/SQL block.
double TMontarPallet::Inserir_Pallet(const TPalletNovo& pallet)
{
    double sequencial = 0;
    try {
        db::Query produto;
        produto.setSql(QStringList{QStringLiteral("SELECT /*PRG# 7637*/ SEQUENCIAL_PRODUTO FROM ZEFRA_VEN.PRODUTO "),
                                   QStringLiteral(" WHERE CODIGO_PRODUTO = :PRODUTO")});
        produto.paramByName(QStringLiteral("PRODUTO")).setAsString(pallet.codigoProduto);
        produto.open();
        if (!produto.isEmpty())
            sequencial = produto.field(0).asFloat();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        // No product (the "0" of a mixed pallet) leaves the sequential at 0; a one-product
        // pallet's product was checked before.
        sequencial = 0;
    }

    // Insert and commit travel in one call, so a caller cannot roll the pallet back afterwards.
    // The commit also ends any transaction already open on the same session, so pending work must
    // not be left there before calling this.
    db::Query insere;
    insere.setSql(QStringList{
        QStringLiteral(" BEGIN  "),
        QStringLiteral(" INSERT /*PRG# 7637*/ INTO zefra_pcp.pallet   "),
        QStringLiteral(
            "   (id_pallet, sequencial_produto, data_abertura, usuario_abertura, situacao, codigo_cliente, "),
        QStringLiteral("    id_camara, id_ordem_venda, desmontar_automatico, id_destino_abate, tipo, tara_pallet, "),
        QStringLiteral("    tara_rack, tara_strech, tara_cantoneira, origem, nome_terminal) "),
        QStringLiteral(" VALUES "),
        QStringLiteral("   (:id_pallet, :produto, sysdate, trim(user), 'I', :cliente, :id_camara, :id_ordem_venda, "),
        QStringLiteral("    :desmontar_automatico, :id_destino_abate, :tipo, :tara_pallet, :tara_rack, :tara_strech, "),
        QStringLiteral("    :tara_cantoneira, 'E', :nome_terminal); "),
        QStringLiteral(" commit;"),
        QStringLiteral(" end;"),
    });
    // Sets the type before the value, so that a null is still bound as a number and not as a
    // parameter of unknown type.
    auto numero = [&](const char* nome, const QVariant& valor) {
        db::Param& p = insere.paramByName(QLatin1String(nome));
        p.setDataType(db::ParamType::Float);
        p.setValue(valor);
    };
    numero("id_pallet",
           pallet.idPallet != 0 ? pallet.idPallet : ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET")));
    // A mixed pallet has no single product and gets NULL here, even when the lookup above found
    // one for the text in the field.
    numero("produto", pallet.tipo == QLatin1String("N") ? QVariant(sequencial) : QVariant());
    numero("cliente", NuloSeZero(pallet.codigoCliente));
    numero("id_ordem_venda", NuloSeZero(pallet.idContrato));
    numero("id_destino_abate", NuloSeZero(pallet.idDestinoAbate));
    numero("id_camara", v_IdCamara.isNull() ? QVariant() : QVariant(v_IdCamara.toDouble()));
    insere.paramByName(QStringLiteral("desmontar_automatico")).setAsInteger(pallet.desmontaAutomatico);
    insere.paramByName(QStringLiteral("tipo")).setAsString(pallet.tipo);
    // The tares skip NuloSeZero: a weight of 0 is a real value and is stored as 0, not as NULL.
    numero("tara_pallet", pallet.taraPallet);
    numero("tara_rack", pallet.taraRack);
    numero("tara_strech", pallet.taraStrech);
    numero("tara_cantoneira", pallet.taraCantoneira);
    insere.paramByName(QStringLiteral("nome_terminal")).setAsString(nomeTerminal);
    insere.execSql();
    // Read back from the parameter because the id may have been drawn from the sequence above, in
    // which case the record passed in still holds 0.
    return insere.paramByName(QStringLiteral("id_pallet")).value().toDouble();
}

TLayoutsMontagem TMontarPallet::Layouts()
{
    // Reads the dialog at the moment of the call, so tela_ must still be alive and its fields
    // unchanged since OK. Each layout is copied whether ticked or not; the usa flags tell the
    // reader which ones count.
    TLayoutsMontagem l;
    l.usaLayoutPallet = tela_.Marcado(TMarcaMontagem::LayoutPallet);
    l.layoutPallet = tela_.Valor(TCampoMontagem::LayoutPallet);
    l.textoLayoutPallet = tela_.Texto(TCampoMontagem::LayoutPallet);
    l.usaLayoutCaixa = tela_.Marcado(TMarcaMontagem::LayoutCaixa);
    l.layoutCaixa = tela_.Valor(TCampoMontagem::LayoutCaixa);
    l.textoLayoutCaixa = tela_.Texto(TCampoMontagem::LayoutCaixa);
    return l;
}
