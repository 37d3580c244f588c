#pragma once

#include "pallet/U_ConsultaEtiquetaGrade.h"

#include <QDateTime>

// "Detalhes Rastreabilidade": where the meat of a box came from (received quarters and
// slaughter lots), with the weight of each origin.
class TF_ConsultaEtiquetaDetalhe : public TF_ConsultaEtiquetaGrade {
    Q_OBJECT
public:
    explicit TF_ConsultaEtiquetaDetalhe(QWidget* owner);

    db::Query& Q_LoteEntradaDetalhe = consulta_;

    // Opens the details of the box and shows them modally; a box without any tells the operator.
    void exibirDetalhes(const QDateTime& dataAbate, double idLoteEntrada);

private:
    void Q_LoteEntradaDetalheAfterOpen();
};
