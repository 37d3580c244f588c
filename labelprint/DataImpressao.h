#pragma once

#include "labelprint/RastreabilidadePecas.h"
#include "labelprint/U_ImpressaoEtiquetas.h"

#include <QDate>
#include <QObject>
#include <QVariant>

// What the print date is made of: the line type, the product details' dates and the fixed-date
// box.
struct TDatasProduto {
    QVariant data_etiqueta;
    QVariant data_producao;
    QVariant data_abate;
};

// The production date of the next box: the working day, or the product details' production
// date on lines other than "T".
QDate DataProducaoEtiqueta(const QDate& diaProducao, const QString& tipoLinha, const TDatasProduto& produto);
// The date the print-date edit takes (when it is not fixed): on lines other than "T" the
// label date, the production date, the slaughter date (when the production date is the
// slaughter date), else the production date.
QDate DataEditImpressao(const QDate& dataProducao, const QString& tipoLinha, const TDatasProduto& produto,
                        bool dataProducaoDataAbate);
// The line forbids changing the print date (never on "T" lines).
bool LinhaRestringeData(const QString& tipoLinha, double permiteAlterarLinha);

// The print date and the piece-traceability panel on the production-exit screen.
class TDataImpressaoTela : public QObject, public TComportamentoTela {
    Q_OBJECT
public:
    explicit TDataImpressaoTela(TF_ImpressaoEtiquetas& tela);

    void DefineDataImpressao();
    void AtualizaRastreabilidadeDataImpressao();
    // The traceability panel's figures of the product's order item; empty when they cannot be
    // read.
    void AbreRastreabilidade(const QString& codigo_produto, double id_item_tabela_pcp);
    void TavrelDateTimeEdit1PropertiesChange();
    void TavrelDateTimeEdit1Exit();
    void Checkbox_DataClick();
    // Checks or unchecks the print-date box as a click does: the date edit and "Fixar" follow
    // the box whoever sets it.
    void MarcaCheckbox_Data(bool marcado);
    void lblDataImpressaoClick();
    void lblFixarClick();

    static QString TextoDataFutura();

    TRastreabilidadePecas Rastreabilidade;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TDatasProduto DatasProduto() const;
    void LimpaBalanca();

    TF_ImpressaoEtiquetas& t_;
};
