// A box lies where its pallet lies, whatever road moved either: every package call the screens
// send to put a box on a pallet, take it off, dismantle, address or release a pallet, carry a
// box to another chamber or reverse it leaves each box on a pallet in its pallet's chamber and
// address, a box off its pallet at no address of a pallet, and each open stay of a box at an
// address where the box is.

#include "ArmazemTeste.h"

#include "pallet/ConsultasPallet.h"
#include "pallet/DesmontagemPallet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using plantdb::BindType;

plantdb::BindValue n(const char* nome, const QVariant& v)
{
    return {QLatin1String(nome), BindType::Float, v};
}

class Caixas {
public:
    // Chamber 3 holds pallet 20 at the unique address 302 (boxes 1, 2) and pallet 22 at the
    // collective 308 (box 5); chamber 1 holds the open pallet 30 (box 3) and the loose box 4;
    // pallet 31 is open in no chamber.
    Caixas()
    {
        PreparaArmazem(b);
        b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NUMERO_CAMARA, ATIVO) "
                             "VALUES (1, 1, 'CAMARA 01', 1, 1)"));
        b.pallet(30, QStringLiteral("N"), 1, QStringLiteral("I"), QStringLiteral("ID_CAMARA = 1"));
        b.pallet(31, QStringLiteral("N"), 1, QStringLiteral("I"), QStringLiteral("ID_CAMARA = NULL"));
        b.caixa(1, QStringLiteral("000000001001"), 1, 10, QStringLiteral("ID_PALLET = 20"));
        b.caixa(2, QStringLiteral("000000002001"), 1, 10, QStringLiteral("ID_PALLET = 20"));
        b.caixa(3, QStringLiteral("000000003001"), 1, 10, QStringLiteral("ID_PALLET = 30, ID_CAMARA = 1"));
        b.caixa(4, QStringLiteral("000000004001"), 1, 10, QStringLiteral("ID_CAMARA = 1"));
        b.caixa(5, QStringLiteral("000000005001"), 1, 10, QStringLiteral("ID_PALLET = 22"));
        // The stored pallets' boxes reach their addresses the way the addressing screen sends them.
        aloca(20, 32);
        aloca(22, 38);
    }

    void bloco(const QString& texto, const std::vector<plantdb::BindValue>& binds) { b.conexao->execute(texto, binds); }
    void aloca(int pallet, int endereco)
    {
        bloco(QStringLiteral("begin    zefra_pcp.pkg_pallet.alocar_pallet(:p_id_pallet, :p_id_endereco_almoxarifado, "
                             ":p_id_camara);   end;"),
              {n("p_id_pallet", pallet), n("p_id_endereco_almoxarifado", endereco), n("p_id_camara", 3)});
    }
    // The pallet screen's read and the manual allocation's F1: the target's chamber as read.
    void adiciona(int caixa, int pallet)
    {
        bloco(SqlPallet::AdicionaCaixa().join(QLatin1Char('\n')),
              {n("id_pallet", pallet),
               n("id_camara",
                 b.valor(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1").arg(pallet))),
               n("id_lote_entrada", caixa)});
    }

    // Where a box is: "P<pallet> C<chamber> E<address>", '-' for none.
    QString lugar(int caixa)
    {
        const auto r = b.conexao->execute(
            QStringLiteral("SELECT ID_PALLET, ID_CAMARA, ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.LOTE_ENTRADA "
                           "WHERE ID_LOTE_ENTRADA = %1")
                .arg(caixa));
        const auto t = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toInt()); };
        return QStringLiteral("P%1 C%2 E%3").arg(t(r.rows[0][0]), t(r.rows[0][1]), t(r.rows[0][2]));
    }

    // The boxes whose place disagrees with their pallet's, or with their open stays at addresses.
    QStringList desacordos()
    {
        QStringList s;
        for (
            const auto& r :
            b.conexao
                ->execute(QStringLiteral(
                    "SELECT 'pallet ' || L.ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_PCP.PALLET P"
                    " WHERE P.ID_PALLET = L.ID_PALLET"
                    "   AND (NVL(L.ID_CAMARA, -1) <> NVL(P.ID_CAMARA, -1)"
                    "        OR NVL(L.ID_ENDERECO_ALMOXARIFADO, -1) <> NVL(P.ID_ENDERECO_ALMOXARIFADO, -1))"
                    " UNION ALL "
                    "SELECT 'stay ' || L.ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_PCP.ENDERECAMENTO_CAIXA E"
                    " WHERE E.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA AND E.DATA_SAIDA IS NULL"
                    "   AND E.ID_ENDERECO_ALMOXARIFADO IS NOT NULL"
                    "   AND NVL(L.ID_ENDERECO_ALMOXARIFADO, -1) <> E.ID_ENDERECO_ALMOXARIFADO"))
                .rows)
            s << r[0].toString();
        return s;
    }

    BancoPallet b;
};

TEST(CaixasNoPallet, EachRoadLeavesEveryBoxWhereItsPalletIs)
{
    {
        Caixas antes;
        ASSERT_EQ(antes.lugar(1), QStringLiteral("P20 C3 E32"));
        ASSERT_EQ(antes.desacordos(), QStringList());
    }

    const struct {
        const char* estrada;
        std::function<void(Caixas&)> faz;
        std::vector<std::pair<int, QString>> depois;
    } casos[] = {
        {"a box read off an addressed pallet onto an open one",
         [](Caixas& t) { t.adiciona(1, 30); },
         {{1, QStringLiteral("P30 C1 E-")}, {2, QStringLiteral("P20 C3 E32")}}},
        {"a box read onto an addressed pallet",
         [](Caixas& t) { t.adiciona(3, 22); },
         {{3, QStringLiteral("P22 C3 E38")}}},
        {"a box labelled straight onto a stored pallet and onto an open one",
         [](Caixas& t) {
             for (const auto& [caixa, pallet] : {std::pair{6, 20}, std::pair{7, 30}, std::pair{8, 31}})
                 t.b.sql(QStringLiteral("INSERT INTO zefra_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
                                        " sequencial_produto, peso, nome_terminal, id_pallet)"
                                        " VALUES (%1, '00000000%1001', 1, 10, 'LINHA', %2)")
                             .arg(caixa)
                             .arg(pallet));
         },
         {{6, QStringLiteral("P20 C3 E32")}, {7, QStringLiteral("P30 C1 E-")}, {8, QStringLiteral("P31 C- E-")}}},
        {"a box moved by hand to a pallet in no chamber",
         [](Caixas& t) { t.adiciona(5, 31); },
         {{5, QStringLiteral("P31 C- E-")}}},
        {"a box taken off its addressed pallet",
         [](Caixas& t) {
             t.bloco(SqlPallet::RetiraCaixa().join(QLatin1Char('\n')),
                     {n("id_lote_entrada", 1), n("id_camara", QVariant())});
         },
         {{1, QStringLiteral("P- C3 E-")}, {2, QStringLiteral("P20 C3 E32")}}},
        {"an addressed pallet dismantled",
         [](Caixas& t) { t.bloco(SqlDesmontagemPallet::Desmontar().join(QLatin1Char('\n')), {n("id_pallet", 20)}); },
         {{1, QStringLiteral("P- C3 E-")}, {2, QStringLiteral("P- C3 E-")}}},
        {"a pallet addressed", [](Caixas& t) { t.aloca(30, 31); }, {{3, QStringLiteral("P30 C3 E31")}}},
        {"a pallet released from its address",
         [](Caixas& t) {
             t.bloco(QStringLiteral(" begin   zefra_pcp.pkg_pallet.desalocar_pallet(:p_id_pallet);   end;"),
                     {n("p_id_pallet", 20)});
         },
         {{1, QStringLiteral("P20 C3 E-")}, {2, QStringLiteral("P20 C3 E-")}}},
        {"a box of an addressed pallet transferred: its pallet goes with it",
         [](Caixas& t) {
             t.bloco(QStringLiteral(" BEGIN             \n"
                                    "   zefra_pcp.pkg_enderecamento_caixa.transferir_caixa_camara_end( "
                                    ":p_id_camara_destino, :id_lote_entrada, :id_endereco ); \n END;              "),
                     {n("p_id_camara_destino", 5), n("id_lote_entrada", 1), n("id_endereco", 51)});
         },
         {{1, QStringLiteral("P20 C5 E51")}, {2, QStringLiteral("P20 C5 E51")}}},
        {"a loose box transferred",
         [](Caixas& t) {
             t.bloco(QStringLiteral(" BEGIN zefra_pcp.pkg_enderecamento_caixa.transferir_caixa_camara_end( "
                                    ":p_id_camara_destino, :id_lote_entrada, :id_endereco ); END; "),
                     {n("p_id_camara_destino", 5), n("id_lote_entrada", 4), n("id_endereco", QVariant())});
         },
         {{4, QStringLiteral("P- C5 E-")}}},
        {"a box of an addressed pallet reversed",
         [](Caixas& t) {
             t.bloco(QStringLiteral("BEGIN\n  zefra_pcp.pkg_lote_entrada.estorna_lote_entrada(:id_lote_entrada,"
                                    ":id_motivo_estorno);\nEND;"),
                     {n("id_lote_entrada", 1), n("id_motivo_estorno", 3)});
         },
         {{1, QStringLiteral("P- C- E-")}, {2, QStringLiteral("P20 C3 E32")}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estrada);
        Caixas t;
        c.faz(t);
        for (const auto& [caixa, esperado] : c.depois)
            EXPECT_EQ(t.lugar(caixa), esperado) << "box " << caixa;
        EXPECT_EQ(t.desacordos(), QStringList());
    }
}

// A pallet carried to another chamber leaves its old address free and fills the new one; its
// boxes' address history ends there and begins at the new address.
TEST(CaixasNoPallet, ATransferredPalletFreesItsAddressAndItsBoxesStaysFollow)
{
    Caixas t;
    BancoPallet& b = t.b;
    t.bloco(QStringLiteral("BEGIN zefra_pcp.pkg_enderecamento_caixa.transferir_caixa_camara_end(:c, :l, :e); END;"),
            {n("c", 5), n("l", 2), n("e", 51)});
    EXPECT_EQ(EnderecoDoPallet(b, 20), 51);
    EXPECT_EQ(Alocado(b, 32), 0);
    EXPECT_EQ(Alocado(b, 51), 1);
    EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) || '/' || SUM(DECODE(DATA_SAIDA, NULL, 1, 0)) || '/' || "
                                     "MAX(DECODE(DATA_SAIDA, NULL, ID_ENDERECO_ALMOXARIFADO)) "
                                     "FROM ZEFRA_PCP.ENDERECAMENTO_CAIXA WHERE ID_LOTE_ENTRADA = 1"))
                  .toString(),
              QStringLiteral("2/1/51"))
        << "the stay at 302 ended, the one at 501 open";
}

} // namespace
