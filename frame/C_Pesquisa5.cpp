/*
 * Sets up a small lookup window that stays on top, with its pop-up menu and shortcut keys.
 */
#include "frame/C_Pesquisa5.h"

#include "frame/C_Global_Form5.h"
#include "frame/KeyDispatcher.h"

#include <QMenu>

TF_Pesquisa5::TF_Pesquisa5(QWidget* parent)
    : TFormBase(parent)
{
    setWindowTitle(QStringLiteral("F_Pesquisa5"));
    // CustomizeWindowHint drops the default title-bar buttons, leaving only the title.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFont(FrameFont());
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Both items get an empty handler, so they do nothing until a derived window binds them.
    Sair1 = AddMenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape), {});
    Localizar1 = AddMenuItem(PopupMenu1, QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                             QKeySequence(Qt::Key_F9), {});
    SetPopupMenu(this, PopupMenu1);
}
