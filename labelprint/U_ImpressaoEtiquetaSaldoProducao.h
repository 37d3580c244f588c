#pragma once

#include "frame/C_Pesquisa5.h"
#include "platform/db/Query.h"

#include <functional>

class QLabel;
class QTimer;

// The production balance of the order and product in work: planned, produced and still to
// produce, refreshed every 2 seconds while the window is open. A stay-on-top tool window of the
// production-exit screen, which shows it without waiting for it.
class TF_ImpressaoEtiquetaSaldoProducao : public TF_Pesquisa5 {
    Q_OBJECT
public:
    // `detalhes` gives the screen's product-details row (null when there is none).
    TF_ImpressaoEtiquetaSaldoProducao(QWidget* owner, std::function<db::Query*()> detalhes);

    QLabel* txtOrdem = nullptr;     // ID_TABELA_PCP
    QLabel* txtContrato = nullptr;  // CONTRATO
    QLabel* txtCliente = nullptr;   // CLIENTE
    QLabel* txtEstimada = nullptr;  // QUANTIDADE_PRODUZIR
    QLabel* txtProduzida = nullptr; // QUANTIDADE_PRODUZIDA
    QLabel* txtFalta = nullptr;     // FALTA_PRODUZIR
    QTimer* TimerSaldo = nullptr;   // 2000 ms, from show to close

    db::Query Q_SaldoProducao;

    void TimerSaldoTimer();
    // What the window shows of the current row (empty without one).
    void Q_SaldoProducaoAfterOpen();

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    std::function<db::Query*()> detalhes_;
};

// The balance button's rule: with a product in the field and its details open, the window shows
// (it stays as it is when it already shows).
void B_SaldoProducaoClick(TF_ImpressaoEtiquetaSaldoProducao* janela, const QString& produto, db::Query* detalhes);
