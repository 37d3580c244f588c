// The pallet package of the plant database, called as the screens call it: boxes go onto a
// pallet (off any other), refusals are database errors, and every pallet's weight stays the sum
// of its boxes'.

#include "BancoPallet.h"

#include <gtest/gtest.h>

namespace {

const QString kAdiciona = QStringLiteral(
    "BEGIN \n   zefra_pcp.pkg_pallet.adiciona_caixa_pallet(:id_pallet, :id_camara, :id_lote_entrada); \nEND;");

class PacotePallet : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.linha(1, QStringLiteral("D"));
        b.produto(1, 111, 1, 10);
        b.pallet(10, QStringLiteral("N"), 1);
        b.pallet(11, QStringLiteral("N"), 1);
        b.caixa(1, QStringLiteral("A1"), 1, 10.5);
        b.caixa(2, QStringLiteral("A2"), 1, 7.25, QStringLiteral("ID_PALLET = 11"));
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = 7.25 WHERE ID_PALLET = 11"));
    }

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

    BancoPallet b;
};

TEST_F(PacotePallet, AddingMovesTheBoxAndKeepsBothWeights)
{
    adiciona(10.0, QVariant(), 1.0);
    adiciona(10.0, 4.0, 2.0); // taken from pallet 11
    EXPECT_EQ(b.palletDaCaixa(1).toInt(), 10);
    EXPECT_EQ(b.palletDaCaixa(2).toInt(), 10);
    EXPECT_DOUBLE_EQ(peso(10), 17.75);
    EXPECT_DOUBLE_EQ(peso(11), 0);
    // A null chamber keeps the box's own; a chamber given moves it there.
    EXPECT_TRUE(
        b.valor(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 1")).isNull());
    EXPECT_EQ(b.numero(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 2")), 4);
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
    const Caso casos[] = {
        {"pallet missing", 99.0, 1.0, "ORA-20001"}, {"pallet null", QVariant(), 1.0, "ORA-20001"},
        {"pallet closed", 12.0, 1.0, "ORA-20002"},  {"box missing", 10.0, 99.0, "ORA-20003"},
        {"box cancelled", 10.0, 3.0, "ORA-20004"},  {"box shipped", 10.0, 4.0, "ORA-20005"},
    };
    for (const Caso& c : casos) {
        try {
            adiciona(c.pallet, QVariant(), c.caixa);
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const plantdb::DatabaseError& e) {
            EXPECT_TRUE(e.text().startsWith(QLatin1String(c.trecho))) << c.nome << ": " << e.text().toStdString();
        }
        EXPECT_TRUE(b.palletDaCaixa(1).isNull()) << c.nome;
        EXPECT_DOUBLE_EQ(peso(10), 0) << c.nome;
    }
}

TEST_F(PacotePallet, AddIsPartOfTheCallersTransaction)
{
    b.conexao->beginTransaction();
    adiciona(10.0, QVariant(), 1.0);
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

    b.conexao->execute(QStringLiteral(
                           "BEGIN \n   zefra_pcp.pkg_pallet.retira_caixa_pallet(:id_lote_entrada, :id_camara); \nEND;"),
                       {{QStringLiteral("id_lote_entrada"), plantdb::BindType::Float, 2.0},
                        {QStringLiteral("id_camara"), plantdb::BindType::Float, QVariant()}});
    EXPECT_TRUE(b.palletDaCaixa(2).isNull());
    EXPECT_DOUBLE_EQ(peso(11), 0);

    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 11"));
    EXPECT_THROW(b.conexao->execute(QStringLiteral("begin zefra_pcp.pkg_pallet.fechar_pallet(11); end;")),
                 plantdb::DatabaseError);
}

} // namespace
