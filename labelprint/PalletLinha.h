#pragma once

#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "platform/db/Query.h"

#include <QString>

#include <functional>

// What the line's pallet road needs of the production-exit screen.
class TTelaPalletLinha {
public:
    virtual ~TTelaPalletLinha() = default;
    // The order item in work (Q_OrdemProducao's current row): null fields read as 0 or empty.
    virtual db::Query& OrdemProducao() = 0;
    // The store for a new pallet: the process's, else the line's production store, else the item's.
    virtual double AlmoxarifadoNovoPallet() = 0;
    virtual QString CodigoProduto() = 0; // codigo_produto_new
    virtual QString NomeTerminal() = 0;
    virtual bool ModoEstorno() = 0;                // Estorno
    virtual double DesmontarPalletLerEtqExp() = 0; // the company's DESMONTAR_PALLET_LER_ETQ_EXP

    // The panel.
    virtual void MostraPainel(bool visivel) = 0;
    virtual void MostraUnidades(const QString& unidade) = 0;
    virtual void MostraProgramado(const QString& programado) = 0;                     // lb_Programado
    virtual void MostraProduzido(const QString& produzido, const QString& saldo) = 0; // lb_Produzido, lb_Saldo
    virtual QString TextoProgramado() = 0;
    virtual QString TextoPallet() = 0;
    virtual void MostraPallet(const QString& idPallet) = 0;               // lb_Pallet
    virtual void MostraReabrir(bool visivel, const QString& caption) = 0; // b_reabrirpallet

    // The standard message (font 15, no sound) and a Yes/No question.
    virtual void Mensagem(const QString& texto) = 0;
    virtual bool Pergunta(const QString& texto) = 0;
    // The pallet's label on the label worker (layout check included).
    virtual void ImprimeEtiquetaPallet(double idPallet) = 0;
};

// Pallets on the production line: an order item that palletises at the line keeps one open
// pallet of origin 'P' (per station when the item says so), shows its programmed, produced and
// remaining quantity, closes (and addresses) it when full, prints its label and opens the next;
// F4 closes it early, F6 gives back an empty pallet for the previous one.
class TPalletLinha {
public:
    // The pallet on the line and the previous one are the screen's (the box label carries the
    // first).
    TPalletLinha(TTelaPalletLinha& tela, TEstadoPalletLinha& estado);

    void habilitarPallet(int ativa);
    // Closes (and addresses) the pallet; false when, under the write lock, it was found closed
    // already (another station of the item did it): nothing is written, and its label is that
    // station's.
    bool ConcluirPallet(double nId_Pallet);
    double CriaPalletLinha(const QString& produto, double almoxarifado, double item);
    void b_palletClick();
    void b_reabrirpalletClick();
    // "Etq. Pallet": the label of the pallet on the line, again.
    void btnEtqPalletClick();

    // Q_BuscaPallet was opened again (by the label worker after a box, or here): the panel's
    // counters and F6 follow it, and a full pallet is closed, labelled and the next one opened.
    void Q_BuscaPalletAfterOpen();
    // Q_BuscaPallet closed and opened for the item and station, then its after-open step.
    void ReabreBuscaPallet();
    // The open pallet of Q_BuscaPallet when it is full (its balance is 0 or less), else 0.
    double PalletCompleto();

    db::Query Q_BuscaPallet;
    db::Query Q_BuscaPalletAnterior;

private:
    // Reopens Q_BuscaPallet and refreshes the panel from it; true when it found the open
    // pallet full and closed and labelled it (the caller opens the next one).
    bool AbreBuscaPallet();
    bool AtualizaPainel();
    QString Formata(double valor) const;
    bool UnidadeCaixa() const;
    double CampoItem(const char* campo);
    // The previous pallet of the item before `idPallet` (0 when none) and its production.
    double BuscaAnterior(double idPallet, double& produzida);
    void ExecutaBloco(const QStringList& linhas, std::initializer_list<std::pair<const char*, double>> parametros);
    bool VoltaParaPallet(double idVazio, double idAnterior);
    // The item's open pallet (for this station when the item keeps one per station), 0 when none.
    double PalletAbertoDoItem(double item);
    // Runs `escreve` in a transaction of the screen's connection (started unless one is open),
    // after `decide` answered true under its write lock; `escreve` may commit by itself.
    bool SobTrava(const std::function<bool()>& decide, const std::function<void()>& escreve);

    TTelaPalletLinha& tela_;
    TEstadoPalletLinha& e_;
};
