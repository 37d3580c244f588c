/*
 * Shows a report's pages in a window with page navigation, zoom, keyboard scrolling and printing.
 * Execute keeps a pointer to the report and opens the window; FormShow resets the zoom and has
 * NumEdit1Enter generate the pages and hand them to the viewer, and printing takes the pages back
 * from that viewer. The page box is the centre of control: it is given the focus, its key handler
 * drives the viewer, and the viewer's page signal writes the current page back into it. The flag
 * executed_ tells whether the pages were generated for the present showing.
 */
#include "frame/U_Preview.h"

#include "frame/C_Global_Form5.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "platform/ui/VisualizadorRelatorio.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Vertical steps for one PageUp or PageDown; an arrow key moves a single step.
constexpr int kIncrementosPagina = 10;

// One zoom choice: its text in the combo box and the two arguments for SetZoom. The percentage
// matters to the Percentual mode; the two fitting entries simply carry 100.
struct ZoomEntrada {
    const char* texto;
    ui::VisualizadorRelatorio::Zoom zoom;
    int percentual;
};
// The position here is the combo box index, since MontaTela adds the texts in this order and
// TavrelComboBox1Change looks the entry up by index: index 4 is "25%". The first entry is also the
// zoom that FormShow starts with, so moving the entries changes the starting zoom.
const ZoomEntrada kZooms[] = {
    {"Largura da Página", ui::VisualizadorRelatorio::Zoom::LarguraPagina, 100},
    {"Página Inteira", ui::VisualizadorRelatorio::Zoom::PaginaInteira, 100},
    {"Tamanho Normal", ui::VisualizadorRelatorio::Zoom::Percentual, 100},
    {"10%", ui::VisualizadorRelatorio::Zoom::Percentual, 10},
    {"25%", ui::VisualizadorRelatorio::Zoom::Percentual, 25},
    {"50%", ui::VisualizadorRelatorio::Zoom::Percentual, 50},
    {"75%", ui::VisualizadorRelatorio::Zoom::Percentual, 75},
    {"100%", ui::VisualizadorRelatorio::Zoom::Percentual, 100},
    {"150%", ui::VisualizadorRelatorio::Zoom::Percentual, 150},
};

} // namespace

TF_Preview::TF_Preview(QWidget* owner)
    : TFormBase(owner)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(S("Visualização"));
    setWindowState(Qt::WindowMaximized);
    setFont(FrameFont());
    MontaTela();
}

void TF_Preview::MontaTela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    ToolBar1 = CreateToolBar(this);
    auto botao = [this](const char* nome, const char* texto, const char* dica) {
        QToolButton* b = CreateSpeedButton(ToolBar1, QLatin1String(nome), S(texto), S(dica), 87, 50);
        AddToToolBar(ToolBar1, b);
        return b;
    };
    B_Sair = botao("B_Sair", "&Sair", "Fechar a janela");
    B_Imprime = botao("B_Imprime", "&Imprime", "Imprimir o relatório");

    auto* paginacao = new QGroupBox(S("Paginação"), ToolBar1);
    auto* pl = new QHBoxLayout(paginacao);
    auto navega = [&](const char* nome, const char* texto, const char* dica) {
        QToolButton* b = CreateSpeedButton(paginacao, QLatin1String(nome), S(texto), S(dica), 30, 24);
        pl->addWidget(b);
        return b;
    };
    SpeedButton3 = navega("SpeedButton3", "|<", "Primeira página");
    SpeedButton4 = navega("SpeedButton4", "<", "Página anterior");
    NumEdit1 = new TNumEdit(paginacao);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    NumEdit1->setToolTip(S("Ir para a página ..."));
    NumEdit1->setFixedWidth(60);
    pl->addWidget(NumEdit1);
    SpeedButton5 = navega("SpeedButton5", ">", "Próxima página");
    SpeedButton6 = navega("SpeedButton6", ">|", "Última página");
    AddToToolBar(ToolBar1, paginacao);

    auto* grupoZoom = new QGroupBox(S("Zoom"), ToolBar1);
    auto* zl = new QHBoxLayout(grupoZoom);
    TavrelComboBox1 = new QComboBox(grupoZoom);
    TavrelComboBox1->setObjectName(QStringLiteral("TavrelComboBox1"));
    TavrelComboBox1->setToolTip(S("Zoom"));
    for (const ZoomEntrada& z : kZooms)
        TavrelComboBox1->addItem(S(z.texto));
    zl->addWidget(TavrelComboBox1);
    AddToToolBar(ToolBar1, grupoZoom);
    raiz->addWidget(ToolBar1);

    ppViewer1 = new ui::VisualizadorRelatorio(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // The viewer takes no focus, so a click on the page leaves the keyboard with the page box,
    // whose key handler does the scrolling.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    raiz->addWidget(ppViewer1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* sl = new QHBoxLayout(Panel1);
    sl->setContentsMargins(4, 2, 4, 2);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    sl->addWidget(L_Status);
    raiz->addWidget(Panel1);

    // The page box first in tab order: the operator types a page number at once.
    setTabOrder(NumEdit1, TavrelComboBox1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu items for printing and leaving click the toolbar buttons, so shortcut and mouse run
    // the same handler; the other two just move the focus to the control concerned.
    Imprime1 = AddMenuItem(PopupMenu1, QStringLiteral("Imprime1"), S("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                           [this] { ClickButton(B_Imprime); });
    Irparapgina1 = AddMenuItem(PopupMenu1, QStringLiteral("Irparapgina1"), S("Ir para página ..."),
                               QKeySequence(Qt::CTRL | Qt::Key_G), [this] { NumEdit1->setFocus(); });
    Zoom1 = AddMenuItem(PopupMenu1, QStringLiteral("Zoom1"), S("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                        [this] { TavrelComboBox1->setFocus(); });
    Sair1 = AddMenuItem(PopupMenu1, QStringLiteral("Sair1"), S("Sair"), QKeySequence(Qt::Key_Escape),
                        [this] { ClickButton(B_Sair); });
    SetPopupMenu(this, PopupMenu1);

    guardedConnect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    guardedConnect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    guardedConnect(SpeedButton3, &QToolButton::clicked, this, [this] { ppViewer1->PrimeiraPagina(); });
    guardedConnect(SpeedButton4, &QToolButton::clicked, this, [this] { ppViewer1->PaginaAnterior(); });
    guardedConnect(SpeedButton5, &QToolButton::clicked, this, [this] { ppViewer1->ProximaPagina(); });
    guardedConnect(SpeedButton6, &QToolButton::clicked, this, [this] { ppViewer1->UltimaPagina(); });
    // Connected after the combo box is filled: the first addItem moves the index from -1 to 0 and
    // would otherwise run the handler while ppViewer1 was not yet created.
    guardedConnect(TavrelComboBox1, &QComboBox::currentIndexChanged, this, [this] { TavrelComboBox1Change(); });
    // ppViewer1PageChange and ppViewer1StatusChange.
    guardedConnect(ppViewer1, &ui::VisualizadorRelatorio::paginaMudou, this,
                   [this](int pagina) { NumEdit1->SetValue(pagina); });
    guardedConnect(ppViewer1, &ui::VisualizadorRelatorio::statusMudou, this,
                   [this](const QString& status) { L_Status->setText(status); });
    SetExitHandler(NumEdit1, [this] { NumEdit1Exit(); });
    SetKeyDownHandler(NumEdit1, [this](int& key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(key, shift); });
}

// Only the address is kept, so the report has to outlive the window's use of it; B_ImprimeClick
// still reads its name through the same pointer.
int TF_Preview::Execute(ui::TRelatorio& report)
{
    report_ = &report;
    return ShowModal();
}

void TF_Preview::FormShow()
{
    OcupaTela(this);
    // Cleared at each showing so that NumEdit1Enter generates the pages again, even when the same
    // window is shown a second time.
    executed_ = false;
    TavrelComboBox1->setCurrentIndex(0);
    // Set directly because setCurrentIndex(0) emits no change when the index is already 0, and the
    // viewer would then not get its starting zoom from here.
    ppViewer1->SetZoom(kZooms[0].zoom, kZooms[0].percentual);
    // What the page box's first focus did: the report is laid out for this showing.
    NumEdit1Enter();
    NumEdit1->setFocus();
}

// Generates the pages at most once per showing; later calls return at the flag. Without a report
// the viewer gets an empty page list.
void TF_Preview::NumEdit1Enter()
{
    if (executed_)
        return;
    // Set before Gera runs, so a call that arrives while the report is being generated does not
    // start it again.
    executed_ = true;
    ppViewer1->SetPaginas(report_ ? report_->Gera() : std::vector<ui::TPaginaRelatorio>{});
    NumEdit1->SetValue(ppViewer1->PaginaAtual());
}

// Runs when the page box loses the focus and on Enter. The typed value is rounded to a whole page,
// then the box is refilled from the viewer, so it ends up showing the page the viewer is really on
// rather than what was typed.
void TF_Preview::NumEdit1Exit()
{
    ppViewer1->IrParaPagina(int(std::lround(NumEdit1->Value())));
    NumEdit1->SetValue(ppViewer1->PaginaAtual());
}

// Keys handled here are set to 0 at the end to mark them as used; the default branch returns
// earlier, leaving digits and other keys to the page box for normal editing.
void TF_Preview::NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    ui::VisualizadorRelatorio* v = ppViewer1;
    switch (key) {
    case Qt::Key_Return: NumEdit1Exit(); break;
    case Qt::Key_PageUp:
        // Turns the page only when the view is already at the top and an earlier page exists: from
        // the top of page 3 it goes to the bottom of page 2, so reading backwards is continuous.
        // Otherwise it scrolls up ten steps within the page.
        if (v->NoTopo() && v->PaginaAtual() > 1) {
            v->PaginaAnterior();
            v->RolaFim();
        } else {
            v->RolaVertical(-kIncrementosPagina);
        }
        break;
    case Qt::Key_PageDown:
        // The mirror of PageUp: from the bottom of page 2 of 3 it goes to the top of page 3, while
        // on the last page it just scrolls.
        if (v->NoFim() && v->PaginaAtual() < v->TotalPaginas()) {
            v->ProximaPagina();
            v->RolaTopo();
        } else {
            v->RolaVertical(kIncrementosPagina);
        }
        break;
    case Qt::Key_Home:
        // Ctrl jumps to the first page of the report; Home alone stays on the page and goes to its
        // top. End works the same way towards the last page and the bottom.
        if (ctrl)
            v->PrimeiraPagina();
        else
            v->RolaTopo();
        break;
    case Qt::Key_End:
        if (ctrl)
            v->UltimaPagina();
        else
            v->RolaFim();
        break;
    case Qt::Key_Left: v->RolaHorizontal(-1); break;
    case Qt::Key_Right: v->RolaHorizontal(1); break;
    case Qt::Key_Up: v->RolaVertical(-1); break;
    case Qt::Key_Down: v->RolaVertical(1); break;
    default: return;
    }
    key = 0;
}

void TF_Preview::TavrelComboBox1Change()
{
    const int i = TavrelComboBox1->currentIndex();
    // An empty selection gives -1, which must not reach the table.
    if (i >= 0 && i < int(std::size(kZooms)))
        ppViewer1->SetZoom(kZooms[i].zoom, kZooms[i].percentual);
    // Hands the keyboard back to the page box, so the scrolling keys work again right after a zoom
    // choice.
    NumEdit1->setFocus();
}

void TF_Preview::B_ImprimeClick()
{
    // Lets the report be printed without having been shown: the pages are generated here when
    // FormShow has not done so.
    if (!executed_)
        NumEdit1Enter();
    // A printer given through SetImpressora skips the dialog. It stays the caller's object and
    // must still exist at this point.
    if (impressora_) {
        if (!ui::ImprimeRelatorio(*impressora_, ppViewer1->Paginas()))
            throw Exception(S("Não foi possível imprimir o relatório."));
        return;
    }
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(report_ ? report_->nome : QString());
    impressora.setFromTo(1, ppViewer1->TotalPaginas());
    QPrintDialog dialogo(&impressora, this);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The upper limit is kept at 1 or more, so a report with no pages still gives the dialog the
    // range 1 to 1 rather than 1 to 0.
    dialogo.setMinMax(1, std::max(1, ppViewer1->TotalPaginas()));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (!ui::ImprimeRelatorio(impressora, ppViewer1->Paginas()))
        throw Exception(S("Não foi possível imprimir o relatório."));
}

void TF_Preview::B_SairClick()
{
    Close();
}
