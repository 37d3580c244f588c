/*
 * Stateless helpers for a widget the caller hands in; only the combo box helper goes on working
 * after it returns, through the connections it leaves on the combo.
 */
#include "frame/Controles.h"

#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

bool PodeFoco(const QWidget* w)
{
    return w && w->isEnabled() && w->isVisible();
}

void CorCampo(QWidget* campo, bool cinza, bool texto)
{
    // Starting from the field's own palette keeps its other colour roles as they are.
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cinza ? QColor(240, 240, 240) : QColor(Qt::white));
    if (texto)
        p.setColor(QPalette::Text, cinza ? QColor(160, 160, 160) : QColor(Qt::black));
    campo->setPalette(p);
}

void OcupaTela(QWidget* form)
{
    QScreen* tela = form->screen();
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    if (tela)
        form->setGeometry(tela->availableGeometry());
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
}

void LarguraDoTexto(QComboBox* combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Runs again at each text change, so the minimum width also shrinks with a shorter text: an
    // advance of 100 pixels asks the style for a content width of 100 + 4 + 1 = 105.
    auto ajusta = [combo] {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QFontMetrics metricas(combo->font());
        // The edit keeps two pixels free on each side of its text, and the caret one more.
        const QSize texto(metricas.horizontalAdvance(combo->currentText()) + 2 * 2 + 1, metricas.height());
        const int largura = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, texto, combo).width();
        combo->setMinimumWidth(largura);
    };
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, ajusta);
    QObject::connect(combo, &QComboBox::editTextChanged, combo, ajusta);
    // The signals tell only of later changes, so the first width is set here.
    ajusta();
}
