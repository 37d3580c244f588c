/*
 * Fills label records for boxes and pallets that already exist; the pallet version builds on the
 * box version and adds the pallet id.
 */
#include "devices/EtiquetaAvulsa.h"

TEtiqueta EtiquetaAvulsa(double idLayout, const QString& numeroCaixa, const QString& porta,
                         const QVariant& codigoEmpresa)
{
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.geraLoteEntrada = false;
    e.validaTesteira = false;
    e.qtdEtiquetas = 1;
    // Without a fixed statement, text-layout printing runs the layout's own SQL.
    e.sqlFixaImpressao.clear();
    e.portaImpressora = porta;
    e.idLayoutImpressao = idLayout;
    e.codigoEmpresa = codigoEmpresa;
    e.numeroCaixa = numeroCaixa;
    return e;
}

TEtiqueta EtiquetaAvulsaPallet(double idLayout, double idPallet, const QString& porta, const QVariant& codigoEmpresa)
{
    // The worker numbers, checks and writes no box for "ISENTO".
    TEtiqueta e = EtiquetaAvulsa(idLayout, QStringLiteral("ISENTO"), porta, codigoEmpresa);
    e.idPallet = idPallet;
    return e;
}
