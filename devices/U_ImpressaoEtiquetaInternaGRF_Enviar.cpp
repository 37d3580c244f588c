/*
 * Shows the prepared files and sends them to the port in sPorta, logging the lines the sender
 * reports in Memo1. It holds no list of its own: the grid and the sender both use `Arquivos`
 * inside the owner's `Pacotes`, so the owner must outlive it.
 */
#include "devices/U_ImpressaoEtiquetaInternaGRF_Enviar.h"

#include "devices/U_ImpressaoEtiquetaInternaGRF.h"
#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "platform/ui/DataGrid.h"

#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

// `dono` must not be null: it is the parent, and the grid's table is reached through it.
TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(TF_ImpressaoEtiquetaInternaGRF* dono)
    : TF_Single_Form5(dono)
    , pacotes_(dono)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    setWindowTitle(S("Selecionar Arquivos"));

    btnConfirmar = AddToolButton(QStringLiteral("btnConfirmar"), S("&Enviar"), S("Envia .GRF para a Impressora"));
    auto* barra = static_cast<QHBoxLayout*>(ToolBar1->layout());
    barra->removeWidget(B_Sair);
    barra->insertWidget(barra->indexOf(btnConfirmar) + 1, B_Sair);
    guardedConnect(btnConfirmar, &QToolButton::clicked, this, [this] { btnConfirmarClick(); });

    grdArquivos = new ui::DataGrid(ClientArea());
    grdArquivos->setObjectName(QStringLiteral("grdArquivos"));
    grdArquivos->UseModel(&pacotes_->Pacotes.Arquivos);
    grdArquivos->SetRowSelect(true);
    Memo1 = new QPlainTextEdit(ClientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(120);
    auto* area = new QVBoxLayout(ClientArea());
    area->setContentsMargins(4, 4, 4, 4);
    area->addWidget(grdArquivos, 1);
    area->addWidget(Memo1);
    resize(640, 420);
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::btnConfirmarClick()
{
    // Each click starts an empty log, so the lines belong to one sending.
    Memo1->clear();
    TEnvioGrf envio(pacotes_->Pacotes.Arquivos, [this](const QString& linha) { Memo1->appendPlainText(linha); });
    // Puts the first file back as the current row even when Envia throws.
    auto primeiro = qScopeGuard([this] { grdArquivos->SetCurrentRow(0); });
    envio.Envia(sPorta);
}
