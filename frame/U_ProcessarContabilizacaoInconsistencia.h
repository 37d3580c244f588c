#pragma once

#include "frame/C_Form5.h"
#include "platform/db/Query.h"
#include "platform/ui/Relatorio.h"

class QLabel;
class QPrinter;
class QToolButton;
namespace ui {
class DataGrid;
}

// The list of accounting inconsistencies that an on-line accounting error left in the
// database, with a printed report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QToolButton* B_Imprime = nullptr;
    ui::DataGrid* cxGrid1 = nullptr;
    QLabel* lblTotal = nullptr;
    db::Query Q_Inconsistencia;

    // Reopens Q_Inconsistencia and shows its rows.
    void AbreInconsistencias();
    bool TemInconsistencias() const { return !Q_Inconsistencia.isEmpty(); }

    void B_ImprimeClick();
    // Prints the report on `printer` (B_Imprime uses the default printer).
    void Imprime(QPrinter& printer);
    // The report over the rows now open: every title and value whole in its column, the
    // description as a growing memo.
    ui::TRelatorio Relatorio() const;

    const QString& EmpresaContabil() const { return sEmpresaContabil; }
    const QString& PeriodoContabil() const { return sPeriodoContabil; }

private:
    QString sEmpresaContabil;
    QString sPeriodoContabil;
};
