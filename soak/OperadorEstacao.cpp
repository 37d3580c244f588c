/*
 * Writes each message to the journal and answers it in code, with no dialog shown.
 */
#include "OperadorEstacao.h"

#include "Diario.h"

int TOperadorEstacao::messageBox(QWidget*, const QString& text, const QString& caption, MsgIcon, int buttons)
{
    diario::Escreve({QStringLiteral("mensagem")}, caption + QStringLiteral(": ") + text);
    if (buttons & MsgOk)
        return MsgOk;
    if (buttons & MsgYes)
        return MsgYes;
    // Isolates the lowest set bit, or gives 0 when no button is offered.
    return buttons & -buttons;
}

void TOperadorEstacao::mensagemPadrao(QWidget*, const QString& text, int, bool)
{
    diario::Escreve({QStringLiteral("mensagem")}, text);
}
