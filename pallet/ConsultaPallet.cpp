/*
 * Lists the addresses of stored pallets through one reusable query. Localiza closes it, sets both
 * filters and opens it again; the static functions stand apart and need no open query.
 */
#include "pallet/ConsultaPallet.h"

#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"

#include <cmath>

TConsultaPallet::TConsultaPallet()
{
    // Inner joins: a pallet without a product (a mixed one) is never listed.
    Q_Pallet.setSql(QStringList{
        S("SELECT E.DESCRICAO ENDERECO"),
        S("  FROM ZEFRA_PCP.PALLET PA, ZEFRA_VEN.PRODUTO P, ZEFRA_MAT.ENDERECO_ALMOXARIFADO E"),
        S(" WHERE P.SEQUENCIAL_PRODUTO = PA.SEQUENCIAL_PRODUTO"),
        S("   AND E.ID_ENDERECO_ALMOXARIFADO = PA.ID_ENDERECO_ALMOXARIFADO"),
        S("   AND E.ALOCADO = 1"),
        S("   AND PA.SITUACAO IN ('C', 'I')"),
        S("   AND (P.CODIGO_PRODUTO = :PRODUTO OR :PRODUTO = 0)"),
        S("   AND (PA.ID_PALLET = :PALLET OR :PALLET = 0)"),
    });
}

// A 0 switches its filter off: Localiza(0, 1234) gives the addresses of all matching pallets of
// product 1234. The result has one row per pallet, so an address holding two pallets comes twice.
void TConsultaPallet::Localiza(double pallet, double produto)
{
    Q_Pallet.close();
    Q_Pallet.paramByName(S("PRODUTO")).setAsFloat(produto);
    Q_Pallet.paramByName(S("PALLET")).setAsFloat(pallet);
    Q_Pallet.open();
}

QString TConsultaPallet::DescricaoProduto(double produto)
{
    if (produto == 0)
        return S("<Todos>");
    // Rounding to a whole number first keeps the key in plain digits; a double such as 12345678
    // would otherwise turn into text with an exponent.
    return BuscaValorCampo(S("ZEFRA_VEN.PRODUTO"), S("DESCRICAO"), S("CODIGO_PRODUTO"),
                           QString::number(qlonglong(std::llround(produto))))
        .toString();
}

QString TConsultaPallet::SqlPesquisaPallet()
{
    return S("SELECT ID_PALLET \"Pallet\", SITUACAO \"Situação\" FROM ZEFRA_PCP.PALLET WHERE SITUACAO IN ('C','I')");
}

QString TConsultaPallet::SqlPesquisaProduto()
{
    return S("SELECT CODIGO_PRODUTO \"Produto\", DESCRICAO \"descrição\" FROM ZEFRA_VEN.PRODUTO");
}
