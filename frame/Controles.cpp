#include "frame/Controles.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

bool PodeFoco(const QWidget* w)
{
    return w && w->isEnabled() && w->isVisible();
}

void CorCampo(QWidget* campo, bool cinza, bool texto)
{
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
