#pragma once

#include "platform/db/Query.h"

#include <QString>

// How the products grid is sorted (the index of cmbClassificar).
enum class TOrdemProdutosProcesso { DESCRICAO, CODIGO_PRODUTO, MAIS_PRODUZIDO };

// What the products grid needs of the production-exit screen.
class TTelaProdutosProcessos {
public:
    virtual ~TTelaProdutosProcessos() = default;
    // The grid's controls frozen (disabled) while the query is reopened.
    virtual void CongelaGrid(bool congela) = 0;
    // The grid shows the query again (or nothing when it is closed).
    virtual void MostraGrid() = 0;
    // The product field takes input (production started).
    virtual bool ProdutoHabilitado() = 0;
    // The product field takes a code and its exit action runs.
    virtual void EscolheProduto(const QString& codigo) = 0;
};

// The products of the current process still to produce in the chosen order, with their
// progress, on lines with production steps; a click picks the next product.
class TProdutosProcessos {
public:
    explicit TProdutosProcessos(TTelaProdutosProcessos& tela);

    db::Query Q_SaldoProducao;

    void atualizarGridProdutosProcessos(double idTabelaPcp, double idProcessoProducao, double filtraMinhaEstacao,
                                        const QString& vNomeTerminal, TOrdemProdutosProcesso ordenacao);
    // A click on a product of the grid (its row made current first).
    void ctrlProdutosClick();

    static QString NomeSecao(TOrdemProdutosProcesso ordenacao);

private:
    TTelaProdutosProcessos& tela_;
};
