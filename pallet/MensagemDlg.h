#pragma once

#include "frame/Services.h"

#include <QString>

class QWidget;

// A message box in the old dialog's manner: the caption follows the icon ("Erro",
// "Informação", "Aviso", "Confirmação"). Returns the button pressed.
int MessageDlg(QWidget* pai, const QString& texto, MsgIcon icone, int botoes = MsgOk);
