/*
 * Fills the message strip from a message record, shows it modally and returns its answer. The
 * pallet screen's timer is set before the modal call and stopped after it, so a notice closed by
 * hand leaves no timer running.
 */
#include "pallet/MensagemDialogoPallet.h"

#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "pallet/U_Pallet.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

int MostraMensagemDialogoPallet(QWidget* owner, const TMensagemCaixa& m)
{
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(owner);
    if (m.montagemPallet)
        f->montagem_pallet = *m.montagemPallet;
    const bool noLabel1 = m.local == TLocalMensagem::Label1;
    const bool aviso = m.tipo == TTipoMensagem::Aviso;
    f->Prepara(m.texto, noLabel1, !aviso);
    // A named local, because it has to live through ShowModal.
    const TTamanhoFonteMensagem tamanho(noLabel1 ? f->Label1 : f->Panel1->captionLabel(), m.tamanhoFonte);

    // The pallet screen's timer presses OK 3000 ms after a notice when the company asks for it.
    if (F_Pallet) {
        if (m.paraTemporizador || !aviso)
            F_Pallet->Timer2->stop();
        else if (F_Pallet->Consultas.Parametro(QStringLiteral("mensagem_automatica")) == 1)
            F_Pallet->Timer2->start();
    }
    f->ShowModal();
    if (F_Pallet)
        F_Pallet->Timer2->stop();
    return f->resultado;
}
