#pragma once

#include "platform/db/Query.h"

#include <QString>

// What the order-label reading needs of the production screen.
class TTelaEtiquetaOrdemProducao {
public:
    virtual ~TTelaEtiquetaOrdemProducao() = default;
    virtual double ProcessoAtual() = 0;   // the login's process
    virtual bool ProdutoHabilitado() = 0; // Edit2 enabled
    virtual QString TextoProduto() = 0;
    // The product field takes a code and its exit runs (product identification).
    virtual void IdentificaProduto(const QString& codigoProduto) = 0;
    // Moves the production-order list (and its combo) to an order; false when not listed.
    virtual bool LocalizaOrdem(double idTabelaPcp) = 0;
    virtual void Mensagem(const QString& texto) = 0; // standard message, size 15, no sound
    virtual void DesabilitaBotoes() = 0;             // Habilita_Desabilita_Botoes(False)
    virtual void LimpaEtiqueta() = 0;                // edtEtiqueta emptied
};

// "Etiqueta O.P(F7)": an order label ("OP", the order id in positions 3-11, the product code
// from position 12) or a plain order id read on the production screen chooses the order and the
// product of the current process. An order label leads through the deboning weighing it came
// from to the product of that weighing's order (or, on a grouped process, to the product whose
// technical sheet consumes it).
class TEtiquetaOrdemProducao {
public:
    explicit TEtiquetaOrdemProducao(TTelaEtiquetaOrdemProducao& tela);

    void edtEtiquetaExit(const QString& texto);

    db::Query Q_BuscaOP;

    static QString TextoNaoLocalizada();
    static QString TextoEtiquetaInvalida(const QString& lido);

private:
    // The product of the technical sheet that consumes the product's material; empty when none.
    static QString ProdutoFichaTecnica(const QString& produto);
    [[noreturn]] void Recusa();

    TTelaEtiquetaOrdemProducao& tela_;
};
