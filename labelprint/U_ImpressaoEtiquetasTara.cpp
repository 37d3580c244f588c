/*
 * Builds a small filter dialog around one weight field and gives it a popup menu with Return and
 * Escape as shortcuts. The menu handlers do no work of their own: they press the two buttons
 * inherited from TFilter5, so keyboard, menu and mouse end in the same place.
 */
#include "labelprint/U_ImpressaoEtiquetasTara.h"

#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

TF_ImpressaoEtiquetasTara::TF_ImpressaoEtiquetasTara(QWidget* owner)
    : TFilter5(owner)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasTara"));
    setWindowTitle(S("Informe a Tara..."));
    auto* h = new QHBoxLayout(ClientArea());
    h->addWidget(new QLabel(S("Tara"), ClientArea()));
    NumEdit2 = new TNumEdit(ClientArea());
    NumEdit2->setObjectName(QStringLiteral("NumEdit2"));
    // Three decimals let a weight such as 0.125 be held without rounding.
    NumEdit2->SetDecimals(3);
    NumEdit2->SetShowSeparator(true);
    h->addWidget(NumEdit2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddMenuItem(PopupMenu1, QStringLiteral("Ok1"), S("&Ok"), QKeySequence(Qt::Key_Return), [this] { Ok1Click(); });
    AddMenuItem(PopupMenu1, QStringLiteral("Cancel1"), S("&Cancel"), QKeySequence(Qt::Key_Escape),
                [this] { Cancel1Click(); });
    SetPopupMenu(this, PopupMenu1);
}

void TF_ImpressaoEtiquetasTara::Ok1Click()
{
    // Goes through the button rather than closing the form here, so whatever is attached to
    // SpeedButton2 runs for the shortcut too.
    ClickButton(SpeedButton2);
}

void TF_ImpressaoEtiquetasTara::Cancel1Click()
{
    ClickButton(SpeedButton1);
}
