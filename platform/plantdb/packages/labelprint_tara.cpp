// ZEFRA_VEN.PESO_BRUTO_PRODUTO: the product's standard gross weight that the production exit's
// tare reads. The plant's function is outside this system; the stand-in's is deterministic and
// driven by two columns of the product, so that tests and the demo plant set its answer.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

// peso_bruto_produto(sequencial_produto, 0, pieces, 1, order tare): the product's TARA_PADRAO,
// plus TARA_PECA for each piece, plus the order's tare (each null counts 0). An unknown product
// weighs the order's tare alone.
const RegisterRoutine pesoBrutoProduto(
    QStringLiteral("ZEFRA_VEN.PESO_BRUTO_PRODUTO"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 5, "PESO_BRUTO_PRODUTO");
        const ResultSet r
            = ctx.connection.engine().run(QStringLiteral(
                                              "SELECT NVL(TARA_PADRAO, 0), NVL(TARA_PECA, 0) FROM ZEFRA_VEN.PRODUTO"
                                              " WHERE SEQUENCIAL_PRODUTO = :PRODUTO"),
                                          {numberBind("PRODUTO", args[0])});
        auto numero = [](const QVariant& v) { return v.isNull() ? 0.0 : plsql::toNumber(v).toDouble(); };
        double peso = numero(args[4]);
        if (!r.rows.empty())
            peso += r.rows[0][0].toDouble() + numero(args[2]) * r.rows[0][1].toDouble();
        return plsql::numberValue(peso);
    });

} // namespace

} // namespace plantdb
