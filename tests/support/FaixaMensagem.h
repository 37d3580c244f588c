#pragma once

// Answers the shared message strip each time it comes up, by a script, and keeps what it
// showed: the two text places and which buttons were offered.

#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class TF_ImpressaoEtiquetasMensagem;

class FaixaMensagem {
public:
    struct Vista {
        QString label1;
        QString panel1;
        bool ok = false;
        bool sim = false;
        bool nao = false;
        int tamanhoPanel1 = 0; // point sizes of the two text places
        int tamanhoLabel1 = 0;
        bool montagemPallet = false; // the strip's flag as it was shown
        QString texto() const { return label1.isEmpty() ? panel1 : label1; }
    };
    using Acao = std::function<void(TF_ImpressaoEtiquetasMensagem*)>;

    static Acao Ok();
    static Acao Sim();
    static Acao Nao();
    static Acao Esc();
    // Leaves the strip up (for the automatic close, or an action of the test).
    static Acao Espera();

    FaixaMensagem();

    // The next answers, in order; without one a notice gets OK and a question "Não".
    std::deque<Acao> acoes;
    std::vector<Vista> vistas;

private:
    void verifica();

    QTimer timer_;
    QPointer<TF_ImpressaoEtiquetasMensagem> ligada_;
    bool emCena_ = false;
};
