/*
 * Keeps the place of boxes (LOTE_ENTRADA rows) in step with their pallets and records each box's
 * stays at addresses in ENDERECAMENTO_CAIXA. The box operations work out a target chamber and
 * address and hand them to move, which closes the open stay, updates the box and opens the next
 * stay. Moving a pallet updates its own row first, then its boxes, then the ALOCADO flag of the
 * addresses it left and reached, because each step reads what the one before wrote.
 */
#include "platform/plantdb/packages/LugarDaCaixa.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/packages/PackageSupport.h"

namespace plantdb::lugar {

// Begins a stay without ending an earlier one; the caller does that first. The insert does not set
// DATA_SAIDA, the column whose null marks a stay as open when move looks for one to close.
void abreEstadia(Connection& c, const QVariant& idLote, const QVariant& idCamara, const QVariant& idEndereco)
{
    c.engine().run(QStringLiteral(
                       "INSERT INTO ZEFRA_PCP.ENDERECAMENTO_CAIXA"
                       " (ID_ENDERECAMENTO_CAIXA, ID_LOTE_ENTRADA, ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, DATA,"
                       "  USUARIO)"
                       " VALUES (ZEFRA_PCP.SQ_ENDERECAMENTO_CAIXA.NEXTVAL, :ID_LOTE_ENTRADA, :ID_CAMARA,"
                       "         :ID_ENDERECO, SYSDATE, USER)"),
                   {numberBind("ID_LOTE_ENTRADA", idLote), numberBind("ID_CAMARA", idCamara),
                    numberBind("ID_ENDERECO", idEndereco)});
}

namespace {

struct Lugar {
    QVariant camara;
    QVariant endereco;
};

// Two nulls count as the same place, and a null never equals an id. Comparing as doubles lets an
// integer 7 match a 7.0, whichever numeric type the variants hold.
bool mesmoId(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toDouble() == b.toDouble();
}

Lugar lugarDoPallet(Connection& c, const QVariant& idPallet)
{
    const ResultSet r = c.engine().run(
        QStringLiteral("SELECT ID_CAMARA, ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = :ID_PALLET"),
        {numberBind("ID_PALLET", idPallet)});
    // An unknown pallet gives the same answer as one without a place: chamber and address both
    // null.
    if (r.rows.empty())
        return {};
    return {r.rows[0][0], r.rows[0][1]};
}

// Puts each box that `onde` picks (a condition on ZEFRA_PCP.LOTE_ENTRADA L) at `novo`, and on
// `idPallet` when `mudaPallet`. A box whose chamber or address changes ends its stay where it
// was and, arriving at an address, begins one there.
void move(Connection& c, const QString& onde, const std::vector<BindValue>& binds, bool mudaPallet,
          const QVariant& idPallet, const Lugar& novo)
{
    // The condition refers to the alias L, and its values travel in binds. The boxes are listed
    // before any update, so changing ID_PALLET below does not disturb the selection.
    const ResultSet caixas = c.engine().run(
        QStringLiteral("SELECT L.ID_LOTE_ENTRADA, L.ID_CAMARA, L.ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.LOTE_ENTRADA L"
                       " WHERE ")
            + onde,
        binds);
    for (const auto& caixa : caixas.rows) {
        const BindValue id = numberBind("ID_LOTE_ENTRADA", caixa[0]);
        const bool mudaLugar = !mesmoId(caixa[1], novo.camara) || !mesmoId(caixa[2], novo.endereco);
        // Closing must come before abreEstadia: this update ends every open stay of the box, so it
        // would also end one just begun. From chamber 3, address 12 to chamber 3, address 15, the
        // stay at 12 closes and one at 15 opens; with a null address, the stay closes and none
        // opens.
        if (mudaLugar)
            c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.ENDERECAMENTO_CAIXA SET DATA_SAIDA = SYSDATE"
                                          " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA AND DATA_SAIDA IS NULL"),
                           {id});
        // The pallet is written even when the place is unchanged, in which case the box's stay
        // simply goes on.
        if (mudaPallet)
            c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA"
                                          "   SET ID_PALLET = :ID_PALLET, ID_CAMARA = :ID_CAMARA,"
                                          "       ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO"
                                          " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                           {numberBind("ID_PALLET", idPallet), numberBind("ID_CAMARA", novo.camara),
                            numberBind("ID_ENDERECO", novo.endereco), id});
        else if (mudaLugar)
            c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA"
                                          "   SET ID_CAMARA = :ID_CAMARA, ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO"
                                          " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                           {numberBind("ID_CAMARA", novo.camara), numberBind("ID_ENDERECO", novo.endereco), id});
        if (mudaLugar && !novo.endereco.isNull())
            abreEstadia(c, caixa[0], novo.camara, novo.endereco);
    }
}

Lugar lugarDaCaixa(Connection& c, const QVariant& idLote)
{
    const ResultSet r = c.engine().run(QStringLiteral("SELECT ID_CAMARA, ID_ENDERECO_ALMOXARIFADO"
                                                      "  FROM ZEFRA_PCP.LOTE_ENTRADA"
                                                      " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                                       {numberBind("ID_LOTE_ENTRADA", idLote)});
    if (r.rows.empty())
        return {};
    return {r.rows[0][0], r.rows[0][1]};
}

const QString kUmaCaixa = QStringLiteral("L.ID_LOTE_ENTRADA = :CAIXA");
const QString kDoPallet = QStringLiteral("L.ID_PALLET = :PALLET");

} // namespace

void caixaNoPallet(Connection& c, const QVariant& idLote, const QVariant& idPallet, const QVariant& idCamara)
{
    Lugar novo = lugarDoPallet(c, idPallet);
    // The pallet's own chamber wins; idCamara only fills in for a pallet without one. With the
    // pallet in chamber 4 and idCamara 2, the box goes to 4.
    if (novo.camara.isNull())
        novo.camara = idCamara;
    move(c, kUmaCaixa, {numberBind("CAIXA", idLote)}, true, idPallet, novo);
}

void caixaForaDoPallet(Connection& c, const QVariant& idLote, const QVariant& idCamara)
{
    // A null idCamara keeps the box in its present chamber. The address is cleared either way, so
    // a box that had one ends its stay and begins no other.
    const QVariant camara = idCamara.isNull() ? lugarDaCaixa(c, idLote).camara : idCamara;
    move(c, kUmaCaixa, {numberBind("CAIXA", idLote)}, true, QVariant(), {camara, QVariant()});
}

void desmontaPallet(Connection& c, const QVariant& idPallet)
{
    // Each box stays in the chamber it is in: the pallet's, which its boxes share.
    const ResultSet caixas
        = c.engine().run(QStringLiteral(
                             "SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = :ID_PALLET"),
                         {numberBind("ID_PALLET", idPallet)});
    // The list was read beforehand because each call clears the ID_PALLET it was selected by.
    for (const auto& caixa : caixas.rows)
        caixaForaDoPallet(c, caixa[0], QVariant());
}

void caixasSeguemOPallet(Connection& c, const QVariant& idPallet)
{
    // Reads the pallet's place as it is now, so the pallet row must already be updated. Boxes
    // already there are left untouched, and since mudaPallet is false the idPallet passed to move
    // is not written.
    move(c, kDoPallet, {numberBind("PALLET", idPallet)}, false, idPallet, lugarDoPallet(c, idPallet));
}

void caixaForaDoEstoque(Connection& c, const QVariant& idLote)
{
    // An empty place clears pallet, chamber and address together, ending any open stay without
    // starting another.
    move(c, kUmaCaixa, {numberBind("CAIXA", idLote)}, true, QVariant(), {});
}

void atualizaAlocado(Connection& c, const QVariant& idEndereco)
{
    if (idEndereco.isNull())
        return;
    // The flag is recomputed from the pallets now at the address, not switched, so it stays 1
    // while another pallet remains there. Call this after the pallet row has changed.
    c.engine().run(QStringLiteral("UPDATE ZEFRA_MAT.ENDERECO_ALMOXARIFADO E"
                                  "   SET ALOCADO = CASE WHEN EXISTS (SELECT 1 FROM ZEFRA_PCP.PALLET P"
                                  "                                    WHERE P.ID_ENDERECO_ALMOXARIFADO ="
                                  "                                          E.ID_ENDERECO_ALMOXARIFADO)"
                                  "                      THEN 1 ELSE 0 END"
                                  " WHERE E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO"),
                   {numberBind("ID_ENDERECO", idEndereco)});
}

void palletPara(Connection& c, const QVariant& idPallet, const QVariant& idCamara, const QVariant& idEndereco)
{
    // Must be read before the update overwrites it, or the address being left could not be
    // refreshed. Going from address 12 to 15, address 12 drops to 0 unless another pallet is
    // there, and 15 becomes 1.
    const Lugar antes = lugarDoPallet(c, idPallet);
    c.engine().run(QStringLiteral(
                       "UPDATE ZEFRA_PCP.PALLET SET ID_CAMARA = :ID_CAMARA, ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO"
                       " WHERE ID_PALLET = :ID_PALLET"),
                   {numberBind("ID_CAMARA", idCamara), numberBind("ID_ENDERECO", idEndereco),
                    numberBind("ID_PALLET", idPallet)});
    caixasSeguemOPallet(c, idPallet);
    if (!mesmoId(antes.endereco, idEndereco)) {
        atualizaAlocado(c, antes.endereco);
        atualizaAlocado(c, idEndereco);
    }
}

} // namespace plantdb::lugar
