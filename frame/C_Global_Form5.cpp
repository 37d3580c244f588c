/*
 * Supplies the building blocks of the tool bars (white panels, rows, separators, buttons, the
 * font) and assembles them into the common screen frame. The free functions hold no state, so
 * other forms can use them for a bar of their own. A bar starts with a trailing stretch, and
 * AddToToolBar inserts in front of it, which is what keeps the items packed to the left in the
 * order they were added.
 */
#include "frame/C_Global_Form5.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* whitePanel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    // Without auto-fill a plain child widget does not paint its palette's Window colour, and the
    // white set below would not show.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, Qt::white);
    f->setPalette(p);
    return f;
}

} // namespace

QFrame* CreateToolBar(QWidget* parent)
{
    QFrame* bar = whitePanel(parent, QStringLiteral("ToolBar1"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    return bar;
}

void AddToToolBar(QFrame* toolBar, QWidget* item)
{
    // The cast is unchecked: the bar must come from CreateToolBar, whose layout is a QHBoxLayout
    // ending in a stretch. On a new bar count() is 1, so the first item goes to index 0; the next
    // finds count() 2 and goes to index 1.
    auto* row = static_cast<QHBoxLayout*>(toolBar->layout());
    row->insertWidget(row->count() - 1, item);
}

QFrame* CreateToolSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(8);
    return line;
}

QFont FrameFont()
{
    QFont f(QStringLiteral("MS Sans Serif"), 8);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QToolButton* CreateSpeedButton(QWidget* parent, const QString& objectName, const QString& caption, const QString& hint,
                               int width, int height)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // A click leaves the focus in the control being edited, so a handler that depends on that
    // control's exit checks has to start them itself.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(width, height);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    b->setPalette(p);
    return b;
}

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : TFormBase(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(FrameFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    auto* barLayout = new QVBoxLayout(Panel_ToolBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    // The strip takes 5 of the panel's 37 pixels; ToolBar1 has the stretch and gets what the bevel
    // line leaves of the other 32.
    Panel_TopToolBar->setFixedHeight(5);
    barLayout->addWidget(Panel_TopToolBar);

    ToolBar1 = CreateToolBar(Panel_ToolBar);
    // Added before any button, so it stays at the left end of the bar.
    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    AddToToolBar(ToolBar1, Panel_Separator_1);
    barLayout->addWidget(ToolBar1, 1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    barLayout->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    outer->addWidget(clientArea_, 1);
}

// Applies only to buttons added afterwards; those already in the bar keep their size.
void TF_Global_Form5::SetToolButtonSize(int width, int height)
{
    buttonWidth_ = width;
    buttonHeight_ = height;
}

QToolButton* TF_Global_Form5::AddToolButton(const QString& objectName, const QString& caption, const QString& hint)
{
    QToolButton* b = CreateSpeedButton(ToolBar1, objectName, caption, hint, buttonWidth_, buttonHeight_);
    AddToToolBar(ToolBar1, b);
    return b;
}

void TF_Global_Form5::AddToolSeparator()
{
    AddToToolBar(ToolBar1, CreateToolSeparator(ToolBar1));
}
