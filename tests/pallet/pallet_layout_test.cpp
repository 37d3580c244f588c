// Box barcode layouts: a layout is found by the code's length, and the box number is the
// NUMERO_CAIXA piece followed, when the company prints it, by the factory code.

#include "BancoPallet.h"

#include "devices/LayoutCodigoBarras.h"
#include "frame/Texto.h"
#include "pallet/ConsultasPallet.h"

#include <gtest/gtest.h>

namespace {

class LayoutCodigoBarras : public ::testing::Test {
protected:
    BancoPallet b;
    TConsultasPallet q;
    TLayoutCodigoBarras layout{q.Q_ParametoCodigoBarras, QStringLiteral("6312")};
};

TEST_F(LayoutCodigoBarras, FactoryCodeJoinsTheBoxNumberWhenTheCompanyPrintsIt)
{
    // 20 characters: four of prefix, nine of box number, three of factory, four of filler.
    b.layout(1, 20);
    b.peca(1, QStringLiteral("NUMERO_CAIXA"), 5, 9);
    b.peca(1, QStringLiteral("CODIGO_FABRICA"), 14, 3);
    const QString codigo = QStringLiteral("ABCD123456789XYZ0000");

    b.imprimeEmpresa(1, 1);
    EXPECT_EQ(layout.CortaNumeroCaixa(codigo, 1), QStringLiteral("123456789XYZ"));

    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA SET IMPRIME_EMPRESA = 0"));
    EXPECT_EQ(layout.CortaNumeroCaixa(codigo, 1), QStringLiteral("123456789"));
    // A company without the setting keeps the plain number.
    EXPECT_EQ(layout.CortaNumeroCaixa(codigo, 2), QStringLiteral("123456789"));
}

TEST_F(LayoutCodigoBarras, LayoutsAreToldApartByLengthOnly)
{
    b.layout(1, 12);
    b.peca(1, QStringLiteral("NUMERO_CAIXA"), 1, 12);
    b.layout(2, 14);
    b.peca(2, QStringLiteral("NUMERO_CAIXA"), 3, 12);
    b.peca(2, QStringLiteral("PESO_LIQUIDO"), 1, 2);

    EXPECT_TRUE(layout.ExisteLayout(12));
    EXPECT_TRUE(layout.ExisteLayout(14));
    EXPECT_FALSE(layout.ExisteLayout(13));
    // With the empty piece name every piece of the layout comes back.
    layout.LocalizaParametros(QString(), 14);
    EXPECT_EQ(q.Q_ParametoCodigoBarras.recordCount(), 2);
    layout.LocalizaParametros(QStringLiteral("PESO_LIQUIDO"), 14);
    ASSERT_EQ(q.Q_ParametoCodigoBarras.recordCount(), 1);
    EXPECT_EQ(q.Q_ParametoCodigoBarras.fieldByName(QStringLiteral("POSICAO")).asInteger(), 1);

    EXPECT_EQ(layout.CortaNumeroCaixa(QStringLiteral("000000000012"), 1), QStringLiteral("000000000012"));
    EXPECT_EQ(layout.CortaNumeroCaixa(QStringLiteral("99000000000034"), 1), QStringLiteral("000000000034"));
}

TEST_F(LayoutCodigoBarras, MissingOrOverlongPieces)
{
    // No NUMERO_CAIXA piece: the box number is empty, which no box matches.
    b.layout(1, 10);
    b.peca(1, QStringLiteral("CODIGO_FABRICA"), 8, 3);
    EXPECT_EQ(layout.CortaNumeroCaixa(QStringLiteral("0123456789"), 1), QString());

    // A piece that runs past the end of the code cannot be cut.
    b.layout(2, 8);
    b.peca(2, QStringLiteral("NUMERO_CAIXA"), 5, 9);
    EXPECT_EQ(layout.CortaNumeroCaixa(QStringLiteral("12345678"), 1), std::nullopt);
}

// The string copy that cuts the pieces out of a code.
TEST(Copia, OldStringCopy)
{
    const QString s = QStringLiteral("ABCDEF");
    EXPECT_EQ(Copia(s, 2, 3), QStringLiteral("BCD"));
    EXPECT_EQ(Copia(s, 5, 9), QStringLiteral("EF"));
    EXPECT_EQ(Copia(s, 7, 1), QString());
    EXPECT_EQ(Copia(s, 0, 2), QStringLiteral("AB"));
    EXPECT_EQ(Copia(s, 3, 0), QString());
}

TEST(CodigoPallet, PFollowedByUpToFourteenDigits)
{
    struct Caso {
        const char* codigo;
        bool valido;
        const char* numero;
    };
    const Caso casos[] = {
        {"P123", true, "123"},
        {"p123", true, "123"},
        {"  P0042 ", true, "42"},
        {"P12345678901234", true, "12345678901234"},
        // characters after the fifteenth are not part of the id
        {"P1234567890123456", true, "12345678901234"},
        {"P", false, ""},
        {"P12A", false, ""},
        {"P-12", false, ""},
        {"X123", false, ""},
        {"", false, ""},
    };
    for (const Caso& c : casos) {
        QString numero;
        EXPECT_EQ(LeNumeroCodigoPallet(QString::fromLatin1(c.codigo), &numero), c.valido) << c.codigo;
        if (c.valido) {
            EXPECT_EQ(numero, QString::fromLatin1(c.numero)) << c.codigo;
        }
    }
}

} // namespace
