#pragma once

// What the forms' checks do at every window they reach on the demo plant: note the figures it
// shows, list the texts it cuts, type a code as a reader does, and leave it.

#include "frame/NumEdit.h"
#include "support/GuiTest.h"
#include "support/TextosCortados.h"
#include "walks/EstacaoDemo.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>

namespace vistoria {

using namespace operador;

// What the windows showed, by "window/label" (a label or an edit, first of that name) and by
// "window/grid/title" (the grid's first row): the figures that the tables below check.
inline QMap<QString, QString>& Vistos()
{
    static QMap<QString, QString> vistos;
    return vistos;
}

inline void Anota(QWidget* janela)
{
    auto guarda = [janela](const QString& chave, const QString& texto) {
        const QString k = janela->objectName() + QLatin1Char('/') + chave;
        if (!Vistos().contains(k))
            Vistos().insert(k, texto);
    };
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            guarda(w->objectName(), l->text());
        else if (auto* n = qobject_cast<TNumEdit*>(w))
            guarda(w->objectName(), n->hasFocus() ? n->text() : n->DisplayText());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            guarda(w->objectName(), e->displayText());
        else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            const QList<QStringList> linhas = guitest::gridRows(v);
            const QStringList titulos = guitest::gridTitles(v);
            for (int c = 0; !linhas.isEmpty() && c < titulos.size() && c < linhas[0].size(); ++c)
                guarda(w->objectName() + QLatin1Char('/') + titulos[c], linhas[0][c]);
        }
    }
}

// What the window cuts, under its own name; nothing when every text fits.
inline QStringList Cortados(QWidget* janela)
{
    QCoreApplication::processEvents();
    Anota(janela);
    QStringList cortados;
    for (const QString& c : guitest::TextosCortados(janela))
        cortados << janela->objectName() + QStringLiteral(": ") + c;
    return cortados;
}

// Types a code where the focus is and Enter, as a keyboard reader does: the whole code at once.
inline void Le(QWidget* janela, const char* campo, const QString& codigo)
{
    Foca(janela, janela->findChild<QWidget*>(QLatin1String(campo)));
    Digita(janela, codigo);
}

// Leaves the window with `tecla`; a window that is still up is closed, so that the road goes on.
inline void Sai(QWidget* d, Qt::Key tecla = Qt::Key_Escape)
{
    QPointer<QWidget> janela(d);
    Tecla(d, tecla);
    if (janela && janela->isVisible())
        janela->close();
}

// Records what the window cuts and leaves it.
inline RoteiroModal::Acao Confere(QStringList& cortados, Qt::Key tecla = Qt::Key_Escape)
{
    return [&cortados, tecla](QWidget* d) {
        cortados << Cortados(d);
        Sai(d, tecla);
    };
}

} // namespace vistoria
