#pragma once

#include "frame/C_Filter5.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

// The lot dialog of the production-exit screen ("Informe o Lote"): the operator types (or
// searches with F3) the number of a lot that the database user may box under for the screen's
// origin and operation, and ticks "Alterar Definitivo" to write it into the order item. OK is
// refused until the number names such a lot; Cancel always closes. The dialog only finds the
// lot: the screen takes it after OK.
class TF_ImpressaoEtiquetasAlteraLote : public TFilter5 {
    Q_OBJECT
public:
    // The screen's company, origin ("P", "M", ...) and operation ("PR", "RP").
    TF_ImpressaoEtiquetasAlteraLote(QWidget* owner, double codigoEmpresa, const QString& origem,
                                    const QString& operacao);

    QLabel* Label1 = nullptr;            // "Lote"
    QLineEdit* Edit1 = nullptr;          // the lot number
    QToolButton* SpeedButton3 = nullptr; // search
    QLabel* Label16 = nullptr;           // the lot's description
    QCheckBox* CheckBox1 = nullptr;      // "Alterar Definitivo"
    db::Query Q_ParametroLote;

    int botaoSaida = 1; // 1 OK, 2 Cancel

    // The lot found by the last validation (0 while none).
    double idParametroLote = 0;

    void Edit1Exit();
    void Edit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void SpeedButton3Click();
    void SpeedButton2Click() override; // OK
    void SpeedButton1Click() override; // Cancel
    // True when the number typed ("0" when empty) names a lot of the user's.
    bool ValidaLoteInformado();

    // The search's statement: the screen's own values, each text quoted.
    QString SqlPesquisa(const QString& usuario) const;

    static QString TextoLoteInvalido();

protected:
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    double codigoEmpresa_;
    QString origem_;
    QString operacao_;
};

extern QPointer<TF_ImpressaoEtiquetasAlteraLote> F_ImpressaoEtiquetasAlteraLote;
