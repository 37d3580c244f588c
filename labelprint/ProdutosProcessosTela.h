#pragma once

#include "labelprint/ProdutosProcessos.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

#include <QObject>

// The products grid and the order combo's handlers on the production-exit screen.
class TProdutosProcessosTela : public QObject, public TComportamentoTela, public TTelaProdutosProcessos {
    Q_OBJECT
public:
    explicit TProdutosProcessosTela(TF_ImpressaoEtiquetas& tela);

    TProdutosProcessos Produtos;

    // The grid with the screen's current order, process, station filter and sort.
    void Atualiza();
    void cmbPrioridadeOPEnter();
    void cmbPrioridadeOPClick();
    void cmbPrioridadeOPCloseUp();

    void CongelaGrid(bool congela) override;
    void MostraGrid() override;
    bool ProdutoHabilitado() override;
    void EscolheProduto(const QString& codigo) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The grid's row `linha` becomes the query's current row; the bar and its text follow.
    void LinhaAtual(int linha);

    TF_ImpressaoEtiquetas& t_;
};
