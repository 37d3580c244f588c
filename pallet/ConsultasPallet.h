#pragma once

#include "platform/db/Query.h"

// The statements of the pallet screen, as the screen's own query components: the grid, the
// totals, the company's parameters and layouts, the station's reader row and the queries of the
// reading road. The pallet dialogs reach several of them through F_Pallet, so they live together
// and keep the old component names.
struct TConsultasPallet {
    TConsultasPallet();

    db::Query Q_Pallet;
    db::Query Q_PalletLinha;  // the grid's row of one pallet (the pallet in work)
    db::Query Q_PalletEstado; // what other stations change on the listed pallets
    db::Query Q_Totais;
    db::Query Q_Parametros;
    db::Query Q_Layout;
    db::Query Q_ParametroLeitor;
    db::Query Q_Grf;
    db::Query Q_LoteEntrada;
    db::Query Q_ValidaOrigemLinha;
    db::Query Q_BuscaPallet;
    db::Query Q_Similar;
    db::Query Q_ParametoCodigoBarras;

    // Opens Q_Parametros and Q_Layout for a company.
    void AbreParametros(double codigoEmpresa);
    void AbreLayout(double codigoEmpresa);
    // Q_BuscaPallet for one pallet.
    void AbreBuscaPallet(double idPallet);
    // Q_Totais for one pallet.
    void AbreTotais(double idPallet);
    // Q_Pallet with the pallet in work first (0 = none).
    void AbrePallet(double idPalletMontando);
    // Q_PalletLinha: the grid's row of one pallet as Q_Pallet gives it, when the grid lists it.
    void AbreLinhaPallet(double idPallet);
    // Q_PalletEstado: for every pallet the grid lists, the columns that boxes read, closing and
    // addressing change, by ID_PALLET. Rows known to be current are not read again: unless
    // another connection has committed since the grid was last read (Q_Pallet or this query),
    // or MarcaGridDesatualizado was called, nothing is read and the answer is false.
    bool AbreEstadoPallets();
    // This station changed pallets besides the one in work (a dialog of the screen): the next
    // AbreEstadoPallets reads the listed pallets again.
    void MarcaGridDesatualizado() { versaoGrid_ = -1; }

    // Closes a pallet through the pallet package, in a block that commits by itself.
    void FechaPallet(double idPallet);

    // A flag of Q_Parametros (0 when the company has no row or the column is null).
    int Parametro(const QString& coluna);

private:
    // The database's data version when the grid's rows were last read; -1: unknown.
    qint64 versaoGrid_ = -1;
};

// The short-lived statements of the reading road.
namespace SqlPallet {
QStringList BuscaPallet();   // " select * from zefra_pcp.pallet where id_pallet = :id_pallet "
QStringList FecharPallet();  // the committing close block
QStringList AdicionaCaixa(); // the add block, run inside the screen's transaction
QStringList RetiraCaixa();   // the block that takes a box off its pallet (no commit of its own)
} // namespace SqlPallet

// Puts a box on a pallet through the add block, in the caller's transaction; a null chamber goes
// to the package as null.
void AdicionaCaixaPallet(double idPallet, const QVariant& idCamara, double idLoteEntrada);

// A product pallet without customer that holds its minimum of boxes, as Q_BuscaPallet gives it
// (false without a row). Past its minimum counts as full too: a pallet that took one box too
// many must not take any number more. A minimum of 0 (a product without a boxes-per-pallet
// figure, a mixed pallet) is never reached: such a pallet takes boxes until it is closed.
bool PalletCheio(db::Query& buscaPallet);

// "P" or "p" followed by the pallet id; true when the code has that form. The id is characters
// 2 to 15 of the trimmed code, which must all be digits.
bool LeNumeroCodigoPallet(const QString& codigo, QString* numero);
