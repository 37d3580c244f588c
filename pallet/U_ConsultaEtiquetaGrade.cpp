/*
 * Builds the window shared by the list dialogs around a query given by the derived class;
 * AbreGrade then runs that query and reloads the grid from it.
 */
#include "pallet/U_ConsultaEtiquetaGrade.h"

#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

TF_ConsultaEtiquetaGrade::TF_ConsultaEtiquetaGrade(QWidget* owner, const QString& objectName, const QString& caption,
                                                   const QStringList& sql, const QStringList& campos,
                                                   const QStringList& titulos)
    : TF_Single_Form5(owner)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(760, 360);
    B_Sair->setText(QStringLiteral("<Esc> &Sair"));

    Grade = new ui::DataGrid(ClientArea());
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->SetRowSelect(true);
    Grade->Model()->setColumns(campos, titulos);
    Grade->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Grade);

    consulta_.setSql(sql);
}

bool TF_ConsultaEtiquetaGrade::AbreGrade()
{
    // Closed first so that a dialog already used for one box is opened afresh with the parameters
    // now set. An empty result is loaded too, and the method then returns false.
    consulta_.close();
    consulta_.open();
    Grade->Load(consulta_);
    return !consulta_.isEmpty();
}
