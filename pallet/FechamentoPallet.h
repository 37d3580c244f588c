#pragma once

#include "devices/U_GeraEtiquetaTesteira.h"

#include <QString>

#include <functional>

struct TConsultasPallet;
class QWidget;

// The label side of closing pallets on the pallet screen: the pallet label jobs (the company's
// homogeneous layout and the layout chosen at assembly), the label of every box read while the
// assembly asked for one, and the list of layouts whose GRF graphics the package dialog
// preselects. Every label is a job of the label worker: a TEtiqueta filled here and handed to
// TGeraEtiquetaTesteira::CriarEtq, which keeps its own copy. The screen's side of these jobs is
// the worker's messages over the screen and nothing else: no gauge, status or query of it.
//
// The screen's queries (Q_Layout, the id list of the grid) are used as they stand; the statements
// of this side (Q_Arquivos, Q_EtiquetasPallet) are its own.
class TFechamentoPallet {
public:
    // `tela`: the screen whose jobs these are (the owner of the worker's messages), or none.
    explicit TFechamentoPallet(TConsultasPallet& consultas, QWidget* tela = nullptr);

    // F5, once the port entry is written and the pallet in work is known: the chosen layout's
    // label first (when the assembly chose one, UsaLayoutPallet), then always the homogeneous
    // one. A refused label stops the action silently after its error box (EAbort).
    void ImprimeEtiquetasPallet(double idPallet, const QString& porta);

    // One label job each; null when the layout is missing or inactive (the error box was shown).
    PTrabalhoEtiqueta ImprimeEtiquetaPalletHomogeneo(double idPallet, const QString& porta);
    PTrabalhoEtiqueta ImprimeEtiquetaPalletLayout(double idPallet, const QString& porta);
    PTrabalhoEtiqueta ImprimeEtiquetaCaixaLayout(const QString& numeroCaixa, const QString& porta);

    // "Carregar GRF": the layouts of the company's pallet labels and of the items of the
    // production orders of every box on the listed pallets, as the id list of key 99.
    void GravaLayoutsGrf();

    // The label record of each road (all other fields zero, false, empty or null).
    static TEtiqueta EtiquetaPallet(double idLayout, double idPallet, const QString& porta);
    static TEtiqueta EtiquetaCaixa(double idLayout, const QString& numeroCaixa, const QString& porta);

private:
    // True when the layout exists and is active; else the error box.
    bool LayoutAtivo(double idLayout);
    void AbreLayout();
    PTrabalhoEtiqueta Inicia(TEtiqueta etiqueta);

    TConsultasPallet& q_;
    QWidget* tela_;
};

// The GRF package dialog: shown modally with the pallet screen as owner after the list of key 99
// is written (RegistraDialogosMontagemPallet registers the real one; tests may put another).
using TAbreDialogoGrf = std::function<void(QWidget* dono)>;
void RegistraDialogoGrf(TAbreDialogoGrf abre);

// Registers the pallet screen's dialogs of this side: the assembly road (F2), the pallet search
// and "Carregar GRF" with the GRF package dialog. The library calls it once when it loads.
void RegistraDialogosMontagemPallet();
