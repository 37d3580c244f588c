#include "pallet/U_PalletMontar.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_VerificaSenha.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <tuple>

QPointer<TF_PalletMontar> F_PalletMontar;

namespace {

const QString kInformacao = S("Informação");

QString TextoInativo(const QString& layout)
{
    return S("O Layout (") + layout + S(") encontra-se inativo! Por favor, verifique! ");
}

void Informa(QWidget* pai, const QString& texto)
{
    Messages().messageBox(pai, texto, kInformacao, MsgIcon::Information, MsgOk);
}

void Adverte(QWidget* pai, const QString& texto, const QString& titulo = S("Atenção"))
{
    Messages().messageBox(pai, texto, titulo, MsgIcon::Warning, MsgOk);
}

// A value for a nullable numeric column: null for 0.
QVariant NuloSeZero(double valor)
{
    return valor == 0 ? QVariant() : QVariant(valor);
}

} // namespace

void TCheckBoxConfirmado::nextCheckState()
{
    bool muda = true;
    if (aoEditar && !Guard([&] { muda = aoEditar(); }))
        muda = false;
    if (muda)
        QCheckBox::nextCheckState();
}

QString TF_PalletMontar::TextoProdutoInexistente()
{
    return S("Produto não cadastrado!");
}

QString TF_PalletMontar::TextoClienteInexistente()
{
    return S("Cliente não cadastrado!");
}

QString TF_PalletMontar::TextoContratoInexistente()
{
    return S("Contrato (Ordem Venda) não cadastrado!");
}

TF_PalletMontar::TF_PalletMontar(QWidget* owner)
    : TFilter5(owner)
{
    setObjectName(QStringLiteral("F_PalletMontar"));
    setWindowTitle(S("Montar Pallet"));
    Q_Parametros.setSql(QStringList{
        QStringLiteral("select /*PRG# 6312*/ mensagem_automatica, imp_etiqueta_montagem_pallet, "),
        QStringLiteral("       utiliza_bloq_destino_pallet_ov, desmontar_pallet_comp_padrao, desmontar_pallet_ler_etq_exp "),
        QStringLiteral("  from zefra_pcp.parametros "),
        QStringLiteral(" where codigo_empresa = :codigo_empresa "),
    });
    MontaTela();
}

void TF_PalletMontar::MontaTela()
{
    QWidget* area = ClientArea();
    auto* grade = new QGridLayout(area);
    int linha = 0;

    auto numero = [&](const char* nome, int decimais) {
        auto* e = new TNumEdit(area);
        e->setObjectName(QLatin1String(nome));
        e->SetDecimals(decimais);
        e->SetShowSeparator(false);
        e->setText(QString());
        return e;
    };
    auto marca = [&](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, area);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    // One line of a code field: its title (a label or a check box), the edit, the lookup
    // button and the description.
    auto campo = [&](QWidget* titulo, const char* edit, const char* botao, const char* descricao,
                     const QString& dica = QString(), const QString& textoDescricao = QString()) {
        TNumEdit* e = numero(edit, 0);
        auto* b = new QToolButton(area);
        b->setObjectName(QLatin1String(botao));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(dica);
        auto* d = new QLabel(textoDescricao, area);
        d->setObjectName(QLatin1String(descricao));
        d->setMinimumWidth(260);
        grade->addWidget(titulo, linha, 0);
        grade->addWidget(e, linha, 1);
        grade->addWidget(b, linha, 2);
        grade->addWidget(d, linha, 3);
        ++linha;
        return std::tuple<TNumEdit*, QToolButton*, QLabel*>(e, b, d);
    };
    auto dica = [&](const QString& texto) { grade->addWidget(new QLabel(texto, area), linha++, 1, 1, 3); };

    auto* tipo = new QHBoxLayout;
    rbProduto = new QRadioButton(S("Produto"), area);
    rbProduto->setObjectName(QStringLiteral("rbProduto"));
    rbMisto = new QRadioButton(S("Misto"), area);
    rbMisto->setObjectName(QStringLiteral("rbMisto"));
    tipo->addWidget(rbProduto);
    tipo->addWidget(rbMisto);
    tipo->addStretch();
    grade->addLayout(tipo, linha++, 0, 1, 4);

    std::tie(nedtProduto, b_produto, lblProduto) =
        campo(new QLabel(S("Produto"), area), "nedtProduto", "b_produto", "lblProduto");
    cbCliente = marca("cbCliente", S("Cliente"));
    std::tie(nedtCliente, b_cliente, lblCliente) = campo(cbCliente, "nedtCliente", "b_cliente", "lblCliente");
    cbContratoOV = marca("cbContratoOV", S("O.V."));
    std::tie(nedContratoOV, b_contratoOV, lblContratoOV) =
        campo(cbContratoOV, "nedContratoOV", "b_contratoOV", "lblContratoOV");
    std::tie(nedtCamara, b_Camara, lblCamara) =
        campo(new QLabel(S("Câmara"), area), "nedtCamara", "b_Camara", "lblCamara", S("F4-Consulta"));

    nedtIdPallet = numero("nedtIdPallet", 0);
    nedtIdPallet->SetShowSeparator(true);
    nedtIdPallet->setEnabled(false);
    grade->addWidget(new QLabel(S("Pallet"), area), linha, 0);
    grade->addWidget(nedtIdPallet, linha++, 1);

    chkDestino = marca("chkDestino", S("Destino Abate"));
    std::tie(edtDestino, btnDestinoAbate, lblDestinoAbate) =
        campo(chkDestino, "edtDestino", "btnDestinoAbate", "lblDestinoAbate");
    cb_Layout_Pallet = marca("cb_Layout_Pallet", S("Layout Etiqueta Pallet"));
    std::tie(Edit_LayOut_Pallet, b_layout_Pallet, Label5) =
        campo(cb_Layout_Pallet, "Edit_LayOut_Pallet", "b_layout_Pallet", "Label5", QString(), QStringLiteral("-"));
    dica(S("(quando o layout for diferente do padrão)"));
    cb_Layout_Caixa = marca("cb_Layout_Caixa", S("Layout Etiqueta Caixa"));
    std::tie(Edit_LayOut_Caixa, b_layout_Caixa, Label1) =
        campo(cb_Layout_Caixa, "Edit_LayOut_Caixa", "b_layout_Caixa", "Label1", QString(), QStringLiteral("-"));
    dica(S("(informar caso deseje que seja impressa uma etiqueta a cada leitura)"));

    auto* taras = new QGroupBox(S("Taras"), area);
    auto* tl = new QGridLayout(taras);
    auto tara = [&](const char* nome, const QString& titulo, int coluna) {
        TNumEdit* e = numero(nome, 3);
        e->setParent(taras);
        tl->addWidget(new QLabel(titulo, taras), 0, coluna);
        tl->addWidget(e, 1, coluna);
        return e;
    };
    nedtTaraPallet = tara("nedtTaraPallet", S("Pallet"), 0);
    nedtTaraRack = tara("nedtTaraRack", S("Rack"), 1);
    nedtTaraStrech = tara("nedtTaraStrech", S("Strech"), 2);
    nedtTaraCantoneira = tara("nedtTaraCantoneira", S("Cantoneira"), 3);
    grade->addWidget(taras, linha++, 0, 1, 4);

    cbDesmontaAut = new TCheckBoxConfirmado(S("Desmontar Automaticamente ao ler Caixa na Expedição"), area);
    cbDesmontaAut->setObjectName(QStringLiteral("cbDesmontaAut"));
    grade->addWidget(cbDesmontaAut, linha++, 0, 1, 4);

    // The layout edits and their lookups wait for their check boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_LayOut_Pallet, b_layout_Pallet, Label5, Edit_LayOut_Caixa,
                                                      b_layout_Caixa, Label1})
        w->setEnabled(false);

    guardedConnect(rbProduto, &QRadioButton::clicked, this, [this] { rbProdutoClick(); });
    guardedConnect(rbMisto, &QRadioButton::clicked, this, [this] { rbMistoClick(); });
    guardedConnect(cbCliente, &QCheckBox::clicked, this, [this] { AtualizaClienteContrato(); });
    guardedConnect(cbContratoOV, &QCheckBox::clicked, this, [this] { cbContratoOVClick(); });
    guardedConnect(chkDestino, &QCheckBox::clicked, this, [this] { chkDestinoClick(); });
    guardedConnect(cb_Layout_Pallet, &QCheckBox::clicked, this, [this] { cb_Layout_PalletClick(); });
    guardedConnect(cb_Layout_Caixa, &QCheckBox::clicked, this, [this] { cb_Layout_CaixaClick(); });
    guardedConnect(cbDesmontaAut, &QCheckBox::clicked, this, [this] { cbDesmontaAutClick(); });
    cbDesmontaAut->aoEditar = [this] { return cbDesmontaAutEditing(); };

    const struct {
        TNumEdit* edit;
        QToolButton* botao;
        void (TF_PalletMontar::*saida)();
        void (TF_PalletMontar::*pesquisa)();
    } campos[] = {
        {nedtProduto, b_produto, &TF_PalletMontar::nedtProdutoExit, &TF_PalletMontar::b_produtoClick},
        {nedtCliente, b_cliente, &TF_PalletMontar::nedtClienteExit, &TF_PalletMontar::b_clienteClick},
        {nedContratoOV, b_contratoOV, &TF_PalletMontar::nedContratoOVExit, &TF_PalletMontar::b_contratoOVClick},
        {nedtCamara, b_Camara, &TF_PalletMontar::nedtCamaraExit, &TF_PalletMontar::b_CamaraClick},
        {edtDestino, btnDestinoAbate, &TF_PalletMontar::edtDestinoExit, &TF_PalletMontar::btnDestinoAbateClick},
        {Edit_LayOut_Pallet, b_layout_Pallet, &TF_PalletMontar::Edit_LayOut_PalletExit,
         &TF_PalletMontar::b_layout_PalletClick},
        {Edit_LayOut_Caixa, b_layout_Caixa, &TF_PalletMontar::Edit_LayOut_CaixaExit,
         &TF_PalletMontar::b_layout_CaixaClick},
    };
    for (const auto& c : campos) {
        SetExitHandler(c.edit, [this, f = c.saida] { (this->*f)(); });
        guardedConnect(c.botao, &QToolButton::clicked, this, [this, f = c.pesquisa] { (this->*f)(); });
        // F3 in the edit clicks its lookup button: the destination's only while its box is
        // ticked, the layouts' only while their button is enabled.
        SetKeyDownHandler(c.edit, [this, b = c.botao](int& key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_F3)
                return;
            key = 0;
            if (b == btnDestinoAbate && !chkDestino->isChecked())
                return;
            if ((b == b_layout_Pallet || b == b_layout_Caixa) && !b->isEnabled())
                return;
            ClickButton(b);
        });
    }
    SetExitHandler(nedtIdPallet, [this] { nedtIdPalletExit(); });
}

// ---------------------------------------------------------------------------------------------
// Opening

void TF_PalletMontar::FormShow()
{
    nomeTerminal = NomeEstacao();
    v_IdCamara = QVariant();
    setouDesmontarAutomaticoDefault = false;

    const QVariant empresa = GetEmpresaAtual();
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa.toDouble());
    Q_Parametros.open();
    cbDesmontaAut->setChecked(!Q_Parametros.isEmpty()
                              && Q_Parametros.fieldByName(QStringLiteral("DESMONTAR_PALLET_LER_ETQ_EXP")).asInteger() == 1);
    setouDesmontarAutomaticoDefault = true;

    // The id is taken when the dialog opens; a cancelled dialog leaves it unused.
    nedtIdPallet->SetValue(ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET")));

    cbCliente->setChecked(false);
    cbContratoOV->setChecked(false);
    rbProduto->setChecked(true);
    validouPalletMisto = false;

    utilizaPermissaoMisto = BuscaValorCampo(QStringLiteral("ZEFRA_PCP.PARAMETROS"),
                                            QStringLiteral("UTILIZA_PERMISSAO_PALLET_MISTO"),
                                            QStringLiteral("CODIGO_EMPRESA"), empresa);
    AtualizaTipoPallet();
}

// ---------------------------------------------------------------------------------------------
// Type, customer, order, destination, layouts

void TF_PalletMontar::rbProdutoClick()
{
    AtualizaTipoPallet();
}

void TF_PalletMontar::rbMistoClick()
{
    AtualizaTipoPallet();
}

void TF_PalletMontar::VoltaParaProduto()
{
    rbProduto->setChecked(true);
    AtualizaTipoPallet();
}

void TF_PalletMontar::AtualizaTipoPallet()
{
    nedtProduto->setText(QString());
    nedtProdutoExit();
    const bool produto = rbProduto->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{nedtProduto, b_produto, lblProduto})
        w->setEnabled(produto);

    AtualizaClienteContrato();
    AtualizaDestinoAbate();

    if (produto) {
        nedtProduto->setFocus();
        return;
    }
    if (utilizaPermissaoMisto.isNull() || utilizaPermissaoMisto.toDouble() != 1 || validouPalletMisto) {
        cbCliente->setFocus();
        return;
    }
    // Mixed pallets need a proven user with the right to assemble them.
    std::unique_ptr<TF_VerificaSenha> senha(CriarF_VerificaSenha());
    senha->ShowModal();
    if (!senha->Conectou) {
        F_VerificaSenha = nullptr;
        senha.reset();
        VoltaParaProduto();
        return;
    }
    const bool permite = PermiteMontarPalletMisto(senha->Usuario->text());
    F_VerificaSenha = nullptr;
    senha.reset();
    if (permite) {
        cbCliente->setFocus();
        return;
    }
    Informa(this, S("Usuário sem permissão para montar Pallet Misto!"));
    VoltaParaProduto();
}

bool TF_PalletMontar::PermiteMontarPalletMisto(const QString& usuario)
{
    db::Query q;
    q.setSql(QStringList{QStringLiteral("SELECT /*PRG #7637*/ PERMITE_MONTAR_PALLET_MISTO"),
                         QStringLiteral("  FROM ZEFRA_RH.FUNCIONARIO"),
                         QStringLiteral(" WHERE USERNAME = :USUARIO")});
    q.paramByName(QStringLiteral("USUARIO")).setAsString(usuario);
    q.open();
    const bool permite = !q.isEmpty() && q.field(0).asInteger() == 1;
    validouPalletMisto = permite;
    return permite;
}

void TF_PalletMontar::cbContratoOVClick()
{
    AtualizaClienteContrato();
}

void TF_PalletMontar::cbDesmontaAutClick()
{
    AtualizaClienteContrato();
}

void TF_PalletMontar::AtualizaClienteContrato()
{
    if (!cbCliente->isChecked()) {
        nedtCliente->setText(QString());
        lblCliente->clear();
    }
    if (!cbContratoOV->isChecked()) {
        nedContratoOV->setText(QString());
        lblContratoOV->clear();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{nedtCliente, b_cliente, lblCliente})
        w->setEnabled(cbCliente->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{nedContratoOV, b_contratoOV, lblContratoOV})
        w->setEnabled(cbContratoOV->isChecked());
}

void TF_PalletMontar::chkDestinoClick()
{
    AtualizaDestinoAbate();
}

void TF_PalletMontar::AtualizaDestinoAbate()
{
    const bool marcado = chkDestino->isChecked();
    if (!marcado) {
        edtDestino->SetValue(0);
        lblDestinoAbate->clear();
    }
    edtDestino->setEnabled(marcado);
    btnDestinoAbate->setEnabled(marcado);
}

void TF_PalletMontar::cb_Layout_PalletClick()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_LayOut_Pallet, b_layout_Pallet, Label5})
        w->setEnabled(cb_Layout_Pallet->isChecked());
}

void TF_PalletMontar::cb_Layout_CaixaClick()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_LayOut_Caixa, b_layout_Caixa, Label1})
        w->setEnabled(cb_Layout_Caixa->isChecked());
}

bool TF_PalletMontar::cbDesmontaAutEditing()
{
    if (!setouDesmontarAutomaticoDefault)
        return true;
    const QString comportamento =
        Q_Parametros.isEmpty() ? QString() : Q_Parametros.fieldByName(QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO")).asString();
    if (comportamento == QLatin1String("N")) {
        Adverte(this, S("Operação não permitida! Nos parâmetros de produção não está permitido alterar o "
                        "comportamento de Desmontagem Automática de Pallet."));
        return false;
    }
    if (comportamento == QLatin1String("P")) {
        db::Query q;
        q.setSql(QStringLiteral("SELECT 1 FROM ZEFRA_PCP.PARAMETROS_USUARIO_PALLET WHERE USUARIO = :USUARIO AND "
                                "CODIGO_EMPRESA = :CODIGO_EMPRESA"));
        q.paramByName(QStringLiteral("USUARIO")).setAsString(GetUsuarioBanco());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(GetEmpresaAtual().toDouble());
        q.open();
        if (q.isEmpty()) {
            Adverte(this, S("Operação não permitida! Funcionário sem permissão para alterar o Comportamento de "
                            "Desmontagem automática de Pallet"));
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Exit handlers

QString TF_PalletMontar::TextoCodigo(const TNumEdit* edit) const
{
    return edit->text().trimmed();
}

void TF_PalletMontar::nedtProdutoExit()
{
    lblProduto->setText(BuscaValorCampo(QStringLiteral("ZEFRA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_PRODUTO"), TextoCodigo(nedtProduto))
                            .toString());
}

void TF_PalletMontar::nedContratoOVExit()
{
    const QVariant descricao = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("ID_ORDEM_VENDA"), TextoCodigo(nedContratoOV));
    lblContratoOV->setText(descricao.toString());
    if (!descricao.isNull())
        ValidaClienteContrato();
}

void TF_PalletMontar::nedtClienteExit()
{
    lblCliente->setText(BuscaValorCampo(QStringLiteral("ZEFRA_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
                                        QStringLiteral("CODIGO_CLIENTE"), TextoCodigo(nedtCliente))
                            .toString());
    if (nedContratoOV->Value() != 0)
        ValidaClienteContrato();
}

void TF_PalletMontar::nedtCamaraExit()
{
    if (nedtCamara->Value() == 0) {
        lblCamara->clear();
        return;
    }
    db::Query q;
    q.setSql(QStringLiteral("SELECT /*PRG# 7637*/ id_camara, descricao FROM zefra_mat.camara WHERE codigo_camara = "
                            ":codigo_camara "));
    q.paramByName(QStringLiteral("codigo_camara")).setAsFloat(nedtCamara->Value());
    q.open();
    if (!q.isEmpty()) {
        lblCamara->setText(q.fieldByName(QStringLiteral("descricao")).asString());
        v_IdCamara = q.fieldByName(QStringLiteral("id_camara")).value();
        return;
    }
    Informa(this, S("Câmara de Origem Inexistente! "));
    nedtCamara->SetValue(0);
    lblCamara->clear();
    nedtCamara->setFocus();
    Abort();
}

void TF_PalletMontar::edtDestinoExit()
{
    if (edtDestino->Value() == 0) {
        lblDestinoAbate->clear();
        return;
    }
    const QVariant descricao =
        BuscaValorCampo(QStringLiteral("ZEFRA_PEC.DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
                        QStringLiteral("ID_DESTINO_ABATE"), TextoCodigo(edtDestino),
                        QStringLiteral("TIPO_DESTINO = 'D' AND NVL(ATIVO,1) = 1 "));
    if (!descricao.isNull()) {
        lblDestinoAbate->setText(descricao.toString());
        return;
    }
    Adverte(this, S("Destino Abate não cadastrado ou inativo!"));
    edtDestino->SetValue(0);
    lblDestinoAbate->clear();
    edtDestino->setFocus();
    Abort();
}

void TF_PalletMontar::ExitLayout(TNumEdit* edit, QLabel* descricao)
{
    // An empty edit holds no layout yet; OK asks for it.
    const QString layout = TextoCodigo(edit);
    if (layout.isEmpty())
        return;
    descricao->setText(BuscaValorCampo(QStringLiteral("ZEFRA_VEN.LAYOUT_EXP"), QStringLiteral("DESCRICAO"),
                                       QStringLiteral("ID_LAYOUT_EXP"), layout)
                           .toString());
    if (LayoutExpAtivo(edit->Value()) == 0) {
        Messages().messageBox(this, TextoInativo(layout), QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
        edit->setFocus();
        Abort();
    }
}

void TF_PalletMontar::Edit_LayOut_PalletExit()
{
    ExitLayout(Edit_LayOut_Pallet, Label5);
}

void TF_PalletMontar::Edit_LayOut_CaixaExit()
{
    ExitLayout(Edit_LayOut_Caixa, Label1);
}

bool TF_PalletMontar::ValidaClienteContrato()
{
    if (!cbContratoOV->isChecked() || !cbCliente->isChecked())
        return true;
    QVariant clienteContrato;
    bool confere = false;
    try {
        clienteContrato = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.ORDEM_VENDA"), QStringLiteral("CODIGO_CLIENTE"),
                                          QStringLiteral("ID_ORDEM_VENDA"), TextoCodigo(nedContratoOV));
        confere = !clienteContrato.isNull() && clienteContrato.toDouble() == nedtCliente->Value();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        confere = false;
    }
    if (confere)
        return true;
    Adverte(this,
            S("O Cliente do contrato (") + clienteContrato.toString() + S(") é diferente do cliente informado na Tela(")
                + TextoCodigo(nedtCliente) + S(").") + S("\r") + S("Informe apenas 1 cliente!"),
            QString());
    return false;
}

// ---------------------------------------------------------------------------------------------
// Lookups

void TF_PalletMontar::Pesquisa(TNumEdit* edit, const QString& sql, int resultField, int defaultField,
                               int defaultOperator)
{
    edit->setFocus();
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch);
    if (escolhido.isNull())
        return;
    edit->SetValue(escolhido.toDouble());
    RunExitHandler(edit);
}

void TF_PalletMontar::b_produtoClick()
{
    Pesquisa(nedtProduto,
             S("SELECT /*PRG# 7637*/ CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\" FROM ZEFRA_VEN.PRODUTO ORDER BY "
               "DESCRICAO"),
             1, 2, 1);
}

void TF_PalletMontar::b_contratoOVClick()
{
    Pesquisa(nedContratoOV,
             S("SELECT /*PRG #8045*/ O.id_ordem_venda \"Código\", O.Numero_Referencia_Cliente \"N° Ref Cliente.\", "
               "O.descricao \"Descrição\", O.numero_referencia_frigorifico \"N° Ref Frigorífico\", O.shipping_marks "
               "\"Shipping Marks\" FROM Zefra_Ven.Ordem_Venda O ORDER BY O.descricao"),
             1, 2, 3);
}

void TF_PalletMontar::b_clienteClick()
{
    Pesquisa(nedtCliente,
             S("SELECT /*PRG# 7637*/ CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\" FROM ZEFRA_FIN.CLIENTE  ORDER "
               "BY RAZAO_SOCIAL "),
             1, 2, 1);
}

void TF_PalletMontar::b_CamaraClick()
{
    Pesquisa(nedtCamara,
             S("SELECT /*PRG# 7637*/ C.CODIGO_CAMARA \"Código\", C.DESCRICAO \"Descrição\" ,c.numero_camara \"Número "
               "Câmara\"   FROM ZEFRA_MAT.CAMARA C ORDER BY C.DESCRICAO"),
             1, 1, 1);
}

void TF_PalletMontar::btnDestinoAbateClick()
{
    Pesquisa(edtDestino,
             S("SELECT d.id_destino_abate \"Código\", d.descricao \"Descrição\" FROM zefra_pec.destino_abate d WHERE "
               "d.tipo_destino = 'D' AND NVL(d.ativo,1) = 1 ORDER BY d.id_destino_abate"),
             1, 2, 1);
}

void TF_PalletMontar::b_layout_PalletClick()
{
    Pesquisa(Edit_LayOut_Pallet,
             S("Select /*PRG #1626*/ ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\" From Zefra_Ven.LAYOUT_EXP where "
               "ativo = 1 and destino = 'ET' "),
             1, 2, 1);
}

void TF_PalletMontar::b_layout_CaixaClick()
{
    Pesquisa(Edit_LayOut_Caixa,
             S("Select /*PRG #1626*/ ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\" From Zefra_Ven.LAYOUT_EXP where "
               "ativo = 1 and destino = 'ET' "),
             1, 2, 1);
}

// ---------------------------------------------------------------------------------------------
// OK

void TF_PalletMontar::Recusa(const QString& texto, QWidget* campo)
{
    Informa(this, texto);
    if (campo->isEnabled())
        campo->setFocus();
    Abort();
}

void TF_PalletMontar::SpeedButton2Click()
{
    // The focused field's exit handler runs first; its refusal keeps the dialog open.
    ExitActiveControl(this);

    if (cb_Layout_Pallet->isChecked() && Edit_LayOut_Pallet->Value() < 1)
        Recusa(S("É necessário informar o layout da Etiqueta Pallet corretamente!"), Edit_LayOut_Pallet);
    if (cb_Layout_Caixa->isChecked() && Edit_LayOut_Caixa->Value() < 1)
        Recusa(S("É necessário informar o layout da Etiqueta Caixa corretamente!"), Edit_LayOut_Caixa);

    const QString tipo = rbProduto->isChecked() ? QStringLiteral("N") : QStringLiteral("M");
    auto vazio = [](const QString& t) { return t.isEmpty() || t == QLatin1String("0"); };
    // A code that names nothing would create a pallet of product 0 or of an unknown customer.
    auto existe = [](const char* tabela, const char* chave, const QString& codigo) {
        return !BuscaValorCampo(QLatin1String(tabela), QLatin1String(chave), QLatin1String(chave), codigo).isNull();
    };

    if (rbProduto->isChecked()) {
        if (vazio(TextoCodigo(nedtProduto)))
            Recusa(S("É necessário informar o Produto!"), nedtProduto);
        if (!existe("ZEFRA_VEN.PRODUTO", "CODIGO_PRODUTO", TextoCodigo(nedtProduto)))
            Recusa(TextoProdutoInexistente(), nedtProduto);
    }
    if (cbCliente->isChecked()) {
        if (vazio(TextoCodigo(nedtCliente)))
            Recusa(S("É necessário informar o Cliente!"), nedtCliente);
        if (!existe("ZEFRA_FIN.CLIENTE", "CODIGO_CLIENTE", TextoCodigo(nedtCliente)))
            Recusa(TextoClienteInexistente(), nedtCliente);
    }
    if (cbContratoOV->isChecked()) {
        if (vazio(TextoCodigo(nedContratoOV)))
            Recusa(S("É necessário informar o Contrato!"), nedContratoOV);
        if (!existe("ZEFRA_VEN.ORDEM_VENDA", "ID_ORDEM_VENDA", TextoCodigo(nedContratoOV)))
            Recusa(TextoContratoInexistente(), nedContratoOV);
        if (!ValidaClienteContrato()) {
            nedContratoOV->setFocus();
            Abort();
        }
    }

    v_IdCamara = BuscaValorCampo(QStringLiteral("zefra_mat.camara"), QStringLiteral("id_camara"),
                                 QStringLiteral("codigo_camara"), TextoCodigo(nedtCamara));

    id_pallet = Inserir_Pallet(tipo, TextoCodigo(nedtProduto), edtDestino->Value(), cbDesmontaAut->isChecked() ? 1 : 0,
                               nedtCliente->Value(), nedContratoOV->Value(), nedtIdPallet->Value());
    SetModalResult(mrOk);
}

double TF_PalletMontar::Inserir_Pallet(const QString& vTipo, const QString& vCodProduto, double vIdDestinoAbate,
                                       int vDesmontaAut, double vCodCliente, double vIdContrato, double idPallet)
{
    double sequencial = 0;
    try {
        db::Query produto;
        produto.setSql(QStringList{QStringLiteral("SELECT /*PRG# 7637*/ SEQUENCIAL_PRODUTO FROM ZEFRA_VEN.PRODUTO "),
                                   QStringLiteral(" WHERE CODIGO_PRODUTO = :PRODUTO")});
        produto.paramByName(QStringLiteral("PRODUTO")).setAsString(vCodProduto);
        produto.open();
        if (!produto.isEmpty())
            sequencial = produto.field(0).asFloat();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        sequencial = 0;
    }

    db::Query insere;
    insere.setSql(QStringList{
        QStringLiteral(" BEGIN  "),
        QStringLiteral(" INSERT /*PRG# 7637*/ INTO zefra_pcp.pallet   "),
        QStringLiteral("   (id_pallet, sequencial_produto, data_abertura, usuario_abertura, situacao, codigo_cliente, "),
        QStringLiteral("    id_camara, id_ordem_venda, desmontar_automatico, id_destino_abate, tipo, tara_pallet, "),
        QStringLiteral("    tara_rack, tara_strech, tara_cantoneira, origem, nome_terminal) "),
        QStringLiteral(" VALUES "),
        QStringLiteral("   (:id_pallet, :produto, sysdate, trim(user), 'I', :cliente, :id_camara, :id_ordem_venda, "),
        QStringLiteral("    :desmontar_automatico, :id_destino_abate, :tipo, :tara_pallet, :tara_rack, :tara_strech, "),
        QStringLiteral("    :tara_cantoneira, 'E', :nome_terminal); "),
        QStringLiteral(" commit;"),
        QStringLiteral(" end;"),
    });
    auto numero = [&](const char* nome, const QVariant& valor) {
        db::Param& p = insere.paramByName(QLatin1String(nome));
        p.setDataType(db::ParamType::Float);
        p.setValue(valor);
    };
    numero("id_pallet", idPallet != 0 ? idPallet : ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET")));
    numero("produto", vTipo == QLatin1String("N") ? QVariant(sequencial) : QVariant());
    numero("cliente", NuloSeZero(vCodCliente));
    numero("id_ordem_venda", NuloSeZero(vIdContrato));
    numero("id_destino_abate", NuloSeZero(vIdDestinoAbate));
    numero("id_camara", v_IdCamara.isNull() ? QVariant() : QVariant(v_IdCamara.toDouble()));
    insere.paramByName(QStringLiteral("desmontar_automatico")).setAsInteger(vDesmontaAut);
    insere.paramByName(QStringLiteral("tipo")).setAsString(vTipo);
    numero("tara_pallet", nedtTaraPallet->Value());
    numero("tara_rack", nedtTaraRack->Value());
    numero("tara_strech", nedtTaraStrech->Value());
    numero("tara_cantoneira", nedtTaraCantoneira->Value());
    insere.paramByName(QStringLiteral("nome_terminal")).setAsString(nomeTerminal);
    insere.execSql();
    return insere.paramByName(QStringLiteral("id_pallet")).value().toDouble();
}

// ---------------------------------------------------------------------------------------------
// The pallet screen's side

void AbreMontagemPallet(TF_Pallet& tela)
{
    std::unique_ptr<TF_PalletMontar> dialogo(new TF_PalletMontar(&tela));
    F_PalletMontar = dialogo.get();
    const auto libera = qScopeGuard([] { F_PalletMontar = nullptr; });

    if (dialogo->ShowModal() != mrOk) {
        tela.EncerraModoMontagem();
        return;
    }

    const double id = dialogo->id_pallet;
    tela.setNumeroPallet(QString::number(qlonglong(std::llround(id))));
    GravaClausulaIn(ChavePalletsTela, QVariant(id));
    tela.AtualizaGridPallet();
    tela.Consultas.AbreBuscaPallet(id);

    auto aviso = [&](const QString& texto) {
        TMensagemPallet m;
        m.texto = texto;
        tela.MostraMensagem(m);
    };

    UsaLayoutCaixa = dialogo->cb_Layout_Caixa->isChecked();
    if (UsaLayoutCaixa) {
        const double layout = dialogo->Edit_LayOut_Caixa->Value();
        if (LayoutExpAtivo(layout) == 0) {
            // No box label of a previous pallet's layout for this one.
            UsaLayoutCaixa = false;
            aviso(S("O Layout (") + dialogo->Edit_LayOut_Caixa->text().trimmed() + S(") encontra-se inativo! Por favor, "
                                                                                     "verifique!"));
            return;
        }
        IdLayoutCaixa = int(layout);
    } else {
        IdLayoutCaixa = 0;
    }

    UsaLayoutPallet = dialogo->cb_Layout_Pallet->isChecked();
    if (!UsaLayoutPallet) {
        IdLayoutPallet = 0;
    } else {
        // As for the box label: no pallet label of a former pallet's layout for this one.
        const QString texto = dialogo->Edit_LayOut_Pallet->text().trimmed();
        if (texto.isEmpty() || LayoutExpAtivo(dialogo->Edit_LayOut_Pallet->Value()) == 0)
            UsaLayoutPallet = false;
        if (texto.isEmpty()) {
            aviso(S("Atenção! Layout de Pallet Homogêneo não informado \rnos Parâmetros de Produção na aba \"Etiqueta\"."));
            return;
        }
        if (LayoutExpAtivo(dialogo->Edit_LayOut_Pallet->Value()) == 0) {
            aviso(S("O Layout (") + texto + S(") encontra-se inativo! Por favor, verifique!"));
            return;
        }
        IdLayoutPallet = int(dialogo->Edit_LayOut_Pallet->Value());
    }

    db::Query& pallet = tela.Consultas.Q_BuscaPallet;
    if (!pallet.isEmpty() && pallet.fieldByName(QStringLiteral("situacao")).asString() == QLatin1String("E"))
        aviso(S("Pallet encerrado! "));
}
