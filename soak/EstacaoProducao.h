#pragma once

// A station that weighs and labels boxes at the production exit: the login on the deboning line,
// the production screen in production (F1) with its product identified, and every interval a
// weighing confirmed with F5. A scale station boxes the demo's picanha: each load goes on the
// station's TCP scale first. A standard-weight station boxes the contra-filé, which the plant
// labels with its standard weight, and there every fifth confirmation is a multiple-label run of
// 5 through the quantity dialog (the only boxes the screen offers runs for; the operator waits in
// the dialog for the run's end, as closing it would stop the run). The confirmation panel's
// pause after each label is left out: it is the operator's display, and at a faster pace than
// the plant's it alone would hold the station's print lock. Every confirmation and every job's
// end go to the journal.

#include "devices/U_GeraEtiquetaTesteira.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class TAmbienteEstacao;
class TBalancaTcp;
class TF_ImpressaoEtiquetas;
class QTimer;
class QWidget;

class TEstacaoProducao : public QObject {
public:
    TEstacaoProducao(TAmbienteEstacao& ambiente, int estacao, int intervaloMs, bool pesoPadrao);
    ~TEstacaoProducao() override;

    void Abre();
    void Inicia();
    // No further weighing; returns once every job of the station has ended.
    void Para();

private:
    struct Trabalho {
        QString caixa;
        PTrabalhoEtiqueta trabalho;
    };

    void Proxima();
    void Agenda();
    void Pesa();
    // The standard weight offered, taken with Enter (it enables the confirmation).
    void AceitaPesoPadrao();
    QString ImprimeEtiqueta(int etiquetas, const QString& numeroCaixa, bool somenteImpressao);
    bool RespondeQuantidade(QWidget* janela);
    // Journals the jobs that have ended.
    void Recolhe();

    TAmbienteEstacao& ambiente_;
    const int estacao_;
    const int intervaloMs_;
    const bool pesoPadrao_;
    TBalancaTcp* balanca_ = nullptr;
    TF_ImpressaoEtiquetas* tela_ = nullptr;
    QTimer* relogio_ = nullptr;
    QTimer* recolhe_ = nullptr;
    int64_t inicio_ = 0;
    int64_t confirmacao_ = 0; // when the weighing in hand was confirmed
    int acoes_ = 0;
    bool parado_ = false;
    std::vector<Trabalho> pendentes_;
};
