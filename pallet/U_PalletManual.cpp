/*
 * Lets the operator allocate boxes to a pallet by hand: choose the pallet by number or search,
 * then add or remove items and print. The handlers pass the number in the edit to Manual, which
 * decides what happens and works on the screen through the private overrides. Adding can open a
 * second modal dialog through AbreDetalhe, which shares this screen's pallet query. Leaving the
 * edit, pressing Enter and picking from the search all lead to NumEdit1Exit, where a pallet can be
 * refused.
 */
#include "pallet/U_PalletManual.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "frame/U_Preview.h"
#include "pallet/MensagemDlg.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletManualDetalhe.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/QueryTableModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_PalletManual> F_PalletManual;

// Manual gets this dialog as its screen before the widgets are created, so it must not call back
// during its own construction.
TF_PalletManual::TF_PalletManual(TF_Pallet* owner)
    : TF_Single_Form5(owner)
    , Manual(*this)
    , pallet_(owner)
{
    setObjectName(QStringLiteral("F_PalletManual"));
    setWindowTitle(S("Alocar Pallet Manualmente"));
    resize(980, 560);
    B_Sair->setText(S("<F10> &Sair"));
    SpeedButton10 = AddToolButton(QStringLiteral("SpeedButton10"), S("<F1>"), S("Inclui Item"));
    SpeedButton12 = AddToolButton(QStringLiteral("SpeedButton12"), S("<F2>"), S("Exclui Item"));
    // Nothing can be removed until boxes are listed; FormShow and HabilitaExclui set the state
    // from then on.
    SpeedButton12->setEnabled(false);
    // These two buttons carry no picture: each shows its hint beside its key, as the bar's other
    // buttons show their action beside theirs.
    for (QToolButton* b : {SpeedButton10, SpeedButton12})
        b->setText(b->text() + QLatin1Char(' ') + b->toolTip());
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), S("&Imprimir"));

    auto* raiz = new QVBoxLayout(ClientArea());
    auto* dados = new QGridLayout;
    dados->addWidget(new QLabel(S("Pallet"), ClientArea()), 0, 0);
    auto* numero = new QHBoxLayout;
    NumEdit1 = new TNumEdit(ClientArea());
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->SetDecimals(0);
    // A pallet id reads as the plant writes it, never grouped.
    NumEdit1->SetShowSeparator(false);
    numero->addWidget(NumEdit1);
    SpeedButton1 = CreateSpeedButton(ClientArea(), QStringLiteral("SpeedButton1"), S("..."), QString(), 24, 22);
    numero->addWidget(SpeedButton1);
    dados->addLayout(numero, 1, 0);
    struct Campo {
        const char* legenda;
        const char* campo;
    };
    const Campo campos[] = {{"Produto", "PRODUTO"},
                            {"Contrato", "CONTRATOOV"},
                            {"Qtde Mínima", "QUANTIDADE_MINIMA"},
                            {"Qtde Etiquetas", "QUANTIDADE_CAIXAS"},
                            {"Restante", "RESTANTE"},
                            {"Cliente", "CLIENTE"}};
    // Starts at 1 because cell 0 holds the pallet number and its search button. "Qtde Etiquetas",
    // with i = 4, therefore opens the second line: legend on row 2, column 0, and text on row 3.
    int i = 1;
    for (const Campo& c : campos) {
        dados->addWidget(new QLabel(S(c.legenda), ClientArea()), (i / 4) * 2, i % 4);
        auto* texto = new QLabel(ClientArea());
        texto->setObjectName(QStringLiteral("txt") + QLatin1String(c.campo));
        texto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        dados->addWidget(texto, (i / 4) * 2 + 1, i % 4);
        // Keyed by query field name, which is how MostraPallet finds the value for each text.
        txtCampos.insert(QLatin1String(c.campo), texto);
        ++i;
    }
    dados->setColumnStretch(1, 2);
    dados->setColumnStretch(3, 2);
    raiz->addLayout(dados);

    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetRowSelect(true);
    // Names and titles are matched by position, so a column added to one list needs its title at
    // the same place in the other.
    DBGrid1->Model()->setColumns({QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO"),
                                  QStringLiteral("NUMERO_CAIXA"), QStringLiteral("PESO"), QStringLiteral("QUANTIDADE"),
                                  QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("DATA_PRODUCAO"),
                                  QStringLiteral("DESCRICAO_CAMARA")},
                                 {S("Código"), S("Produto"), S("Número de Série"), S("Peso"), S("Quantidade"),
                                  S("Almoxarifado"), S("Data Produção"), S("Câmara")});
    // Q_LoteEntradaAfterOpen.
    DBGrid1->Model()->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("##,###,##0.000"));
    raiz->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu entries press the toolbar buttons instead of calling Manual, so menu, function key
    // and mouse share one route.
    Adiciona1 = AddMenuItem(PopupMenu1, QStringLiteral("Adiciona1"), S("&Adiciona"), QKeySequence(Qt::Key_Insert),
                            [this] { ClickButton(SpeedButton10); });
    Modifica1
        = AddMenuItem(PopupMenu1, QStringLiteral("Modifica1"), S("&Modifica"), QKeySequence(Qt::Key_Return), [] {});
    Modifica1->setEnabled(false);
    Exclui1 = AddMenuItem(PopupMenu1, QStringLiteral("Exclui1"), S("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                          [this] { ClickButton(SpeedButton12); });
    SetPopupMenu(DBGrid1, PopupMenu1);

    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    guardedConnect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    guardedConnect(SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton12Click(); });
    guardedConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    SetExitHandler(NumEdit1, [this] { NumEdit1Exit(); });
    SetKeyDownHandler(NumEdit1, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return) {
            // Cleared before the call, so Enter counts as used even when NumEdit1Exit ends in
            // Abort(). The direct call is needed because Enter does not move the focus on this
            // screen and so would not trigger the exit handler.
            key = 0;
            NumEdit1Exit();
        } else if (key == Qt::Key_F3) {
            key = 0;
            ClickButton(SpeedButton1);
        }
    });
}

void TF_PalletManual::FormShow()
{
    TF_Single_Form5::FormShow();
    // Set from the rows actually in the grid, after the base form has done its own work on show.
    SpeedButton12->setEnabled(DBGrid1->RowCount() > 0);
    NumEdit1->setFocus();
}

void TF_PalletManual::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    // Keys outside this list return unchanged, and the base form's handler is not called from
    // here. A new shortcut needs just another case that sets botao.
    QAbstractButton* botao = nullptr;
    switch (key) {
    case Qt::Key_F1: botao = SpeedButton10; break;
    case Qt::Key_F2: botao = SpeedButton12; break;
    case Qt::Key_F10: botao = B_Sair; break;
    default: return;
    }
    key = 0;
    ClickButton(botao);
}

void TF_PalletManual::FormKeyPress(QChar& key)
{
    // Enter does not move to the next control on this screen.
    if (key != QLatin1Char('\r'))
        TF_Single_Form5::FormKeyPress(key);
}

double TF_PalletManual::NumeroPallet() const
{
    // A blank edit counts as pallet 0. Leaving the edit, adding, removing and refreshing all take
    // the number from here, so they agree on what blank means.
    return NumEdit1->text().trimmed().isEmpty() ? 0 : NumEdit1->Value();
}

void TF_PalletManual::NumEdit1Exit()
{
    // A refused pallet keeps the focus in the edit.
    if (!Manual.SaiPallet(NumeroPallet()))
        Abort();
}

void TF_PalletManual::SpeedButton1Click()
{
    NumEdit1->setFocus();
    const QVariant escolhido = F_PesquisaGlobal5->Open(SqlAlocacaoManual::PesquisaPallet(), 1, 2, 3, pgWordSearch);
    // Without a choice the number and the boxes on screen stay untouched.
    if (escolhido.isNull())
        return;
    NumEdit1->SetValue(escolhido.toDouble());
    // SetValue does not run the exit handler, so the chosen pallet is checked here, and it can be
    // refused just like a typed one.
    NumEdit1Exit();
}

void TF_PalletManual::SpeedButton10Click()
{
    // The blank flag goes along because the number alone cannot tell an empty edit from a typed 0.
    Manual.Inclui(NumeroPallet(), NumEdit1->text().trimmed().isEmpty());
}

void TF_PalletManual::SpeedButton12Click()
{
    Manual.Exclui(NumeroPallet());
}

void TF_PalletManual::AtualizaGrid()
{
    // Uses the number in the edit at the time of the call, not the one the list was last loaded
    // with.
    Manual.AtualizaGrid(NumeroPallet());
}

void TF_PalletManual::SpeedButton2Click()
{
    Manual.Imprime();
}

void TF_PalletManual::MensagemDlg(const QString& texto, MsgIcon icone)
{
    MessageDlg(this, texto, icone);
}

void TF_PalletManual::FocaPallet()
{
    NumEdit1->setFocus();
}

void TF_PalletManual::MostraPallet(db::Query& pallet, db::Query& caixas)
{
    const db::FormatSettings& f = db::moduleSession().formats;
    // The query may be closed as well as empty, so active() is tested before its rows. In both
    // cases every text goes blank.
    const bool temPallet = pallet.active() && !pallet.isEmpty();
    for (auto i = txtCampos.cbegin(); i != txtCampos.cend(); ++i) {
        // A field the query does not return gives null and so a blank text, not an error.
        const db::Field* campo = temPallet ? pallet.findField(i.key()) : nullptr;
        i.value()->setText(campo ? ui::FormatValue(campo->value(), QString(), f) : QString());
    }
    DBGrid1->Load(caixas);
}

void TF_PalletManual::HabilitaExclui(bool habilita)
{
    SpeedButton12->setEnabled(habilita);
}

bool TF_PalletManual::AbreDetalhe(int tipoProcesso)
{
    // The dialog works on this screen's own Q_Pallet, not on a copy, so the query must stay valid
    // until ShowModal returns.
    F_PalletManualDetalhe = new TF_PalletManualDetalhe(this, pallet_, Q_Pallet);
    const auto libera = qScopeGuard([] { delete F_PalletManualDetalhe.data(); });
    // Must be set before ShowModal, which does not return until the dialog closes.
    F_PalletManualDetalhe->tipoProcesso = tipoProcesso;
    // The result is compared before the guard deletes the dialog. True means it was closed with
    // mrOk; every other way of closing gives false.
    return F_PalletManualDetalhe->ShowModal() == mrOk;
}

void TF_PalletManual::Visualiza(ui::TRelatorio& relatorio)
{
    // Released when the action ends, also after an error.
    TF_Preview preview(this);
    preview.SetImpressora(impressoraPreview);
    preview.Execute(relatorio);
}

void RegistraDialogosAlocacaoManual()
{
    RegistraSatelitePallet(TSatelitePallet::Alocar, [](TF_Pallet& tela) {
        F_PalletManual = new TF_PalletManual(&tela);
        // The dialog lives for one modal run and is deleted even after an error, so each opening
        // starts with an empty pallet number.
        const auto libera = qScopeGuard([] { delete F_PalletManual.data(); });
        F_PalletManual->ShowModal();
    });
}
