/*
 * Runs the assembly of a new pallet, from the dialog's controls to the pallet screen that takes
 * over the result. Operator actions reach the dialog's handlers, which adjust the controls and
 * pass the decisions to Montagem; Montagem reads and writes the fields back through the small
 * accessors keyed by TCampoMontagem and TMarcaMontagem. Showing the form must call Montagem.Abre
 * before the controls are matched to the pallet type. After OK, AbreMontagemPallet reads the id
 * and the layouts from the dialog while it still exists and moves them to the screen and to the
 * shared layout variables used for labels.
 */
#include "pallet/U_PalletMontar.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_VerificaSenha.h"
#include "frame/U_ZEFRA.h"
#include "pallet/U_Pallet.h"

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

// Qt calls this on a click, before it emits clicked, and setChecked does not pass through it. With
// no aoEditar the box changes as usual. If Guard reports that the question failed, the answer
// counts as no. A refusal stops just the change of state: clicked is still emitted, so a handler
// must read isChecked and not assume that the box flipped.
void TCheckBoxConfirmado::nextCheckState()
{
    bool muda = true;
    if (aoEditar && !Guard([&] { muda = aoEditar(); }))
        muda = false;
    if (muda)
        QCheckBox::nextCheckState();
}

TF_PalletMontar::TF_PalletMontar(QWidget* owner)
    : TFilter5(owner)
{
    setObjectName(QStringLiteral("F_PalletMontar"));
    setWindowTitle(S("Montar Pallet"));
    MontaTela();
}

// Builds the grid from top to bottom with the running counter `linha`, which the helpers below
// capture by reference, so the order of the calls is the order on screen. The type buttons take
// row 0, product 1, customer 2, order 3, chamber 4, pallet id 5, destination 6, the pallet layout
// 7 with its hint in 8, the box layout 9 with its hint in 10, the tares 11 and the dismantling box
// 12. A call moved or inserted shifts the rows after it.
void TF_PalletMontar::MontaTela()
{
    QWidget* area = ClientArea();
    auto* grade = new QGridLayout(area);
    int linha = 0;

    // The text is emptied at the end so that a new field starts blank and not with a number, which
    // Texto can then report as not filled in.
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
        // Clicking the button leaves the focus where it is; Pesquisa moves it to the right edit
        // itself.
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
    // The hint starts in column 1 and spans three columns, which puts it under the edit of the row
    // above and not under the title.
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

    // std::tie stores the three widgets campo returns in the members, in the order edit, button,
    // description. The handlers and accessors rely on these members, so each must be set before
    // the connections further down.
    std::tie(nedtProduto, b_produto, lblProduto)
        = campo(new QLabel(S("Produto"), area), "nedtProduto", "b_produto", "lblProduto");
    cbCliente = marca("cbCliente", S("Cliente"));
    std::tie(nedtCliente, b_cliente, lblCliente) = campo(cbCliente, "nedtCliente", "b_cliente", "lblCliente");
    cbContratoOV = marca("cbContratoOV", S("O.V."));
    std::tie(nedContratoOV, b_contratoOV, lblContratoOV)
        = campo(cbContratoOV, "nedContratoOV", "b_contratoOV", "lblContratoOV");
    std::tie(nedtCamara, b_Camara, lblCamara)
        = campo(new QLabel(S("Câmara"), area), "nedtCamara", "b_Camara", "lblCamara", S("F4-Consulta"));

    // Built without campo because it has no lookup or description; it is disabled because the
    // operator does not type the id.
    nedtIdPallet = numero("nedtIdPallet", 0);
    // The new pallet's id reads as the plant writes it, never grouped.
    nedtIdPallet->setEnabled(false);
    grade->addWidget(new QLabel(S("Pallet"), area), linha, 0);
    grade->addWidget(nedtIdPallet, linha++, 1);

    chkDestino = marca("chkDestino", S("Destino Abate"));
    std::tie(edtDestino, btnDestinoAbate, lblDestinoAbate)
        = campo(chkDestino, "edtDestino", "btnDestinoAbate", "lblDestinoAbate");
    cb_Layout_Pallet = marca("cb_Layout_Pallet", S("Layout Etiqueta Pallet"));
    std::tie(Edit_LayOut_Pallet, b_layout_Pallet, Label5)
        = campo(cb_Layout_Pallet, "Edit_LayOut_Pallet", "b_layout_Pallet", "Label5", QString(), QStringLiteral("-"));
    dica(S("(quando o layout for diferente do padrão)"));
    cb_Layout_Caixa = marca("cb_Layout_Caixa", S("Layout Etiqueta Caixa"));
    std::tie(Edit_LayOut_Caixa, b_layout_Caixa, Label1)
        = campo(cb_Layout_Caixa, "Edit_LayOut_Caixa", "b_layout_Caixa", "Label1", QString(), QStringLiteral("-"));
    dica(S("(informar caso deseje que seja impressa uma etiqueta a cada leitura)"));

    auto* taras = new QGroupBox(S("Taras"), area);
    auto* tl = new QGridLayout(taras);
    // Tares take three decimals, where the code fields take none. The edit is made as a child of
    // the area and then moved into the group box, so it is enabled, shown and destroyed with the
    // box.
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

    // These connect to clicked, which setChecked does not emit. Code that changes a button with
    // setChecked must therefore call the matching refresh itself, as VoltaParaProduto does.
    guardedConnect(rbProduto, &QRadioButton::clicked, this, [this] { rbProdutoClick(); });
    guardedConnect(rbMisto, &QRadioButton::clicked, this, [this] { rbMistoClick(); });
    guardedConnect(cbCliente, &QCheckBox::clicked, this, [this] { AtualizaClienteContrato(); });
    guardedConnect(cbContratoOV, &QCheckBox::clicked, this, [this] { cbContratoOVClick(); });
    guardedConnect(chkDestino, &QCheckBox::clicked, this, [this] { chkDestinoClick(); });
    guardedConnect(cb_Layout_Pallet, &QCheckBox::clicked, this, [this] { cb_Layout_PalletClick(); });
    guardedConnect(cb_Layout_Caixa, &QCheckBox::clicked, this, [this] { cb_Layout_CaixaClick(); });
    guardedConnect(cbDesmontaAut, &QCheckBox::clicked, this, [this] { cbDesmontaAutClick(); });
    // The question is put before the box changes, so a refused click never shows the new state.
    cbDesmontaAut->aoEditar = [this] { return Montagem.PermiteAlterarDesmontaAutomatico(); };

    // Each code field: its exit check (a refusal keeps the focus) and its lookup.
    const struct {
        TNumEdit* edit;
        QToolButton* botao;
        // True lets the focus leave the edit, false holds it there.
        std::function<bool()> saida;
        // Kept as a member pointer so that one loop can connect every lookup; it is called on
        // `this` in the lambda below.
        void (TF_PalletMontar::*pesquisa)();
    } campos[] = {
        {nedtProduto, b_produto, [this] { return Montagem.SaiProduto(); }, &TF_PalletMontar::b_produtoClick},
        {nedtCliente, b_cliente, [this] { return Montagem.SaiCliente(); }, &TF_PalletMontar::b_clienteClick},
        {nedContratoOV, b_contratoOV, [this] { return Montagem.SaiContrato(); }, &TF_PalletMontar::b_contratoOVClick},
        {nedtCamara, b_Camara, [this] { return Montagem.SaiCamara(); }, &TF_PalletMontar::b_CamaraClick},
        {edtDestino, btnDestinoAbate, [this] { return Montagem.SaiDestino(); }, &TF_PalletMontar::btnDestinoAbateClick},
        {Edit_LayOut_Pallet, b_layout_Pallet, [this] { return Montagem.SaiLayout(TCampoMontagem::LayoutPallet); },
         &TF_PalletMontar::b_layout_PalletClick},
        {Edit_LayOut_Caixa, b_layout_Caixa, [this] { return Montagem.SaiLayout(TCampoMontagem::LayoutCaixa); },
         &TF_PalletMontar::b_layout_CaixaClick},
    };
    // The lambdas copy the exit check, the method pointer and the button out of `c`. A reference
    // to `c` would dangle, because `campos` is a local array that is gone when this method
    // returns, while the handlers live as long as the edits.
    for (const auto& c : campos) {
        SetExitHandler(c.edit, [f = c.saida] {
            if (!f())
                Abort();
        });
        guardedConnect(c.botao, &QToolButton::clicked, this, [this, f = c.pesquisa] { (this->*f)(); });
        // F3 in the edit clicks its lookup button: the destination's only while its box is
        // ticked, the layouts' only while their button is enabled.
        SetKeyDownHandler(c.edit, [this, b = c.botao](int& key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_F3)
                return;
            // The key is used up before the tests below, so F3 on a field whose lookup is not
            // available does nothing more instead of going on to another handler.
            key = 0;
            // The destination is tested by its check box and the layouts by their button; the
            // remaining fields go straight to ClickButton.
            if (b == btnDestinoAbate && !chkDestino->isChecked())
                return;
            if ((b == b_layout_Pallet || b == b_layout_Caixa) && !b->isEnabled())
                return;
            ClickButton(b);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// The dialog's side of the assembly

TNumEdit* TF_PalletMontar::Edit(TCampoMontagem campo) const
{
    // Maps a field of the assembly to its control, for reading, writing and focus alike. A field
    // added to the enumeration needs a case here, or its reads and writes land in the product edit
    // through the return at the end.
    switch (campo) {
    case TCampoMontagem::Produto: return nedtProduto;
    case TCampoMontagem::Cliente: return nedtCliente;
    case TCampoMontagem::Contrato: return nedContratoOV;
    case TCampoMontagem::Camara: return nedtCamara;
    case TCampoMontagem::IdPallet: return nedtIdPallet;
    case TCampoMontagem::Destino: return edtDestino;
    case TCampoMontagem::LayoutPallet: return Edit_LayOut_Pallet;
    case TCampoMontagem::LayoutCaixa: return Edit_LayOut_Caixa;
    case TCampoMontagem::TaraPallet: return nedtTaraPallet;
    case TCampoMontagem::TaraRack: return nedtTaraRack;
    case TCampoMontagem::TaraStrech: return nedtTaraStrech;
    case TCampoMontagem::TaraCantoneira: return nedtTaraCantoneira;
    }
    return nedtProduto;
}

QLabel* TF_PalletMontar::Descricao(TCampoMontagem campo) const
{
    // The pallet id and the four tares have no description label, so they give null and the caller
    // has to test for it.
    switch (campo) {
    case TCampoMontagem::Produto: return lblProduto;
    case TCampoMontagem::Cliente: return lblCliente;
    case TCampoMontagem::Contrato: return lblContratoOV;
    case TCampoMontagem::Camara: return lblCamara;
    case TCampoMontagem::Destino: return lblDestinoAbate;
    case TCampoMontagem::LayoutPallet: return Label5;
    case TCampoMontagem::LayoutCaixa: return Label1;
    default: return nullptr;
    }
}

QAbstractButton* TF_PalletMontar::Botao(TMarcaMontagem marca) const
{
    // Produto maps to the radio button, so Marcado(Produto) tells the two pallet types apart:
    // false covers Misto. As in Edit, an unlisted mark would fall back to the product's control.
    switch (marca) {
    case TMarcaMontagem::Produto: return rbProduto;
    case TMarcaMontagem::Cliente: return cbCliente;
    case TMarcaMontagem::Contrato: return cbContratoOV;
    case TMarcaMontagem::Destino: return chkDestino;
    case TMarcaMontagem::LayoutPallet: return cb_Layout_Pallet;
    case TMarcaMontagem::LayoutCaixa: return cb_Layout_Caixa;
    case TMarcaMontagem::DesmontaAutomatico: return cbDesmontaAut;
    }
    return rbProduto;
}

QString TF_PalletMontar::Texto(TCampoMontagem campo)
{
    // Trimmed, so a field holding just blanks reads as empty. The text can tell a blank field from
    // one holding 0, which the number alone may not.
    return Edit(campo)->text().trimmed();
}

double TF_PalletMontar::Valor(TCampoMontagem campo)
{
    return Edit(campo)->Value();
}

void TF_PalletMontar::SetValor(TCampoMontagem campo, double valor)
{
    // Runs no exit handler, unlike Pesquisa: a caller that wants the description to follow must
    // set it with SetDescricao.
    Edit(campo)->SetValue(valor);
}

void TF_PalletMontar::SetDescricao(TCampoMontagem campo, const QString& descricao)
{
    // Fields without a label are skipped silently, so the assembly need not know which ones have a
    // description.
    if (QLabel* l = Descricao(campo))
        l->setText(descricao);
}

void TF_PalletMontar::Foca(TCampoMontagem campo)
{
    TNumEdit* e = Edit(campo);
    // A disabled widget cannot hold the focus, so the request is dropped, for example for the
    // customer while its box is not ticked.
    if (e->isEnabled())
        e->setFocus();
}

bool TF_PalletMontar::Marcado(TMarcaMontagem marca)
{
    return Botao(marca)->isChecked();
}

void TF_PalletMontar::Marca(TMarcaMontagem marca, bool marcado)
{
    // The fields that hang on the box follow it, as after the operator's click.
    CheckButton(Botao(marca), marcado);
}

void TF_PalletMontar::Mensagem(const QString& texto, const QString& titulo, MsgIcon icone)
{
    Messages().messageBox(this, texto, titulo, icone, MsgOk);
}

bool TF_PalletMontar::ProvaUsuario(QString& usuario)
{
    // Declared before the scope guard, so on leaving the guard runs first and F_VerificaSenha is
    // cleared before the password dialog is destroyed.
    std::unique_ptr<TF_VerificaSenha> senha(CriarF_VerificaSenha());
    const auto libera = qScopeGuard([] { F_VerificaSenha = nullptr; });
    senha->ShowModal();
    // The outcome is taken from Conectou and not from ShowModal's result. On false `usuario` is
    // left as it came in, so the caller must check the return value before using it.
    if (!senha->Conectou)
        return false;
    usuario = senha->Usuario->text();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Opening

void TF_PalletMontar::FormShow()
{
    // Abre comes first because AtualizaTipoPallet follows the radio button as it stands then. That
    // refresh also empties the product edit, so a product text written there by Abre would not
    // survive.
    Montagem.Abre();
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
    // setChecked does not emit clicked, so the refresh is called by hand on the next line.
    rbProduto->setChecked(true);
    AtualizaTipoPallet();
}

void TF_PalletMontar::AtualizaTipoPallet()
{
    // Changing the type starts the product over. SaiProduto is then run on the empty edit, as if
    // the operator had left it, so that the assembly sees the product is gone; its result is
    // ignored because no focus is being held here.
    nedtProduto->setText(QString());
    Montagem.SaiProduto();
    const bool produto = rbProduto->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{nedtProduto, b_produto, lblProduto})
        w->setEnabled(produto);

    // The customer, order and destination controls are brought into line with their boxes before
    // the focus moves, since a disabled control could not take it.
    AtualizaClienteContrato();
    AtualizaDestinoAbate();

    // Permission for a mixed pallet is asked only when Produto is not chosen. If it is refused,
    // VoltaParaProduto ticks Produto and calls this method again; that second pass finds `produto`
    // true and sets the focus, so the recursion goes one level deep and ends.
    if (produto)
        nedtProduto->setFocus();
    else if (Montagem.PermiteMisto())
        cbCliente->setFocus();
    else
        VoltaParaProduto();
}

void TF_PalletMontar::cbContratoOVClick()
{
    AtualizaClienteContrato();
}

void TF_PalletMontar::cbDesmontaAutClick()
{
    // Reached after a refused click too, because clicked is emitted either way. That does no harm,
    // since the refresh depends on the customer and order boxes and not on this one.
    AtualizaClienteContrato();
}

void TF_PalletMontar::AtualizaClienteContrato()
{
    // An unticked box erases its code and description as well as disabling them, so no customer
    // stays behind from an earlier choice. With the customer ticked and the order not, the
    // customer's code is kept and the order's edit is emptied and disabled. Running this again
    // changes nothing more, so several handlers can share it.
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
        // An unticked destination goes to the value 0, where the customer and order edits are
        // emptied.
        edtDestino->SetValue(0);
        lblDestinoAbate->clear();
    }
    edtDestino->setEnabled(marcado);
    btnDestinoAbate->setEnabled(marcado);
}

void TF_PalletMontar::cb_Layout_PalletClick()
{
    // Unlike the customer and the destination, a layout keeps its code when unticked: the controls
    // are just disabled, and ticking the box again brings the same code back. Whoever reads the
    // layout must therefore look at the mark and not only at the edit.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_LayOut_Pallet, b_layout_Pallet, Label5})
        w->setEnabled(cb_Layout_Pallet->isChecked());
}

void TF_PalletMontar::cb_Layout_CaixaClick()
{
    // The box layout keeps its code in the same way as the pallet layout.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_LayOut_Caixa, b_layout_Caixa, Label1})
        w->setEnabled(cb_Layout_Caixa->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Lookups

void TF_PalletMontar::Pesquisa(TNumEdit* edit, const QString& sql, int resultField, int defaultField,
                               int defaultOperator)
{
    // The focus goes to the edit being filled before the search opens, because its button takes no
    // focus and another field may have held it.
    edit->setFocus();
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch);
    // A null result means nothing was chosen; the edit keeps its value and no check is run.
    if (escolhido.isNull())
        return;
    edit->SetValue(escolhido.toDouble());
    // Setting the value does not count as leaving the field, so the exit handler is run here. The
    // chosen code then goes through the same check as a typed one.
    RunExitHandler(edit);
}

void TF_PalletMontar::b_produtoClick()
{
    // As in the other lookups, the code is the first column selected and 1 is passed as
    // resultField. Keep the two in step, since the result is written to the edit as a number.
    Pesquisa(
        nedtProduto,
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
    Pesquisa(
        nedtCliente,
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
    // NVL counts a destination whose `ativo` is null as active, so only rows with another value
    // than 1 are left out.
    Pesquisa(edtDestino,
             S("SELECT d.id_destino_abate \"Código\", d.descricao \"Descrição\" FROM zefra_pec.destino_abate d WHERE "
               "d.tipo_destino = 'D' AND NVL(d.ativo,1) = 1 ORDER BY d.id_destino_abate"),
             1, 2, 1);
}

void TF_PalletMontar::b_layout_PalletClick()
{
    // Here `ativo` is compared without NVL, so a layout with a null there is not offered. A code
    // can still be typed by hand, and AbreMontagemPallet tests the layout again after OK.
    Pesquisa(Edit_LayOut_Pallet,
             S("Select /*PRG #1626*/ ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\" From Zefra_Ven.LAYOUT_EXP where "
               "ativo = 1 and destino = 'ET' "),
             1, 2, 1);
}

void TF_PalletMontar::b_layout_CaixaClick()
{
    // Uses the same selection as the pallet layout, so both lists offer the same rows; a change to
    // one filter probably belongs in the other too.
    Pesquisa(Edit_LayOut_Caixa,
             S("Select /*PRG #1626*/ ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\" From Zefra_Ven.LAYOUT_EXP where "
               "ativo = 1 and destino = 'ET' "),
             1, 2, 1);
}

// ---------------------------------------------------------------------------------------------
// OK

void TF_PalletMontar::SpeedButton2Click()
{
    // The focused field's exit handler runs first; its refusal keeps the dialog open.
    ExitActiveControl(this);
    // mrOk is given only once Confirma has succeeded; otherwise the dialog stays open with the
    // operator's entries.
    if (Montagem.Confirma())
        SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------------------------
// The pallet screen's side

void AbreMontagemPallet(TF_Pallet& tela)
{
    // The unique_ptr destroys the dialog on every return, even though the screen is its parent.
    // The guard below is declared later and so runs earlier, clearing F_PalletMontar before the
    // dialog goes.
    std::unique_ptr<TF_PalletMontar> dialogo(new TF_PalletMontar(&tela));
    F_PalletMontar = dialogo.get();
    const auto libera = qScopeGuard([] { F_PalletMontar = nullptr; });

    // A cancelled dialog leaves assemble mode and returns before anything below, so the pallet in
    // work and the layout variables stay as they were.
    if (dialogo->ShowModal() != mrOk) {
        tela.EncerraModoMontagem();
        return;
    }

    const double id = dialogo->Montagem.id_pallet;
    // The id is a double and is rounded to an integer before it becomes text. QString::number on
    // the double itself keeps six significant digits, so 1234567 would read 1.23457e+06 instead of
    // 1234567.
    tela.setNumeroPallet(QString::number(qlonglong(std::llround(id))));
    GravaClausulaIn(ChavePalletsTela, QVariant(id));
    tela.AtualizaGridPallet();
    // Opens the search query on the new pallet; the status test at the end of this function reads
    // its row.
    tela.Consultas.AbreBuscaPallet(id);

    // Notices go to the pallet screen's own message display and not to a message box, so they do
    // not wait for an answer.
    auto aviso = [&](const QString& texto) {
        TMensagemPallet m;
        m.texto = texto;
        tela.MostraMensagem(m);
    };
    auto inativo = [](const QString& layout) {
        return S("O Layout (") + layout + S(") encontra-se inativo! Por favor, verifique!");
    };

    const TLayoutsMontagem escolha = dialogo->Montagem.Layouts();
    // The layout variables outlive this call and may still hold the previous pallet's choice, so
    // the flag is overwritten whether or not a box layout was chosen.
    UsaLayoutCaixa = escolha.usaLayoutCaixa;
    if (UsaLayoutCaixa) {
        // The flag is turned off before the notice and the return, so an inactive layout is not
        // left switched on.
        if (LayoutExpAtivo(escolha.layoutCaixa) == 0) {
            // No box label of a previous pallet's layout for this one.
            UsaLayoutCaixa = false;
            aviso(inativo(escolha.textoLayoutCaixa));
            return;
        }
        IdLayoutCaixa = int(escolha.layoutCaixa);
    } else {
        IdLayoutCaixa = 0;
    }

    // Handled like the box layout, but with one more case: a layout can be asked for while its
    // text is empty.
    UsaLayoutPallet = escolha.usaLayoutPallet;
    if (!UsaLayoutPallet) {
        IdLayoutPallet = 0;
    } else {
        // As for the box label: no pallet label of a former pallet's layout for this one.
        const bool ativo = !escolha.textoLayoutPallet.isEmpty() && LayoutExpAtivo(escolha.layoutPallet) != 0;
        // The empty text is tested first in `ativo`, so LayoutExpAtivo is not asked about a layout
        // nobody gave. Both an empty and an inactive layout switch the flag off here, ahead of
        // their separate notices.
        if (!ativo)
            UsaLayoutPallet = false;
        // This must stay before the test of `ativo`, which is false for an empty text too. With an
        // empty text the operator reads that no layout was given; with the text 12 and an inactive
        // layout, the notice names layout 12.
        if (escolha.textoLayoutPallet.isEmpty()) {
            aviso(S(
                "Atenção! Layout de Pallet Homogêneo não informado \rnos Parâmetros de Produção na aba \"Etiqueta\"."));
            return;
        }
        if (!ativo) {
            aviso(inativo(escolha.textoLayoutPallet));
            return;
        }
        IdLayoutPallet = int(escolha.layoutPallet);
    }

    db::Query& pallet = tela.Consultas.Q_BuscaPallet;
    // isEmpty is tested first, so the field is read only when the query found the pallet. An `E`
    // status gives a notice and undoes nothing: the pallet stays the one in work.
    if (!pallet.isEmpty() && pallet.fieldByName(QStringLiteral("situacao")).asString() == QLatin1String("E"))
        aviso(S("Pallet encerrado! "));
}
