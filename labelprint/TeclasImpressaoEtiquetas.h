#pragma once

#include <Qt>

// The production-exit screen's keyboard as a plain table: which action a key starts, given
// the state of the few controls the rows look at. The screen fills the state, asks, and runs
// the action's routine directly (a click on a disabled button would do nothing); each action
// checks its own precondition.

enum class TAcaoTecla {
    Nenhuma,
    Producao,            // F1: B_Producao
    Produto,             // F2: btnProduto (the key is consumed)
    FechaPallet,         // F4: b_pallet
    ConfirmaLoteAbate,   // F5 while b_confirmaLote can take the focus
    ConfirmaPesagem,     // F5: BitBtn3
    Tara,                // Alt+F6: B_Tara
    EstornaUltima,       // Alt+F11: reverse the last label
    ReabrePallet,        // F6: b_reabrirpallet
    FocoEtiqueta,        // F7: focus edtEtiqueta
    SegundaVia,          // F10: B_SegundaVia
    Estorno,             // F11: B_Estorno
    UltimaEtiqueta,      // F8: B_UltimaEtiqueta
    LoteAbate,           // F3 on the slaughter-lot panel
    EtiquetaInterna,     // F3 elsewhere: internal-label reading
    Lote,                // Alt+F9: B_Lote
    PreEtiqueta,         // F9: btnLerPreEtiqueta
    Parar,               // F12: b_parar
    FocoNumeroLote,      // Left in the pieces edit of the lot panel
    FocoQuantidadePecas, // Right in the lot number edit
    LoteAcima,           // Up in the lot panel's edits
    LoteAbaixo,          // Down in the lot panel's edits
};

// What the rows look at. "Pode foco" = visible and enabled in a visible parent.
struct TEstadoTeclado {
    bool palletVisivel = false;           // PnlPallet and b_pallet visible
    bool reabrirPalletVisivel = false;    // PnlPallet and b_reabrirpallet visible
    bool confirmaLotePodeFoco = false;    // b_confirmaLote
    bool taraHabilitado = false;          // B_Tara enabled
    bool estornaUltimaHabilitado = false; // b_EstornaUltimaEtiqueta enabled
    bool etiquetaVisivel = false;         // pnlEtiqueta visible
    bool loteAbateVisivel = false;        // pnlLoteAbate visible
    bool pararVisivel = false;            // pnlParar visible
    bool focoQuantidadePecas = false;     // dbeQuantidadePecas has the focus
    bool focoNumeroLote = false;          // dbeNumeroLote has the focus
    bool quantidadePecasPodeFoco = false;
    bool numeroLotePodeFoco = false;
};

struct TDecisaoTecla {
    TAcaoTecla acao = TAcaoTecla::Nenhuma;
    bool consome = false; // the key goes no further (F2 only)
};

// The first row that matches acts. "Alt" rows need exactly Alt; the other rows ignore the
// modifiers. Alt+F6 and Alt+F11 match whatever their button's state, so they never fall through
// to F6 or F11.
TDecisaoTecla DecideTecla(int key, Qt::KeyboardModifiers shift, const TEstadoTeclado& estado);
