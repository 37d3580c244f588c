/*
 * Gives the box transfer its window and hands the user's actions to a TTransferenciaCaixa, which
 * answers through the TTelaTransferencia methods implemented here. The screen only reads and
 * writes codes and texts, shows messages and loads the grid. Origin and destination are two like
 * groups of widgets, told apart by a TLadoTransferencia argument. IniciaTransferencia, Progresso
 * and TerminaTransferencia belong in that order: the first locks the controls, the second lets the
 * window repaint during the work, the last unlocks them.
 */
#include "pallet/U_EnderecamentoCaixaTransferencia.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "pallet/MensagemDlg.h"
#include "platform/ui/DataGrid.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TNumEdit* Codigo(QWidget* pai, const char* nome)
{
    auto* e = new TNumEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->SetDecimals(0);
    e->SetShowSeparator(false);
    e->setMaximumWidth(110);
    return e;
}

QToolButton* BotaoPesquisa(QWidget* pai, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    // A click must not take the focus, or the code edit would be left and its exit handler would
    // run before the lookup.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Descricao(QWidget* pai, const char* nome, const QString& texto = QString())
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    // Descriptions are data, so characters such as < and & are shown as written and not read as
    // markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

void AbreTransferenciaCaixa(QWidget* owner)
{
    // The unique_ptr deletes the screen when ShowModal returns or throws, so it does not pile up
    // as a child of an owner that lives on.
    std::unique_ptr<TF_EnderecamentoCaixaTransferencia> tela(new TF_EnderecamentoCaixaTransferencia(owner));
    tela->ShowModal();
}

TF_EnderecamentoCaixaTransferencia::TF_EnderecamentoCaixaTransferencia(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_EnderecamentoCaixaTransferencia"));
    setWindowTitle(S("Transferir de Câmara"));
    // Created before MontaTela, which copies its raw pointer into the button and exit handlers; it
    // must not be replaced afterwards. The widgets do not exist yet, so its constructor must not
    // call back into them.
    transferencia_ = std::make_unique<TTransferenciaCaixa>(*this);
    MontaTela();
}

TF_EnderecamentoCaixaTransferencia::~TF_EnderecamentoCaixaTransferencia() = default;

void TF_EnderecamentoCaixaTransferencia::MontaTela()
{
    resize(900, 600);
    btnLocalizar = AddToolButton(QStringLiteral("btnLocalizar"), S("&Localizar"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), S("&Transferir"));

    // Builds one side of the screen. The widget pointers come in by reference because the lambda
    // sets the form's own members: EditOrigem in the first call, EditDestino in the second.
    auto lado = [&](const QString& titulo, const char* grupo, TNumEdit*& camara, const char* nomeCamara,
                    QToolButton*& bCamara, const char* nomeBCamara, QLabel*& dCamara, const char* nomeDCamara,
                    TNumEdit*& endereco, const char* nomeEndereco, QToolButton*& bEndereco, const char* nomeBEndereco,
                    QLabel*& dEndereco, const char* nomeDEndereco) {
        auto* g = new QGroupBox(titulo, ClientArea());
        g->setObjectName(QLatin1String(grupo));
        auto* l = new QGridLayout(g);
        camara = Codigo(g, nomeCamara);
        bCamara = BotaoPesquisa(g, nomeBCamara);
        dCamara = Descricao(g, nomeDCamara);
        endereco = Codigo(g, nomeEndereco);
        bEndereco = BotaoPesquisa(g, nomeBEndereco);
        dEndereco = Descricao(g, nomeDEndereco, S("-"));
        l->addWidget(new QLabel(S("Câmara"), g), 0, 0);
        l->addWidget(camara, 0, 1);
        l->addWidget(bCamara, 0, 2);
        l->addWidget(dCamara, 0, 3);
        l->addWidget(new QLabel(S("Endereço"), g), 1, 0);
        l->addWidget(endereco, 1, 1);
        l->addWidget(bEndereco, 1, 2);
        l->addWidget(dEndereco, 1, 3);
        l->setColumnStretch(3, 1);
        return g;
    };
    grpOrigem = lado(S("Origem"), "grpOrigem", EditOrigem, "EditOrigem", b_camara, "b_camara", Label3, "Label3",
                     edtEnderecoOrigem, "edtEnderecoOrigem", btnEnderecoOrigem, "btnEnderecoOrigem", lblEnderecoOrigem,
                     "lblEnderecoOrigem");
    grpDestino = lado(S("Destino"), "grpDestino", EditDestino, "EditDestino", btnCamaraDestino, "btnCamaraDestino",
                      Label4, "Label4", edtEnderecoDestino, "edtEnderecoDestino", btnEnderecoDestino,
                      "btnEnderecoDestino", lblEnderecoDestino, "lblEnderecoDestino");

    grpCaixas = new QGroupBox(S("Caixas"), ClientArea());
    grpCaixas->setObjectName(QStringLiteral("grpCaixas"));
    grdCaixas = new ui::DataGrid(grpCaixas);
    grdCaixas->setObjectName(QStringLiteral("grdCaixas"));
    grdCaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCaixas->SetRowSelect(true);
    // Several rows can be selected; the transfer takes every listed box all the same.
    grdCaixas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdCaixas->Model()->setColumns({QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("NUMERO_CAIXA"), QStringLiteral("DATA_PRODUCAO"),
                                    QStringLiteral("DATA_VALIDADE"), QStringLiteral("DESCRICAO_ENDERECO")},
                                   {S("Código"), S("Produto"), S("Número Caixa"), S("Data Produção"),
                                    S("Data Vencimento"), S("Endereço")});
    pgrTranferencia = new QProgressBar(grpCaixas);
    pgrTranferencia->setObjectName(QStringLiteral("pgrTranferencia"));
    // A range of 0 to 1 at value 0 draws an empty bar; with 0 to 0 Qt would show its moving busy
    // indicator.
    pgrTranferencia->setRange(0, 1);
    pgrTranferencia->setValue(0);
    lblCamara = Descricao(grpCaixas, "lblCamara");
    auto* caixas = new QVBoxLayout(grpCaixas);
    caixas->addWidget(grdCaixas, 1);
    caixas->addWidget(pgrTranferencia);
    caixas->addWidget(lblCamara);

    auto* layout = new QVBoxLayout(ClientArea());
    auto* lados = new QHBoxLayout;
    lados->addWidget(grpOrigem);
    lados->addWidget(grpDestino);
    layout->addLayout(lados);
    layout->addWidget(grpCaixas, 1);

    TTransferenciaCaixa* t = transferencia_.get();
    constexpr auto O = TLadoTransferencia::Origem;
    constexpr auto D = TLadoTransferencia::Destino;
    guardedConnect(btnLocalizar, &QToolButton::clicked, this, [t] { t->Localizar(); });
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [t] { t->Transferir(); });
    guardedConnect(b_camara, &QToolButton::clicked, this, [t] { t->PesquisaCamara(O); });
    guardedConnect(btnCamaraDestino, &QToolButton::clicked, this, [t] { t->PesquisaCamara(D); });
    guardedConnect(btnEnderecoOrigem, &QToolButton::clicked, this, [t] { t->PesquisaEndereco(O); });
    guardedConnect(btnEnderecoDestino, &QToolButton::clicked, this, [t] { t->PesquisaEndereco(D); });
    SetExitHandler(EditOrigem, [t] { t->SaidaCamara(O); });
    SetExitHandler(EditDestino, [t] { t->SaidaCamara(D); });
    SetExitHandler(edtEnderecoOrigem, [t] { t->SaidaEndereco(O); });
    SetExitHandler(edtEnderecoDestino, [t] { t->SaidaEndereco(D); });
    const std::pair<TNumEdit*, QToolButton*> pesquisas[] = {{EditOrigem, b_camara},
                                                            {edtEnderecoOrigem, btnEnderecoOrigem},
                                                            {EditDestino, btnCamaraDestino},
                                                            {edtEnderecoDestino, btnEnderecoDestino}};
    for (const auto& [edit, botao] : pesquisas) {
        // Before C++20 a structured binding cannot be captured by its plain name, hence the copy.
        // It also gives each handler its own button pointer, still good after the loop has ended.
        SetKeyDownHandler(edit, [botao = botao](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3) {
                key = 0;
                ClickButton(botao);
            }
        });
    }
}

void TF_EnderecamentoCaixaTransferencia::FormShow()
{
    TF_Single_Form5::FormShow();
    // Read at show time and not in the constructor, so the transfer works with the company that is
    // current when the screen appears.
    transferencia_->setCodigoEmpresa(GetEmpresaAtual().toDouble());
}

TNumEdit* TF_EnderecamentoCaixaTransferencia::EditCamara(TLadoTransferencia lado) const
{
    // The code and focus methods find their edit through this function and EditEndereco, so the
    // mapping of sides is kept in one place. A value other than Origem counts as the destination.
    return lado == TLadoTransferencia::Origem ? EditOrigem : EditDestino;
}

TNumEdit* TF_EnderecamentoCaixaTransferencia::EditEndereco(TLadoTransferencia lado) const
{
    return lado == TLadoTransferencia::Origem ? edtEnderecoOrigem : edtEnderecoDestino;
}

int TF_EnderecamentoCaixaTransferencia::MensagemDlg(const QString& texto, MsgIcon icone, int botoes)
{
    return MessageDlg(this, texto, icone, botoes);
}

void TF_EnderecamentoCaixaTransferencia::MostraMensagem(const QString& texto)
{
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(this);
    f->Prepara(texto, true, false);
    // A named object, because it has to live until ShowModal returns; a temporary would be
    // destroyed before the dialog appears.
    const TTamanhoFonteMensagem grande(f->Label1, 18);
    f->ShowModal();
}

double TF_EnderecamentoCaixaTransferencia::CodigoCamara(TLadoTransferencia lado) const
{
    return EditCamara(lado)->Value();
}

void TF_EnderecamentoCaixaTransferencia::setCodigoCamara(TLadoTransferencia lado, double codigo)
{
    EditCamara(lado)->SetValue(codigo);
}

void TF_EnderecamentoCaixaTransferencia::setDescricaoCamara(TLadoTransferencia lado, const QString& texto)
{
    (lado == TLadoTransferencia::Origem ? Label3 : Label4)->setText(texto);
}

QString TF_EnderecamentoCaixaTransferencia::DescricaoCamara(TLadoTransferencia lado) const
{
    return (lado == TLadoTransferencia::Origem ? Label3 : Label4)->text();
}

double TF_EnderecamentoCaixaTransferencia::CodigoEndereco(TLadoTransferencia lado) const
{
    return EditEndereco(lado)->Value();
}

void TF_EnderecamentoCaixaTransferencia::setCodigoEndereco(TLadoTransferencia lado, double codigo)
{
    EditEndereco(lado)->SetValue(codigo);
}

void TF_EnderecamentoCaixaTransferencia::setDescricaoEndereco(TLadoTransferencia lado, const QString& texto)
{
    (lado == TLadoTransferencia::Origem ? lblEnderecoOrigem : lblEnderecoDestino)->setText(texto);
}

void TF_EnderecamentoCaixaTransferencia::FocaCamara(TLadoTransferencia lado)
{
    // Waits for the event loop, so that a focus change still under way, as in an exit handler,
    // cannot undo it. If the edit has been deleted by then nothing runs, and its visibility is
    // tested at that later moment.
    QTimer::singleShot(0, EditCamara(lado), [e = QPointer<QWidget>(EditCamara(lado))] {
        if (e && e->isVisible())
            e->setFocus();
    });
}

void TF_EnderecamentoCaixaTransferencia::FocaEndereco(TLadoTransferencia lado)
{
    // Unlike FocaCamara, this moves the focus at once, before control returns to the caller.
    EditEndereco(lado)->setFocus();
}

void TF_EnderecamentoCaixaTransferencia::CarregaGrid(const db::Query& caixas)
{
    grdCaixas->Load(caixas);
}

void TF_EnderecamentoCaixaTransferencia::IniciaTransferencia(int caixas)
{
    // With 40 boxes the bar runs from 0 to 40 and starts at 1. A count of 0 would give the range 0
    // to 0, which Qt draws as a busy indicator.
    pgrTranferencia->setRange(0, caixas);
    pgrTranferencia->setValue(1);
    grdCaixas->setUpdatesEnabled(false);
    // Progresso processes events during the work, so a button left enabled could start a second
    // search or transfer inside the first. TerminaTransferencia enables these same six widgets,
    // and the two lists must stay equal.
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnLocalizar, SpeedButton1, grpOrigem, grpDestino, grdCaixas, B_Sair})
        w->setEnabled(false);
}

void TF_EnderecamentoCaixaTransferencia::Progresso(int posicao, const QString& texto)
{
    pgrTranferencia->setValue(posicao);
    lblCamara->setText(texto);
    // Handles pending paints while the caller is still at work. Timers and input are delivered
    // too, so other handlers may run inside this call.
    QCoreApplication::processEvents();
}

void TF_EnderecamentoCaixaTransferencia::TerminaTransferencia()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnLocalizar, SpeedButton1, grpOrigem, grpDestino, grdCaixas, B_Sair})
        w->setEnabled(true);
    // The grid was not repainted since IniciaTransferencia; turning updates on again also makes it
    // redraw with its present rows.
    grdCaixas->setUpdatesEnabled(true);
    pgrTranferencia->setValue(0);
    lblCamara->clear();
}

QVariant TF_EnderecamentoCaixaTransferencia::Pesquisa(const QString& sql, int resultField, int defaultField,
                                                      int defaultOperator)
{
    // An invalid QVariant, for which isNull() is true, stands for no result when the search form
    // does not exist.
    if (!F_PesquisaGlobal5)
        return QVariant();
    return F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch);
}
