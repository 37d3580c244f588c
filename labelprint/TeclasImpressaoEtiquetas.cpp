/*
 * Maps a key press to one action with a switch on the key code. The answer depends on the
 * arguments alone: no widget is read and nothing is remembered between calls, so the caller must
 * fill the state afresh before it asks. A row whose control is not ready answers Nenhuma, except
 * F3 and F5, which fall back to a second action.
 */
#include "labelprint/TeclasImpressaoEtiquetas.h"

TDecisaoTecla DecideTecla(int key, Qt::KeyboardModifiers shift, const TEstadoTeclado& e)
{
    // The mask drops flags such as the keypad one, so Alt can be compared exactly. Ctrl+Alt+F6
    // keeps two bits, soAlt is false and the plain F6 row answers.
    const Qt::KeyboardModifiers mods
        = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool soAlt = mods == Qt::AltModifier;
    auto acao = [](TAcaoTecla a) { return TDecisaoTecla{a, false}; };

    switch (key) {
    case Qt::Key_F1: return acao(TAcaoTecla::Producao);
    case Qt::Key_F2: return {TAcaoTecla::Produto, true};
    case Qt::Key_F4: return acao(e.palletVisivel ? TAcaoTecla::FechaPallet : TAcaoTecla::Nenhuma);
    case Qt::Key_F5: return acao(e.confirmaLotePodeFoco ? TAcaoTecla::ConfirmaLoteAbate : TAcaoTecla::ConfirmaPesagem);
    case Qt::Key_F6:
        if (soAlt)
            return acao(e.taraHabilitado ? TAcaoTecla::Tara : TAcaoTecla::Nenhuma);
        return acao(e.reabrirPalletVisivel ? TAcaoTecla::ReabrePallet : TAcaoTecla::Nenhuma);
    case Qt::Key_F11:
        if (soAlt)
            return acao(e.estornaUltimaHabilitado ? TAcaoTecla::EstornaUltima : TAcaoTecla::Nenhuma);
        return acao(TAcaoTecla::Estorno);
    case Qt::Key_F7: return acao(e.etiquetaVisivel ? TAcaoTecla::FocoEtiqueta : TAcaoTecla::Nenhuma);
    case Qt::Key_F10: return acao(TAcaoTecla::SegundaVia);
    case Qt::Key_F8: return acao(TAcaoTecla::UltimaEtiqueta);
    case Qt::Key_F3: return acao(e.loteAbateVisivel ? TAcaoTecla::LoteAbate : TAcaoTecla::EtiquetaInterna);
    case Qt::Key_F9: return acao(soAlt ? TAcaoTecla::Lote : TAcaoTecla::PreEtiqueta);
    case Qt::Key_F12:
        // Focus in either lot edit blocks the stop, even with the panel visible: pararVisivel and
        // focoNumeroLote both true give Nenhuma.
        return acao(!e.focoQuantidadePecas && !e.focoNumeroLote && e.pararVisivel ? TAcaoTecla::Parar
                                                                                  : TAcaoTecla::Nenhuma);
    case Qt::Key_Left:
        // The move needs both ends: the focus in the edit being left and a target able to take it.
        return acao(e.focoQuantidadePecas && e.numeroLotePodeFoco ? TAcaoTecla::FocoNumeroLote : TAcaoTecla::Nenhuma);
    case Qt::Key_Right:
        return acao(e.focoNumeroLote && e.quantidadePecasPodeFoco ? TAcaoTecla::FocoQuantidadePecas
                                                                  : TAcaoTecla::Nenhuma);
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (e.focoQuantidadePecas || e.focoNumeroLote)
            return acao(key == Qt::Key_Up ? TAcaoTecla::LoteAcima : TAcaoTecla::LoteAbaixo);
        return acao(TAcaoTecla::Nenhuma);
    default: return acao(TAcaoTecla::Nenhuma);
    }
}
