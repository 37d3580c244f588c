/*
 * Lists the storage movements of one box: the constructor gives the base class the query and its
 * columns, and AbreEnderecamento sets the box id on that same query, since Q_Enderecamento is a
 * reference to the base's consulta_.
 */
#include "pallet/U_ConsultaEtiquetaEnderecamento.h"

#include "pallet/U_ConsultaEtiquetaConsultas.h"

// Field names and titles pair by position, DATA_ENTRADA with "Data Entrada" and so on, so a new
// column needs an entry in both lists.
TF_ConsultaEtiquetaEnderecamento::TF_ConsultaEtiquetaEnderecamento(QWidget* owner)
    : TF_ConsultaEtiquetaGrade(owner, QStringLiteral("F_ConsultaEtiquetaEnderecamento"),
                               QStringLiteral("Movimentação de Endereçamento"), TConsultasEtiqueta::SqlEnderecamento(),
                               {QStringLiteral("DATA_ENTRADA"), QStringLiteral("DATA_SAIDA"),
                                QStringLiteral("DESCRICAO_CAMARA"), QStringLiteral("DESCRICAO_ENDERECO"),
                                QStringLiteral("USUARIO")},
                               {QStringLiteral("Data Entrada"), QStringLiteral("Data Saída"), QStringLiteral("Câmara"),
                                QStringLiteral("Endereço"), QStringLiteral("Usuário")})
{
    Q_Enderecamento.paramByName(QStringLiteral("id_lote_entrada")).setDataType(db::ParamType::Float);
}

bool TF_ConsultaEtiquetaEnderecamento::AbreEnderecamento(double idLoteEntrada)
{
    Q_Enderecamento.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(idLoteEntrada);
    return AbreGrade();
}
