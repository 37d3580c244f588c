/*
 * Gives a screen its common way out and its Enter handling on top of the tool-bar frame. A click
 * on B_Sair and the Esc menu item both end in the virtual B_SairClick, while FormKeyPress uses the
 * type tests below to decide whether Enter moves on or stays with the control.
 */
#include "frame/C_Form5.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "platform/ui/DataGrid.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

// A qobject_cast of a null pointer gives null, so this test and the two after it answer false when
// no control has the focus.
bool IsDataGrid(const QWidget* control)
{
    return qobject_cast<const ui::DataGrid*>(control) != nullptr;
}

bool IsMemo(const QWidget* control)
{
    return qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

bool IsOtherGrid(const QWidget* control)
{
    return !IsDataGrid(control) && qobject_cast<const QAbstractItemView*>(control);
}

void SelectNextGridColumn(QWidget* dataGrid)
{
    if (auto* g = qobject_cast<ui::DataGrid*>(dataGrid))
        g->SelectNextColumn();
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The base constructor has set this colour to white, so it is put back to black after it.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    SetKeyPreview(true);

    B_Sair = AddToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    guardedConnect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = AddMenuItem(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                        [this] { Sair1Click(); });
    SetPopupMenu(this, PopupMenu3);

    // FormCreate: let the pending window messages through before the screen sets itself up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::B_SairClick()
{
    Close();
}

void TF_Single_Form5::Sair1Click()
{
    ClickButton(B_Sair);
}

void TF_Single_Form5::FormKeyPress(QChar& key)
{
    if (key != QLatin1Char('\r'))
        return;
    QWidget* c = ActiveControl();
    if (IsDataGrid(c)) {
        SelectNextGridColumn(c);
        return;
    }
    // Returns with the key unchanged, so that a memo can still insert its line break.
    if (IsMemo(c) || IsOtherGrid(c))
        return;
    key = QChar();
    SelectNext();
}
