/*
 * Opens the internal-label conference dialog over the production screen and carries its result
 * back. Conferencia fills the dialog with the labels the screen already holds, frees the serial
 * reader for it and shows it modally. Encerra then copies the list out, applies it or drops it
 * according to the confirmation, deletes the dialog and reopens the reader.
 * ConfereEtiquetasInternas decides whether any of this happens and runs Encerra on the exception
 * path too.
 */
#include "labelprint/ConferenciaEtiquetasTela.h"

#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetaConferencia.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QLineEdit>
#include <QSpinBox>

#include <memory>

TConferenciaEtiquetasTela::TConferenciaEtiquetasTela(TF_ImpressaoEtiquetas& tela)
    : t_(tela)
{
}

bool TConferenciaEtiquetasTela::ExigeLeituraEtiqueta() const
{
    return CampoNumero(t_.Q_DetalhesProduto, "EXIGE_ETIQUETA_INTERNA") == 1;
}

bool TConferenciaEtiquetasTela::ConfereEtiquetasInternas(bool force)
{
    // The result says that the product requires labels, not that any were read or confirmed.
    const bool exige = ExigeLeituraEtiqueta();
    t_.vProdutoExigeLeituraEtiqueta = exige;
    const bool aberta = t_.Q_DetalhesProduto.active();
    if (!aberta || !exige || !(force || t_.codigoProtudoEtiquetaInterna.size() == TConferenciaEtiquetas::kTamanho))
        return exige;
    // Filled in by reference, so its value survives an exception in Conferencia and Encerra still
    // knows whether to reopen the reader.
    bool leitorAberto = false;
    try {
        Conferencia(leitorAberto);
    } catch (...) {
        Encerra(F_ImpressaoEtiquetaConferencia && F_ImpressaoEtiquetaConferencia->vConfirmado, leitorAberto);
        throw;
    }
    Encerra(F_ImpressaoEtiquetaConferencia && F_ImpressaoEtiquetaConferencia->vConfirmado, leitorAberto);
    return exige;
}

void TConferenciaEtiquetasTela::Conferencia(bool& leitorAberto)
{
    // 1.
    qEtq.clear();
    F_ImpressaoEtiquetaConferencia = new TF_ImpressaoEtiquetaConferencia(nullptr);
    TF_ImpressaoEtiquetaConferencia& d = *F_ImpressaoEtiquetaConferencia;
    d.vIdItemTabelaPCP = CampoNumero(t_.Q_OrdemProducao, "ID_ITEM_TABELA_PCP");
    d.codigoEmpresa = CampoNumero(t_.Login().Q_Linha, "CODIGO_EMPRESA");
    d.aposLeitura = [this] { t_.codigoProtudoEtiquetaInterna.clear(); };
    d.zeraPecas = [this] { t_.TavrelSpinEdit1->setValue(0); };
    // 2.
    for (const TEtiquetaInterna& e : t_.etiquetaInterna)
        d.Conferencia.Acrescenta(e);
    d.MostraLidas();
    // 3. The label read in the product field is the first one.
    if (t_.codigoProtudoEtiquetaInterna.size() == TConferenciaEtiquetas::kTamanho) {
        // Setting the text does not run the field's exit handling, so the handler is called by
        // hand to check this label.
        d.edtCodBarManual->setText(t_.codigoProtudoEtiquetaInterna);
        d.edtCodBarManualExit();
    }
    // 4. The dialog reads the station's serial reader itself.
    t_.pesagemAtiva = false;
    if (t_.parametroPeriferico.TipoLeitor == QLatin1String("S")) {
        // Noted before the port is closed: Encerra reopens only a reader that was open here.
        leitorAberto = t_.ComPortLeitor->connected();
        FecharDispositivo(t_.ComPortLeitor);
    }
    // 5.
    d.ShowModal();
}

void TConferenciaEtiquetasTela::Encerra(bool confirmado, bool leitorAberto)
{
    // 6.
    if (F_ImpressaoEtiquetaConferencia)
        qEtq = F_ImpressaoEtiquetaConferencia->Conferencia.lidas;
    if (confirmado) {
        t_.TavrelSpinEdit1->setValue(int(qEtq.size()));
        // A count the field refuses keeps the focus there; the conference still ends.
        Guard([this] { RunExitHandler(t_.TavrelSpinEdit1); });
        // The piece count now equals the number of labels, and the locked field keeps the operator
        // from making them differ.
        t_.TavrelSpinEdit1->setReadOnly(true);
        CorCampo(t_.TavrelSpinEdit1, true, true);
        t_.etiquetaInterna = qEtq;
    } else {
        // Without a confirmation the screen loses its labels, including those it held before the
        // dialog opened.
        t_.etiquetaInterna.clear();
    }
    // 7.
    delete F_ImpressaoEtiquetaConferencia.data();
    t_.codigoProtudoEtiquetaInterna.clear();
    // Closed for the dialog, the product reader listens again.
    if (leitorAberto && !t_.ComPortLeitor->connected())
        ConfigurarPortaLeitor(t_.ComPortLeitor, t_.DataPacketLeitor, t_.parametroPeriferico);
    if (t_.Edit2->isEnabled() && t_.Edit2->isVisible())
        t_.Edit2->setFocus();
}
