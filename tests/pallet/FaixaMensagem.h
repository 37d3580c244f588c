#pragma once

// Answers the shared message strip each time it comes up, by a script, and keeps what it
// showed: the two text places and which buttons were offered.

#include "frame/KeyDispatcher.h"
#include "labelprint/U_ImpressaoEtiquetasMensagem.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class FaixaMensagem {
public:
    struct Vista {
        QString label1;
        QString panel1;
        bool ok = false;
        bool sim = false;
        bool nao = false;
        QString texto() const { return label1.isEmpty() ? panel1 : label1; }
    };
    using Acao = std::function<void(TF_ImpressaoEtiquetasMensagem*)>;

    static Acao Ok() { return [](TF_ImpressaoEtiquetasMensagem* f) { ClickButton(f->SpeedButton1); }; }
    static Acao Sim() { return [](TF_ImpressaoEtiquetasMensagem* f) { ClickButton(f->SpeedButton2); }; }
    static Acao Nao() { return [](TF_ImpressaoEtiquetasMensagem* f) { ClickButton(f->SpeedButton3); }; }
    static Acao Esc()
    {
        return [](TF_ImpressaoEtiquetasMensagem* f) {
            f->activateWindow();
            QApplication::setActiveWindow(f);
            QWidget* alvo = QApplication::focusWidget();
            QTest::keyClick(alvo && alvo->window() == f ? alvo : f, Qt::Key_Escape);
        };
    }
    // Leaves the strip up (for the automatic close, or an action of the test).
    static Acao Espera() { return [](TF_ImpressaoEtiquetasMensagem*) {}; }

    FaixaMensagem()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { verifica(); });
        timer_.start();
    }

    // The next answers, in order; without one a notice gets OK and a question "Não".
    std::deque<Acao> acoes;
    std::vector<Vista> vistas;

private:
    void verifica()
    {
        TF_ImpressaoEtiquetasMensagem* f = F_ImpressaoEtiquetasMensagem;
        if (f && f != ligada_) {
            // A strip closed and shown again between two looks is a new message.
            ligada_ = f;
            QObject::connect(f, &QDialog::finished, &timer_, [this] { emCena_ = false; });
        }
        if (!f || !f->isVisible()) {
            emCena_ = false;
            return;
        }
        if (emCena_)
            return;
        emCena_ = true;
        Vista v;
        v.label1 = f->Label1->text();
        v.panel1 = f->Panel1->caption();
        v.ok = f->SpeedButton1->isVisible();
        v.sim = f->SpeedButton2->isVisible();
        v.nao = f->SpeedButton3->isVisible();
        vistas.push_back(v);
        Acao acao = v.ok ? Ok() : Nao();
        if (!acoes.empty()) {
            acao = acoes.front();
            acoes.pop_front();
        }
        acao(f);
    }

    QTimer timer_;
    QPointer<TF_ImpressaoEtiquetasMensagem> ligada_;
    bool emCena_ = false;
};
