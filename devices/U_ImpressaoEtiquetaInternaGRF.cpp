/*
 * Runs the modal dialog in which packages are ticked, the port can be changed and the chosen files
 * are handed on for sending. The grids and buttons work on one `Pacotes` object: FormShow loads
 * it, the selection buttons change its marks, and btnConfirmarClick has it prepare the files
 * before the sending dialog opens on that same object. AbreImpressaoEtiquetaInternaGRF is the way
 * in and keeps the global pointer set just as long as the dialog is shown.
 */
#include "devices/U_ImpressaoEtiquetaInternaGRF.h"

#include "devices/U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "devices/U_PortaImpressao.h"
#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "platform/ui/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TF_ImpressaoEtiquetaInternaGRF* F_ImpressaoEtiquetaInternaGRF = nullptr;

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    setWindowTitle(S("Selecionar Pacotes GRF"));

    btnConfirmar = AddToolButton(QStringLiteral("btnConfirmar"), S("&Arquivos"), S("Envia .GRF para a Impressora"));
    btnPorta = AddToolButton(QStringLiteral("btnPorta"), S("&Porta"), S("Porta Impressora"));
    // The base form's "&Sair" comes last: "&Arquivos", "&Porta", "&Sair" from the left.
    auto* barra = static_cast<QHBoxLayout*>(ToolBar1->layout());
    // The removal comes before indexOf is read, because taking out a button that stands earlier
    // moves the later ones one place to the left. With btnPorta at 1 after the removal, B_Sair
    // goes in at 2. Its parent and connections stay as they were; only its place changes.
    barra->removeWidget(B_Sair);
    barra->insertWidget(barra->indexOf(btnPorta) + 1, B_Sair);
    guardedConnect(btnConfirmar, &QToolButton::clicked, this, [this] { btnConfirmarClick(); });
    guardedConnect(btnPorta, &QToolButton::clicked, this, [this] { btnPortaClick(); });

    PageControl1 = new QTabWidget(ClientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab added first has index 0, which is the one FormShow brings to the front.
    PageControl1->addTab(CriaAbaPacotes(), S("Pacotes"));
    PageControl1->addTab(CriaAbaLayouts(), S("Layouts Utilizados"));
    auto* area = new QVBoxLayout(ClientArea());
    area->setContentsMargins(4, 4, 4, 4);
    area->addWidget(PageControl1);
    resize(560, 400);
}

QWidget* TF_ImpressaoEtiquetaInternaGRF::CriaAbaPacotes()
{
    auto* aba = new QWidget(PageControl1);
    aba->setObjectName(QStringLiteral("tsPacotes"));
    grdPacotes = new ui::DataGrid(aba);
    grdPacotes->setObjectName(QStringLiteral("grdPacotes"));
    grdPacotes->UseModel(&Pacotes.Pacotes);
    grdPacotes->SetRowSelect(true);

    b_SelecionarTodos = new QPushButton(S("Selecionar Todos"), aba);
    b_SelecionarTodos->setObjectName(QStringLiteral("b_SelecionarTodos"));
    b_DesmarcarTodos = new QPushButton(S("Desmarcar Todos"), aba);
    b_DesmarcarTodos->setObjectName(QStringLiteral("b_DesmarcarTodos"));
    b_InverterSelecao = new QPushButton(S("Inverter Seleção"), aba);
    b_InverterSelecao->setObjectName(QStringLiteral("b_InverterSelecao"));
    // The argument is the mark itself: 1 ticks the packages, 0 clears them.
    guardedConnect(b_SelecionarTodos, &QPushButton::clicked, this, [this] { Pacotes.MarcaTodos(1); });
    guardedConnect(b_DesmarcarTodos, &QPushButton::clicked, this, [this] { Pacotes.MarcaTodos(0); });
    guardedConnect(b_InverterSelecao, &QPushButton::clicked, this, [this] { Pacotes.InverteSelecao(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(b_SelecionarTodos);
    botoes->addWidget(b_DesmarcarTodos);
    botoes->addWidget(b_InverterSelecao);
    botoes->addStretch();
    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(grdPacotes, 1);
    layout->addLayout(botoes);
    return aba;
}

QWidget* TF_ImpressaoEtiquetaInternaGRF::CriaAbaLayouts()
{
    auto* aba = new QWidget(PageControl1);
    aba->setObjectName(QStringLiteral("tsLayouts"));
    grdLayouts = new ui::DataGrid(aba);
    grdLayouts->setObjectName(QStringLiteral("grdLayouts"));
    grdLayouts->UseModel(&Pacotes.Layouts);
    grdLayouts->SetRowSelect(true);
    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(grdLayouts);
    return aba;
}

void TF_ImpressaoEtiquetaInternaGRF::FormShow()
{
    TF_Single_Form5::FormShow();
    // The first package is current again whatever the reading did.
    auto primeiro = qScopeGuard([this] { grdPacotes->SetCurrentRow(0); });
    // If the reading throws, the lines after it are skipped, so btnConfirmar keeps the state it
    // had, but the guard above still runs. Without an exception the guard runs last, after the tab
    // was switched.
    Pacotes.Abre();
    // Tested once per showing; the selection buttons do not test it again.
    btnConfirmar->setEnabled(Pacotes.QuantidadePacotes() > 0);
    PageControl1->setCurrentIndex(0);
}

void TF_ImpressaoEtiquetaInternaGRF::btnPortaClick()
{
    // The form is the parent, but the unique_ptr deletes the dialog when the click ends, which
    // also takes it off the parent's list of children. Without that, each click would leave one
    // more hidden dialog until this form is destroyed.
    std::unique_ptr<TF_PortaImpressao> porta(new TF_PortaImpressao(this));
    F_PortaImpressao = porta.get();
    // Declared after `porta`, so it runs before the dialog is deleted: the global pointer never
    // points to a destroyed dialog, even when ShowModal throws.
    auto limpa = qScopeGuard([] { F_PortaImpressao = nullptr; });
    porta->ShowModal();
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick()
{
    // Done before closing: an exception here leaves the dialog open.
    Pacotes.Sair();
    Close();
}

void TF_ImpressaoEtiquetaInternaGRF::btnConfirmarClick()
{
    // Comes before the sending dialog is created, so a failure here opens nothing. The port it
    // returns travels on in sPorta, which must be set before ShowModal because the send button
    // reads it while the dialog is shown.
    const QString porta = Pacotes.PreparaArquivos();
    grdPacotes->SetCurrentRow(0);
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF_Enviar> envio(new TF_ImpressaoEtiquetaInternaGRF_Enviar(this));
    envio->sPorta = porta;
    envio->ShowModal();
}

void AbreImpressaoEtiquetaInternaGRF(QWidget* dono)
{
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF> dialogo(new TF_ImpressaoEtiquetaInternaGRF(dono));
    F_ImpressaoEtiquetaInternaGRF = dialogo.get();
    // The same order as in btnPortaClick: the pointer is cleared first, then the dialog is freed.
    auto limpa = qScopeGuard([] { F_ImpressaoEtiquetaInternaGRF = nullptr; });
    dialogo->ShowModal();
}
