#pragma once

#include "pallet/U_ConsultaEtiquetaGrade.h"

// "Movimentação de Endereçamento": the chamber addresses a box has been stored at, oldest first.
class TF_ConsultaEtiquetaEnderecamento : public TF_ConsultaEtiquetaGrade {
    Q_OBJECT
public:
    explicit TF_ConsultaEtiquetaEnderecamento(QWidget* owner);

    db::Query& Q_Enderecamento = consulta_;

    // Opens the movements of the box; true when it has any (the grid then shows them).
    bool AbreEnderecamento(double idLoteEntrada);
};
