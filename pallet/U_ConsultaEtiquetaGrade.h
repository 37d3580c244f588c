#pragma once

#include "frame/C_Form5.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace ui {
class DataGrid;
}

// The read-only list dialogs of the label query screen: one query shown in a grid with fixed
// column titles, under the tool bar with "&Sair".
class TF_ConsultaEtiquetaGrade : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ConsultaEtiquetaGrade(QWidget* owner, const QString& objectName, const QString& caption, const QStringList& sql,
                             const QStringList& campos, const QStringList& titulos);

    ui::DataGrid* Grade = nullptr;

protected:
    // Opens the query (its parameters already set), shows its rows in the grid and tells
    // whether there is any.
    bool AbreGrade();

    db::Query consulta_;
};
