/*
 * Shows the traceability rows of one box in a modal grid, or a warning when there are none. The
 * constructor gives the base form its statement, fields and captions; exibirDetalhes then binds
 * box and date, opens the grid and picks between the two outcomes.
 */
#include "pallet/U_ConsultaEtiquetaDetalhe.h"

#include "frame/Services.h"
#include "pallet/U_ConsultaEtiquetaConsultas.h"
#include "platform/ui/DataGrid.h"

namespace {
// A 0 forces a digit and a # does not, so 0.5 keeps three decimals as 0.500.
const QString kFormatoPeso = QStringLiteral("##,###,##0.000");
}

TF_ConsultaEtiquetaDetalhe::TF_ConsultaEtiquetaDetalhe(QWidget* owner)
    : TF_ConsultaEtiquetaGrade(owner, QStringLiteral("F_ConsultaEtiquetaDetalhe"),
                               QStringLiteral("Detalhes Rastreabilidade"), TConsultasEtiqueta::SqlDetalhe(),
                               {QStringLiteral("DATA_ABATE"), QStringLiteral("LOTE_RECEPCAO"),
                                QStringLiteral("PROCEDENCIA"), QStringLiteral("PESO")},
                               {QStringLiteral("Data Abate"), QStringLiteral("Lote/Recepção"),
                                QStringLiteral("Procedência"), QStringLiteral("Peso")})
{
    // Parameter types are set once here; exibirDetalhes supplies only the values on each call.
    Q_LoteEntradaDetalhe.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setDataType(db::ParamType::Float);
    Q_LoteEntradaDetalhe.paramByName(QStringLiteral("Data_Abate")).setDataType(db::ParamType::Date);
}

void TF_ConsultaEtiquetaDetalhe::Q_LoteEntradaDetalheAfterOpen()
{
    Grade->Model()->setDisplayFormat(QStringLiteral("PESO"), kFormatoPeso);
}

void TF_ConsultaEtiquetaDetalhe::exibirDetalhes(const QDateTime& dataAbate, double idLoteEntrada)
{
    // Closed first so that the new values apply to a fresh opening, not to rows of an earlier box.
    Q_LoteEntradaDetalhe.close();
    Q_LoteEntradaDetalhe.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setAsFloat(idLoteEntrada);
    Q_LoteEntradaDetalhe.paramByName(QStringLiteral("Data_Abate")).setAsDateTime(dataAbate);
    const bool temDetalhes = AbreGrade();
    // Called directly after the opening, even when there are no rows.
    Q_LoteEntradaDetalheAfterOpen();
    if (temDetalhes)
        ShowModal();
    else
        Messages().messageBox(this, QStringLiteral("Etiqueta informada não possui detalhes!"), QStringLiteral("Aviso"),
                              MsgIcon::Warning, MsgOk);
}
