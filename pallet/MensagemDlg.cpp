/*
 * Derives the caption from the icon and passes the rest to the message service, whose result comes
 * back unchanged; MsgIcon::None gives an empty caption.
 */
#include "pallet/MensagemDlg.h"

#include "frame/Texto.h"

int MessageDlg(QWidget* pai, const QString& texto, MsgIcon icone, int botoes)
{
    QString titulo;
    switch (icone) {
    case MsgIcon::Error: titulo = S("Erro"); break;
    case MsgIcon::Information: titulo = S("Informação"); break;
    case MsgIcon::Warning: titulo = S("Aviso"); break;
    case MsgIcon::Question: titulo = S("Confirmação"); break;
    case MsgIcon::None: break;
    }
    return Messages().messageBox(pai, texto, titulo, icone, botoes);
}
