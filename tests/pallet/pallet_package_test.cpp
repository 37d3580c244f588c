// The pallet package of the plant database, called as the screens call it: boxes go onto a
// pallet (off any other), refusals are database errors, and every pallet's weight stays the sum
// of its live boxes', on every road that writes a box.

#include "BancoPallet.h"

#include <gtest/gtest.h>

namespace {

// The names after the colons must match the names bound in adiciona; a renamed placeholder needs
// the same change there.
const QString kAdiciona = QStringLiteral(
    "BEGIN \n   zefra_pcp.pkg_pallet.adiciona_caixa_pallet(:id_pallet, :id_camara, :id_lote_entrada); \nEND;");

class PacotePallet : public ::testing::Test {
protected:
    // Starting state for the tests: box 1 (10.5) is on no pallet, box 2 (7.25) is on pallet 11,
    // and pallet 10 is empty. The numbers expected further down are sums of these two weights, so
    // a change here moves them too.
    void SetUp() override
    {
        b.linha(1, QStringLiteral("D"));
        b.produto(1, 111, 1, 10);
        b.pallet(10, QStringLiteral("N"), 1);
        b.pallet(11, QStringLiteral("N"), 1);
        b.caixa(1, QStringLiteral("A1"), 1, 10.5);
        b.caixa(2, QStringLiteral("A2"), 1, 7.25, QStringLiteral("ID_PALLET = 11"));
        // Sets the stored weight to that of box 2, the one box on pallet 11, so the sum already
        // holds before a test acts.
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = 7.25 WHERE ID_PALLET = 11"));
    }

    // Ids go in as floating-point binds, and a default QVariant() stands for NULL: no chamber
    // given or, in the refusal cases, no pallet.
    void adiciona(const QVariant& pallet, const QVariant& camara, const QVariant& caixa)
    {
        b.conexao->execute(kAdiciona,
                           {{QStringLiteral("id_pallet"), plantdb::BindType::Float, pallet},
                            {QStringLiteral("id_camara"), plantdb::BindType::Float, camara},
                            {QStringLiteral("id_lote_entrada"), plantdb::BindType::Float, caixa}});
    }
    double peso(int pallet)
    {
        return b.numero(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1").arg(pallet));
    }

    // GoogleTest constructs a new fixture object for each test, so this member is built again and
    // SetUp fills it before each body runs.
    BancoPallet b;
};

TEST_F(PacotePallet, AddingMovesTheBoxAndKeepsBothWeights)
{
    adiciona(10.0, QVariant(), 1.0);
    adiciona(10.0, 4.0, 2.0); // taken from pallet 11
    EXPECT_EQ(b.palletDaCaixa(1).toInt(), 10);
    EXPECT_EQ(b.palletDaCaixa(2).toInt(), 10);
    // 10.5 + 7.25 = 17.75. The weights in these tests are binary fractions, so the sums come out
    // exact.
    EXPECT_DOUBLE_EQ(peso(10), 17.75);
    // The pallet that lost the box must drop too: 7.25 - 7.25 = 0. Without this check, a move that
    // only added to the new pallet would pass.
    EXPECT_DOUBLE_EQ(peso(11), 0);
    // The box lies where its pallet lies (chamber 3), whatever chamber the caller gives; the chamber
    // given counts only for a pallet in none.
    EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 1")), 3);
    EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 2")), 3);
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_CAMARA = NULL WHERE ID_PALLET = 11"));
    // Box 1 was in chamber 3 until now and pallet 11 has just lost its chamber, so the 4 expected
    // next can come only from the argument.
    adiciona(11.0, 4.0, 1.0);
    EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 1")), 4);
}

TEST_F(PacotePallet, RefusalsAreDatabaseErrorsAndChangeNothing)
{
    b.pallet(12, QStringLiteral("N"), 1, QStringLiteral("E"));
    b.caixa(3, QStringLiteral("A3"), 1, 1, QStringLiteral("CANCELADO = 1"));
    b.caixa(4, QStringLiteral("A4"), 1, 1, QStringLiteral("EXPEDIDO = 1"));
    struct Caso {
        const char* nome;
        QVariant pallet;
        QVariant caixa;
        const char* trecho;
    };
    // Each row breaks one condition and keeps the other argument valid, so the code names that
    // condition. A null pallet is refused with the same code as an unknown one.
    const Caso casos[] = {
        {"pallet missing", 99.0, 1.0, "ORA-20001"}, {"pallet null", QVariant(), 1.0, "ORA-20001"},
        {"pallet closed", 12.0, 1.0, "ORA-20002"},  {"box missing", 10.0, 99.0, "ORA-20003"},
        {"box cancelled", 10.0, 3.0, "ORA-20004"},  {"box shipped", 10.0, 4.0, "ORA-20005"},
    };
    for (const Caso& c : casos) {
        try {
            adiciona(c.pallet, QVariant(), c.caixa);
            // Reached only if the call did not throw. ADD_FAILURE records the failure without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const plantdb::DatabaseError& e) {
            // Only the leading code is compared, so the wording after it may change freely.
            EXPECT_TRUE(e.text().startsWith(QLatin1String(c.trecho))) << c.nome << ": " << e.text().toStdString();
        }
        // Box 1 is the box of the pallet refusals and pallet 10 the target of the box refusals, so
        // these two checks look for a partial write on either side.
        EXPECT_TRUE(b.palletDaCaixa(1).isNull()) << c.nome;
        EXPECT_DOUBLE_EQ(peso(10), 0) << c.nome;
    }
}

TEST_F(PacotePallet, AddIsPartOfTheCallersTransaction)
{
    b.conexao->beginTransaction();
    adiciona(10.0, QVariant(), 1.0);
    // A commit inside the package would make this rollback come too late, leaving box 1 on pallet
    // 10 with its 10.5.
    b.conexao->rollback();
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_DOUBLE_EQ(peso(10), 0);
}

TEST_F(PacotePallet, CloseAndTakeOff)
{
    b.conexao->execute(QStringLiteral(" begin /*PRG# 6312*/ \n zefra_pcp.pkg_pallet.fechar_pallet(:id_pallet); \n"
                                      " commit; \n end; "),
                       {{QStringLiteral("id_pallet"), plantdb::BindType::Float, 11.0}});
    EXPECT_EQ(b.valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 11")).toString(),
              QStringLiteral("C"));

    // Pallet 11 is in situation C by now, and taking a box off it must still work and bring its
    // weight down to 0.
    b.conexao->execute(QStringLiteral(
                           "BEGIN \n   zefra_pcp.pkg_pallet.retira_caixa_pallet(:id_lote_entrada, :id_camara); \nEND;"),
                       {{QStringLiteral("id_lote_entrada"), plantdb::BindType::Float, 2.0},
                        {QStringLiteral("id_camara"), plantdb::BindType::Float, QVariant()}});
    EXPECT_TRUE(b.palletDaCaixa(2).isNull());
    EXPECT_DOUBLE_EQ(peso(11), 0);

    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 11"));
    // From situation E the close must raise an error, whereas the same call succeeded above from
    // N.
    EXPECT_THROW(b.conexao->execute(QStringLiteral("begin zefra_pcp.pkg_pallet.fechar_pallet(11); end;")),
                 plantdb::DatabaseError);
}

// The plant's database keeps a pallet's weight whichever road writes a box, the packages' or a
// statement of the screens and the label worker: each step below is one road, in order, with the
// weights of pallets 10 and 11 after it.
TEST_F(PacotePallet, APalletWeighsItsLiveBoxesWhicheverRoadWritesThem)
{
    // The steps are cumulative, so their order matters. Box 5 enters pallet 10 at 4.5, is
    // corrected to 5.125, then moves to pallet 11: 7.25 + 5.125 = 12.375. Its reversal leaves
    // 7.25, and cancelling box 2 leaves 0. A step inserted or removed changes the weights expected
    // after it.
    const struct {
        const char* estrada;
        const char* sql;
        double peso10, peso11;
    } passos[] = {
        {"the label worker's new box on a pallet",
         "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, ID_PALLET) "
         "VALUES (5, 'A5', 1, 4.5, 10)",
         4.5, 7.25},
        {"its weight corrected", "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET PESO = 5.125 WHERE ID_LOTE_ENTRADA = 5", 5.125,
         7.25},
        {"moved to another pallet by a transfer",
         "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 11 WHERE ID_LOTE_ENTRADA = 5", 0, 12.375},
        {"reversed by the boxes' package", "BEGIN ZEFRA_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA(5, 3); END;", 0,
         7.25},
        {"another cancelled", "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET CANCELADO = 1 WHERE ID_LOTE_ENTRADA = 2", 0, 0},
        {"allocated by the pallet package", "BEGIN ZEFRA_PCP.PKG_PALLET.ADICIONA_CAIXA_PALLET(11, NULL, 1); END;", 0,
         10.5},
        {"taken off by the pallet package", "BEGIN ZEFRA_PCP.PKG_PALLET.RETIRA_CAIXA_PALLET(1, NULL); END;", 0, 0},
        {"a box whose label failed, undone",
         "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, ID_PALLET) "
         "VALUES (6, 'A6', 1, 3, 10)",
         3, 0},
        {"... and deleted", "DELETE FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 6", 0, 0},
        {"a box back on pallet 10", "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 10 WHERE ID_LOTE_ENTRADA = 1", 10.5,
         0},
        {"the pallet dismantled", "BEGIN ZEFRA_PCP.PKG_PALLET.DESMONTAR_PALLET(10, 0); END;", 0, 0},
    };
    for (const auto& p : passos) {
        // Adds the road's name to any failure in this pass, since the checks below are the same
        // lines for each step.
        SCOPED_TRACE(p.estrada);
        b.sql(QString::fromUtf8(p.sql));
        // Both pallets are checked after each step, so a road that updates only one side of a
        // move, or touches the wrong pallet, shows up at once.
        EXPECT_DOUBLE_EQ(peso(10), p.peso10);
        EXPECT_DOUBLE_EQ(peso(11), p.peso11);
    }
}

} // namespace
