// The text-layout pieces on their own: the select expression of each kind of field, the lines
// of the print file, its code page and its name.

#include "devices/LabelWorkerLayout.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace {

// One row of the expression table: the field kind, the type the column lookup reports, the two
// layout flags and the exact SQL text expected. The rows are filled by position, and fixo and
// elimina are both int, so swapping these members would still compile and quietly exchange their
// meaning.
struct ExpressaoCaso {
    const char* tipo;         // field kind
    TTipoColunaLayout coluna; // type of the column it names
    int fixo;
    int elimina;
    const char* esperado;
};

// Instantiated below under the prefix Tabela, so these cases run as Tabela/Expressao and the plain
// TEST cases named Expressao form a suite of their own.
class Expressao : public ::testing::TestWithParam<ExpressaoCaso> { };

TEST_P(Expressao, TextoDoCampo)
{
    const ExpressaoCaso& c = GetParam();
    TCampoLayoutTexto campo;
    campo.tipo = QString::fromLatin1(c.tipo);
    // The same numeric mask serves the date rows too: the expression is only compared as text and
    // no database runs it.
    campo.formato = QStringLiteral("990D00");
    campo.tamanho = 10;
    // The fixed text carries an apostrophe so that the doubling of quotes shows; the other kinds
    // hold a column name here.
    campo.conteudo = campo.tipo == QLatin1String("F") ? QStringLiteral("D'AGUA") : QStringLiteral("PESO");
    campo.ordemRegistro = 2;
    campo.fixo = c.fixo;
    campo.eliminaEspacoVazio = c.elimina;
    bool unicode = false;
    const QString expr = GerarSQLLayoutTexto(
        campo,
        [&](const QString& nome) {
            // A fixed-text row that looked up its content as a column would fail here, since its
            // content is not PESO.
            EXPECT_EQ(nome, QStringLiteral("PESO"));
            return c.coluna;
        },
        &unicode);
    EXPECT_EQ(expr, QString::fromUtf8(c.esperado));
    // The flag starts false, so this also checks that kinds other than U leave it alone.
    EXPECT_EQ(unicode, campo.tipo == QLatin1String("U"));
}

constexpr auto N = TTipoColunaLayout::Numero;
constexpr auto D = TTipoColunaLayout::DataHora;
constexpr auto T = TTipoColunaLayout::Texto;
constexpr auto O = TTipoColunaLayout::Outro;

// Spacing counts, since whole strings are compared: a number with both flags off gets a leading
// blank, while the bare fixed literal gets none. When elimina is 1 the expression is trimmed and
// the width of 10 is dropped, even if fixo is 1; RPAD appears only for fixo 1 with elimina 0.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Expressao,
    ::testing::Values(
        // fixed text: the literal with its quote doubled
        ExpressaoCaso{"F", O, 1, 0, " RPAD('D''AGUA', 10) AS X2"},
        ExpressaoCaso{"F", O, 1, 1, " TRIM('D''AGUA') AS X2"}, ExpressaoCaso{"F", O, 0, 0, "'D''AGUA' AS X2"},
        ExpressaoCaso{"F", O, 0, 1, " TRIM('D''AGUA') AS X2"},
        // numbers always with "," as decimal and "." as group separator
        ExpressaoCaso{"V", N, 1, 0,
                      " RPAD(TRIM(TO_CHAR(\"PESO\", '990D00', 'NLS_NUMERIC_CHARACTERS='',.''')), 10) AS X2"},
        ExpressaoCaso{"V", N, 1, 1, " TRIM(TO_CHAR(\"PESO\", '990D00', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X2"},
        ExpressaoCaso{"V", N, 0, 0, " TO_CHAR(\"PESO\", '990D00', 'NLS_NUMERIC_CHARACTERS='',.''') AS X2"},
        ExpressaoCaso{"V", N, 0, 1, " TRIM( TO_CHAR(\"PESO\", '990D00', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X2"},
        ExpressaoCaso{"V", D, 1, 0, " RPAD(TO_CHAR(\"PESO\" , '990D00'), 10) AS X2"},
        ExpressaoCaso{"V", D, 1, 1, " TRIM(TO_CHAR(\"PESO\" , '990D00')) AS X2"},
        ExpressaoCaso{"V", D, 0, 0, " TO_CHAR(\"PESO\" , '990D00') AS X2"},
        ExpressaoCaso{"V", D, 0, 1, " TRIM( TO_CHAR(\"PESO\" , '990D00')) AS X2"},
        ExpressaoCaso{"V", T, 1, 0, " RPAD(\"PESO\", 10) AS X2"}, ExpressaoCaso{"V", T, 1, 1, " TRIM(\"PESO\") AS X2"},
        ExpressaoCaso{"V", T, 0, 0, " \"PESO\" AS X2"}, ExpressaoCaso{"V", T, 0, 1, " TRIM(\"PESO\") AS X2"},
        // a UNICODE field gets the suffix that sends the label through the template transport
        ExpressaoCaso{"U", T, 0, 0, " \"PESO\" AS X2UNICODE"},
        ExpressaoCaso{"U", N, 0, 1,
                      " TRIM( TO_CHAR(\"PESO\", '990D00', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X2UNICODE"},
        // a column of another type is left out
        ExpressaoCaso{"V", O, 1, 0, ""}));

// The double quote inside the name is doubled, so everything after it, FROM and the comment dashes
// included, stays part of one quoted identifier.
TEST(Expressao, NomeDeColunaComAspasNaoSaiDoIdentificador)
{
    TCampoLayoutTexto campo;
    campo.tipo = QStringLiteral("V");
    campo.conteudo = QStringLiteral("A\" FROM X --");
    campo.ordemRegistro = 1;
    const QString expr = GerarSQLLayoutTexto(
        campo, [](const QString&) { return TTipoColunaLayout::Texto; }, nullptr);
    EXPECT_EQ(expr, QStringLiteral(" \"A\"\" FROM X --\" AS X1"));
}

// Width and order are variants written into the SQL as bare numbers, without quotes to contain
// them, so a value that is not a whole number must raise an error instead of reaching the
// statement.
TEST(Expressao, LarguraOuOrdemQueNaoSaoNumerosInteirosSaoRecusadas)
{
    auto texto = [](const QString&) { return TTipoColunaLayout::Texto; };
    TCampoLayoutTexto campo;
    campo.tipo = QStringLiteral("V");
    campo.conteudo = QStringLiteral("C");
    campo.fixo = 1;
    campo.ordemRegistro = 1;
    // SQL text after a number, a fraction and a null value: each one is refused as a width.
    for (const QVariant& largura : {QVariant(QStringLiteral("10) FROM DUAL --")), QVariant(2.5), QVariant()}) {
        campo.tamanho = largura;
        EXPECT_THROW(GerarSQLLayoutTexto(campo, texto, nullptr), db::DatabaseError) << largura.toString().toStdString();
    }
    campo.fixo = 0; // the width is not written then
    EXPECT_EQ(GerarSQLLayoutTexto(campo, texto, nullptr), QStringLiteral(" \"C\" AS X1"));
    // The order is still written when the width is not, because it forms the alias, as in X1.
    campo.ordemRegistro = QStringLiteral("1 UNION");
    EXPECT_THROW(GerarSQLLayoutTexto(campo, texto, nullptr), db::DatabaseError);
}

TEST(Expressao, ColunaInexistenteRecusaOCampo)
{
    TCampoLayoutTexto campo;
    campo.tipo = QStringLiteral("V");
    campo.conteudo = QStringLiteral("NAO_EXISTE");
    campo.ordemRegistro = 1;
    // The return type is spelled out because a lambda that only throws would otherwise deduce void
    // and not fit as a column lookup.
    auto semColuna = [](const QString& nome) -> TTipoColunaLayout {
        throw db::DatabaseError(QStringLiteral("Field '%1' not found").arg(nome));
    };
    EXPECT_THROW(GerarSQLLayoutTexto(campo, semColuna, nullptr), db::DatabaseError);
}

TEST(LinhasArquivo, UmaLinhaPorRegistroAparadaNasPontas)
{
    // Register 1 with two fixed-width values, register 2 with a fixed text; repeats of an alias
    // come back from the data layer as X1_1.
    const QStringList nomes = {QStringLiteral("X1"), QStringLiteral("X1_1"), QStringLiteral("X2")};
    const std::vector<QStringList> linhas
        = {{QStringLiteral("ABC       "), QStringLiteral("12   "), QStringLiteral("FIM")}};
    // X1 and X1_1 join into one line before the ends are trimmed: the seven blanks after ABC
    // survive as column padding, while the three after 12 go.
    EXPECT_EQ(LinhasArquivoTexto(nomes, linhas), (QStringList{QStringLiteral("ABC       12"), QStringLiteral("FIM")}));
}

// Two rows of two registers give five lines, not four: b closes the first row and is written again
// when the second begins. The number of lines therefore cannot be worked out from the number of
// values.
TEST(LinhasArquivo, LinhaPendenteContinuaNaLinhaSeguinteDoResultado)
{
    const QStringList nomes = {QStringLiteral("X1"), QStringLiteral("X2")};
    const std::vector<QStringList> linhas
        = {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
    // The second row starts by flushing the line still pending from the first.
    EXPECT_EQ(LinhasArquivoTexto(nomes, linhas),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
}

TEST(LinhasArquivo, ColunaUnicaNulaDaLinhasVazias)
{
    // A null value still yields one line. QString compares null and empty as equal, so this does
    // not tell which of the two comes back.
    EXPECT_EQ(LinhasArquivoTexto({QStringLiteral("LINHA")}, {{QString()}}), QStringList{QString()});
    EXPECT_TRUE(LinhasArquivoTexto({}, {{QStringLiteral("x")}}).isEmpty());
}

TEST(TrimEspacos, RemoveControlesEBrancos)
{
    // The tab, the carriage return and the \x01 go from the ends together with the blanks, but the
    // blank between a and b stays.
    EXPECT_EQ(TrimEspacos(QStringLiteral("\t \r a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(TrimEspacos(QStringLiteral("   ")), QString());
}

TEST(Cp1252, IdaEVoltaEComCaracteresAusentes)
{
    const QString texto = QStringLiteral("Peças – 12,5 € ñ");
    const QByteArray bytes = TextoParaCp1252(texto);
    // The literal is split after \xE7 because a hex escape takes in every hex digit that follows,
    // and the "a" of "as" is one. The dash and the euro sign, at 0x96 and 0x80, are where this
    // code page differs from Latin-1.
    EXPECT_EQ(bytes,
              QByteArray("Pe\xE7"
                         "as \x96 12,5 \x80 \xF1"));
    EXPECT_EQ(Cp1252ParaTexto(bytes), texto);
    // Each character the code page lacks becomes one question mark, so such text does not survive
    // the round trip.
    EXPECT_EQ(TextoParaCp1252(QStringLiteral("日本")), QByteArray("??"));
}

TEST(NomeArquivo, SoLetrasDigitosHifenESublinhado)
{
    EXPECT_EQ(NomeSeguroArquivo(QStringLiteral("00012345")), QStringLiteral("00012345"));
    // Replacement is one for one and runs are not merged: the six characters of "../../" give six
    // underscores. Different inputs can therefore share a name, as "x y" and "x_y" would.
    EXPECT_EQ(NomeSeguroArquivo(QStringLiteral("../../etc/x y")), QStringLiteral("______etc_x_y"));
    EXPECT_EQ(NomeSeguroArquivo(QStringLiteral("A-1_b")), QStringLiteral("A-1_b"));
}

} // namespace
