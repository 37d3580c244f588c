/*
 * Builds the frame of an OK/Cancel dialog: a white tool-bar panel on top and an empty client area
 * for derived dialogs to fill. Both buttons lead to virtual handlers, which run the exit checks of
 * the focused control and then set the modal result. The constructor turns key preview on, so that
 * FormKeyPress can turn Enter into a move to the next control or grid column.
 */
#include "frame/C_Filter5.h"

#include "frame/C_Form5.h"
#include "frame/C_Global_Form5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

TFilter5::TFilter5(QWidget* parent)
    : TFormBase(parent)
{
    setWindowTitle(QStringLiteral("Filter5"));
    setFont(FrameFont());
    SetKeyPreview(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette p = Panel_ToolBar->palette();
    p.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(p);
    Panel_ToolBar->setFixedHeight(37);
    auto* barLayout = new QVBoxLayout(Panel_ToolBar);
    barLayout->setContentsMargins(0, 5, 0, 0);
    barLayout->setSpacing(0);
    ToolBar1 = CreateToolBar(Panel_ToolBar);
    barLayout->addWidget(ToolBar1, 1);
    auto* bevel = new QFrame(Panel_ToolBar);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    barLayout->addWidget(bevel);
    outer->addWidget(Panel_ToolBar);

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    outer->addWidget(clientArea_, 1);

    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    // The lambdas make virtual calls, so an override in a derived dialog receives the click
    // without a new connection.
    guardedConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

QToolButton* TFilter5::AddToolButton(const QString& objectName, const QString& caption, const QString& hint)
{
    QToolButton* b = CreateSpeedButton(ToolBar1, objectName, caption, hint, 67, 25);
    AddToToolBar(ToolBar1, b);
    return b;
}

void TFilter5::SpeedButton2Click()
{
    // The tool buttons take no focus, so a click leaves the edited control focused; its exit
    // checks must be started here, before the result is set.
    ExitActiveControl(this);
    SetModalResult(mrOk);
}

void TFilter5::SpeedButton1Click()
{
    ExitActiveControl(this);
    SetModalResult(mrCancel);
}

void TFilter5::FormKeyPress(QChar& key)
{
    if (key != QLatin1Char('\r'))
        return;
    QWidget* c = ActiveControl();
    if (!c)
        return;
    if (IsDataGrid(c)) {
        SelectNextGridColumn(c);
        return;
    }
    key = QChar();
    // Lives until the method returns, so it covers the SelectNext call; it has to be declared
    // before that call.
    KeyDispatcher::SwallowExitErrors swallow;
    SelectNext();
}
