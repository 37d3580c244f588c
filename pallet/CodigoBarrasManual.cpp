/*
 * Both overloads end in one modal text box. The text is trimmed only to test for blanks, so " 123
 * " comes back with its spaces.
 */
#include "pallet/CodigoBarrasManual.h"

#include "frame/FocoLeitura.h"
#include "frame/Texto.h"

#include <QInputDialog>
#include <QLineEdit>

QString CodigoBarrasManual(QWidget* dono)
{
    return CodigoBarrasManual(dono, S("Código de Barras - Manual"), S("Código de Barras"));
}

QString CodigoBarrasManual(QWidget* dono, const QString& titulo, const QString& rotulo)
{
    bool ok = false;
    const TRetornoFoco volta;
    const QString codigo = QInputDialog::getText(dono, titulo, rotulo, QLineEdit::Normal, QString(), &ok);
    return ok && !codigo.trimmed().isEmpty() ? codigo : QString();
}
