/*
 * Shows a modal search form whose grid is filled from two numeric edits. Leaving either edit runs
 * Localiza, which passes both values to Consulta and loads its Q_Pallet into the grid. A lookup,
 * started by a button or by F3, only writes the chosen number into its edit, so the list changes
 * once the focus moves on.
 */
#include "pallet/U_ConsultaPallet.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/LibraryBoundary.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "platform/ui/DataGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// A QPointer, so it turns null by itself when the unique_ptr in AbreConsultaPallet deletes the
// form.
QPointer<TF_ConsultaPallet> F_ConsultaPallet;

void AbreConsultaPallet(QWidget* owner)
{
    std::unique_ptr<TF_ConsultaPallet> tela(ApplicationLibrary().CreateForm<TF_ConsultaPallet>(owner));
    F_ConsultaPallet = tela.get();
    tela->ShowModal();
}

TF_ConsultaPallet::TF_ConsultaPallet(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_ConsultaPallet"));
    setWindowTitle(S("Consulta Pallet"));
    MontaTela();
}

void TF_ConsultaPallet::MontaTela()
{
    resize(520, 420);
    B_Sair->setText(S("F2-&Sair"));
    auto* campos = new QGridLayout;
    auto edit = [&](int linha, const QString& legenda, const char* nome, const char* nomeBotao, QToolButton*& botao) {
        auto* e = new TNumEdit(ClientArea());
        e->setObjectName(QLatin1String(nome));
        e->SetDecimals(0);
        // Pallet ids and product codes read as the plant writes them, never grouped.
        e->SetShowSeparator(false);
        botao = new QToolButton(ClientArea());
        botao->setObjectName(QLatin1String(nomeBotao));
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(S("F4-Consulta"));
        botao->setFocusPolicy(Qt::NoFocus);
        campos->addWidget(new QLabel(legenda, ClientArea()), linha, 0);
        campos->addWidget(e, linha, 1);
        campos->addWidget(botao, linha, 2);
        // Lets the form see key releases in the edit; eventFilter compares the watched object to
        // know which lookup F3 should open.
        e->installEventFilter(this);
        return e;
    };
    NumEdit1 = edit(0, S("Pallet"), "NumEdit1", "b_pallet", b_pallet);
    NumEdit2 = edit(1, S("Produto"), "NumEdit2", "b_produto", b_produto);
    Label3 = new QLabel(S("<Todos>"), ClientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    campos->addWidget(Label3, 1, 3);
    campos->setColumnStretch(3, 1);

    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->Model()->setColumns({QStringLiteral("ENDERECO")}, {S("ENDEREÇO")});

    auto* layout = new QVBoxLayout(ClientArea());
    layout->addLayout(campos);
    layout->addWidget(DBGrid1, 1);

    guardedConnect(b_pallet, &QToolButton::clicked, this, [this] { b_palletClick(); });
    guardedConnect(b_produto, &QToolButton::clicked, this, [this] { b_produtoClick(); });
    SetExitHandler(NumEdit1, [this] { NumEdit1Exit(); });
    SetExitHandler(NumEdit2, [this] { NumEdit2Exit(); });
}

bool TF_ConsultaPallet::eventFilter(QObject* watched, QEvent* event)
{
    // F3 released in an edit opens its lookup.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        if (watched == NumEdit1)
            ClickButton(b_pallet);
        else if (watched == NumEdit2)
            ClickButton(b_produto);
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_ConsultaPallet::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TF_Single_Form5::FormKeyDown(key, shift);
    if (key == Qt::Key_F2) {
        // Zero marks the key as handled. The base class has run before this, so a key it set to
        // zero no longer matches here.
        key = 0;
        ClickButton(B_Sair);
    }
}

void TF_ConsultaPallet::Pesquisa(TNumEdit* edit, const QString& sql)
{
    // The lookup buttons take no focus, so it is moved here. The other edit is left if it had the
    // focus, and this edit will have an exit of its own to run the search with the chosen number.
    edit->setFocus();
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgSingle);
    // The choice goes into the edit only: the list follows when the edit is left.
    if (!escolhido.isNull())
        edit->SetValue(escolhido.toDouble());
}

void TF_ConsultaPallet::b_palletClick()
{
    Pesquisa(NumEdit1, TConsultaPallet::SqlPesquisaPallet());
}

void TF_ConsultaPallet::b_produtoClick()
{
    Pesquisa(NumEdit2, TConsultaPallet::SqlPesquisaProduto());
}

void TF_ConsultaPallet::Localiza()
{
    // Both edits are read, whichever one was left: with 15 still in the first and 7 just typed in
    // the second, the call is Localiza(15, 7).
    Consulta.Localiza(NumEdit1->Value(), NumEdit2->Value());
    DBGrid1->Load(Consulta.Q_Pallet);
}

void TF_ConsultaPallet::NumEdit1Exit()
{
    Localiza();
}

void TF_ConsultaPallet::NumEdit2Exit()
{
    Label3->setText(TConsultaPallet::DescricaoProduto(NumEdit2->Value()));
    Localiza();
}
