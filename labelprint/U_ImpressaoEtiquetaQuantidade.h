#pragma once

#include "frame/C_Filter5.h"
#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <functional>

class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;
class TNumEdit;

// The multiple-label dialog of the production-exit screen: the operator types how many
// identical labels the confirmed weighing gives and starts one label job of that many, sees its
// progress, may cancel it, and closing the dialog stops a job still running (and waits for its
// end). The company limits the count. Created once by the screen, shown modally by the
// confirmation.
class TF_ImpressaoEtiquetaQuantidade : public TFilter5 {
    Q_OBJECT
public:
    // `imprime` starts one job of n labels for the weighing (the screen's ImprimeEtiqueta);
    // `empresa` is the company of the screen's parameters.
    TF_ImpressaoEtiquetaQuantidade(QWidget* owner, TEstadoImpressaoEtiquetas& estado, std::function<void(int)> imprime,
                                   std::function<double()> empresa);

    QToolButton* B_Sair = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* Label1 = nullptr;
    TNumEdit* nedQtdEtq = nullptr;
    QLabel* Label2 = nullptr;
    QStatusBar* BarEtiquetas = nullptr;
    db::Query Q_Parametros;

    int qtde_etiquetas = 0; // the count of the last job started

    void nedQtdEtqExit();
    void SpeedButton2Click() override; // "&Imprimir"
    void SpeedButton1Click() override; // "&Cancela"
    void B_SairClick();
    // The screen's job has not reported its end yet.
    bool TrabalhoEmAndamento() const;

    static QString TextoLimite(int limite);
    static QString TextoEmAndamento();
    static QString TextoInformeQuantidade();
    static QString TextoProcessando();

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    int Limite();
    // While a run goes, its end is watched: then it is no longer said to be in progress.
    void VigiaFimCorrida();

    QTimer* fimCorrida_ = nullptr;

    TEstadoImpressaoEtiquetas& e_;
    std::function<void(int)> imprime_;
    std::function<double()> empresa_;
};
