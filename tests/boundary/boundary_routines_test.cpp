// The database and text routines that every screen calls, on a fresh plant database adopted by
// this module's "Data_Base".

#include "frame/NumEdit.h"
#include "frame/U_ZEFRA.h"

#include "support/DiscoCheio.h"
#include "support/PlantDbFixture.h"

#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class Routines : public ::testing::Test {
protected:
    Routines()
        : database(db::moduleSession(), QStringLiteral("Data_Base"))
    {
        database.adoptHandle(&fixture.db());
    }

    qlonglong count(const QString& sql) { return fixture.sql(sql).rows.at(0).at(0).toLongLong(); }

    plantdb::test::PlantDbFixture fixture{{true, true}};
    db::Database database;
};

TEST_F(Routines, CompanyAndUser)
{
    EXPECT_EQ(GetEmpresaAtual().toInt(), 1);
    EXPECT_FALSE(GetNomeEmpresa(1).isEmpty());
    EXPECT_EQ(GetNomeEmpresa(1), GetNomeEmpresa(1).toUpper());
    EXPECT_EQ(GetNomeEmpresa(999), QString());
    EXPECT_FALSE(GetUsuarioBanco().isEmpty());
}

TEST_F(Routines, AllCompaniesNeedNoDatabase)
{
    database.detachHandle();
    EXPECT_EQ(GetNomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(GetNomeEmpresa(-3), QStringLiteral("<Todas>"));
}

TEST_F(Routines, BuscaValorCampoBindsTheKeyAndRefusesOddNames)
{
    const QVariant nome = BuscaValorCampo(QStringLiteral("ZEFRA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                          QStringLiteral("CODIGO_EMPRESA"), 1);
    EXPECT_FALSE(nome.isNull());
    // No row is Null, not an empty text.
    EXPECT_TRUE(BuscaValorCampo(QStringLiteral("ZEFRA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                QStringLiteral("CODIGO_EMPRESA"), 42)
                    .isNull());
    // A key that looks like SQL is only a value.
    EXPECT_TRUE(BuscaValorCampo(QStringLiteral("ZEFRA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 OR 1=1"))
                    .isNull());
    for (const char* bad : {"EMPRESA; DROP TABLE X", "A B", "X--", "(SELECT 1)", "", "A..B"}) {
        EXPECT_THROW(BuscaValorCampo(QString::fromLatin1(bad), QStringLiteral("X"), QStringLiteral("Y"), 1),
                     db::DatabaseError)
            << bad;
        EXPECT_THROW(LeConfiguracaoGeral(QString::fromLatin1(bad)), db::DatabaseError) << bad;
    }
}

TEST_F(Routines, SequenceAndItsFailureText)
{
    const double a = ProximoSequencial(QStringLiteral(" ZEFRA_PCP.SQ_PALLET "));
    const double b = ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET"));
    EXPECT_GT(b, a);
    try {
        ProximoSequencial(QStringLiteral(" ZEFRA.NAO_EXISTE "));
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Sequence ZEFRA.NAO_EXISTE não existe!"));
    }
}

// The sequences' file on a disk that fills up: the draw fails with the disk's reason, never as a
// sequence that does not exist, and draws again once there is room.
class SequenceOnFullDisk : public ::testing::Test {
protected:
    SequenceOnFullDisk()
        : disco("plant.db-seq")
        , database(db::moduleSession(), QStringLiteral("Data_Base"))
    {
        database.adoptHandle(&fixture.db());
    }

    DiscoCheio disco; // before the plant: its files open on the disk that fills up
    plantdb::test::PlantDbFixture fixture{{true, true}};
    db::Database database;
};

TEST_F(SequenceOnFullDisk, DrawSaysTheDiskIsFull)
{
    const double antes = ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET"));
    disco.enche();
    try {
        ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET"));
        FAIL() << "a value was drawn on a full disk";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Sequence ZEFRA_PCP.SQ_PALLET "))) << qPrintable(e.text());
        EXPECT_TRUE(e.text().contains(QStringLiteral("disk is full"))) << qPrintable(e.text());
        EXPECT_FALSE(e.text().contains(QStringLiteral("não existe"))) << qPrintable(e.text());
    }
    // A sequence the plant lacks still does not exist, full disk or not.
    try {
        ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_NAO_EXISTE"));
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Sequence ZEFRA_PCP.SQ_NAO_EXISTE não existe!"));
    }
    disco.esvazia();
    EXPECT_GT(ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_PALLET")), antes);
}

TEST_F(Routines, IdListTakesNumbersDatesAndTextsOnly)
{
    ApagaClausulaIn(77);
    GravaClausulaIn(77, 12.5);
    GravaClausulaIn(77, 3);
    GravaClausulaIn(77, QStringLiteral("M"));
    GravaClausulaIn(77, QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zefra.clausula_in where chave = 77")), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zefra.clausula_in where chave = 77 and numero in (12.5, 3)")),
              2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zefra.clausula_in where chave = 77 and caracter = 'M'")), 1);
    EXPECT_EQ(
        count(QStringLiteral(
            "select count(*) from zefra.clausula_in where chave = 77 and data = to_date('02/01/2026','DD/MM/YYYY')")),
        1);
    for (const QVariant& bad : {QVariant(true), QVariant(qlonglong(5)), QVariant(), QVariant(QStringList())}) {
        try {
            GravaClausulaIn(77, bad);
            FAIL() << bad.typeName();
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from zefra.clausula_in where chave = 77")), 4);
    ApagaClausulaIn(77);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zefra.clausula_in where chave = 77")), 0);
}

TEST_F(Routines, HandOverRowsInOrderThenGone)
{
    fixture.sql(
        QStringLiteral("insert into zefra.zefra_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 2)"));
    fixture.sql(QStringLiteral(
        "insert into zefra.zefra_session (name, c_value, n_value) values ('*BDE*SERVER NAME', 'x.db', 1)"));
    fixture.sql(QStringLiteral("insert into zefra.zefra_session (name, c_value, n_value) values ('OTHER', 'keep', 3)"));
    EXPECT_EQ(LeParametrosSessaoBDE(), QStringLiteral("SERVER NAME=x.db\nLANGUAGE=3\n"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zefra.zefra_session where name like '*BDE*%'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zefra.zefra_session")), 1);
    EXPECT_EQ(LeParametrosSessaoBDE(), QString());
}

TEST_F(Routines, LayoutActiveIsZeroWithoutRow)
{
    EXPECT_EQ(LayoutExpAtivo(987654), 0);
}

TEST_F(Routines, ServerClockFollowsTheDatabase)
{
    fixture.db().setServerClockOffsetSeconds(3 * 3600);
    const qint64 ahead = QDateTime::currentDateTime().secsTo(DataHoraServidor());
    EXPECT_NEAR(double(ahead), 3 * 3600.0, 5);
    fixture.db().setServerClockOffsetSeconds(0);
}

// --- routines without database ------------------------------------------------------------

TEST(NomeEstacao, ClientNameWhenUsableElseTheHostName)
{
    const QString host = QHostInfo::localHostName().left(15).toUpper();
    struct Case {
        const char* client;
        QString expected;
    } cases[] = {
        {"Console", host},
        {"AB", host},
        {"ABC", host},
        {"PC?01", host},
        {"  ", host},
        {"MS Sans Serif", host},
        {"estacao07", QStringLiteral("ESTACAO07")},
        {" linha2 ", QStringLiteral(" LINHA2 ")}, // taken as read, untrimmed
    };
    for (const Case& c : cases) {
        qputenv("ClientName", c.client);
        EXPECT_EQ(NomeEstacao(), c.expected) << c.client;
    }
    qunsetenv("ClientName");
    EXPECT_EQ(NomeEstacao(), host);
}

TEST(TextRoutines, SubstituiTodos)
{
    EXPECT_EQ(SubstituiTodos(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaaaaa"));
    EXPECT_EQ(SubstituiTodos(QStringLiteral("xAx"), QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("xAx"));
    EXPECT_EQ(SubstituiTodos(QStringLiteral("abc"), QString(), QStringLiteral("z")), QStringLiteral("abc"));
}

TEST(TextRoutines, ValorAposIgual)
{
    EXPECT_EQ(ValorAposIgual(QString(30, QLatin1Char('7'))), QString());
    EXPECT_EQ(ValorAposIgual(QStringLiteral("ETQ=1234567890123456789012345")),
              QStringLiteral("1234567890123456789012"));
    EXPECT_EQ(ValorAposIgual(QStringLiteral("a=b=c")), QStringLiteral("b=c"));
}

TEST(TextRoutines, HexParaTexto)
{
    EXPECT_EQ(HexParaTexto("4F004B00"), QStringLiteral("OK"));
    EXPECT_EQ(HexParaTexto("E700E300"), QStringLiteral("çã"));
    EXPECT_EQ(HexParaTexto("4F00ZZ00"), QStringLiteral("O")); // stops at the bad pair
    EXPECT_EQ(HexParaTexto("4F004"), QStringLiteral("O"));    // odd tail ignored
    EXPECT_EQ(HexParaTexto(""), QString());
}

TEST(TextRoutines, AtivaSecaoSQLSwitchesEveryCopyBothWays)
{
    db::Query q;
    const QStringList original{
        QStringLiteral("select * from t"),
        QStringLiteral("/*ORDEM(I)*/ order by a = :x /*ORDEM(F)*/"),
        QStringLiteral("union select * from u /*ORDEM(I)*/ order by :y /*ORDEM(F)*/"),
    };
    q.setSql(original);
    AtivaSecaoSQL(q, {QStringLiteral("ORDEM")}, false);
    EXPECT_EQ(q.sqlText(),
              QStringLiteral("select * from t\n/*ORDEM(R) order by a = ::x ORDEM(R)*/\n"
                             "union select * from u /*ORDEM(R) order by ::y ORDEM(R)*/"));
    EXPECT_EQ(q.paramCount(), 0);
    AtivaSecaoSQL(q, {QStringLiteral("ORDEM"), QStringLiteral("AUSENTE")}, true);
    EXPECT_EQ(q.sql(), original);
    EXPECT_EQ(q.paramCount(), 2);
    // Markers are case-sensitive.
    AtivaSecaoSQL(q, {QStringLiteral("ordem")}, false);
    EXPECT_EQ(q.sql(), original);
}

TEST(Controls, HabilitaControlesLeavesEditsEnabledButReadOnly)
{
    QWidget root;
    auto* inner = new QWidget(&root);
    auto* edit = new QLineEdit(inner);
    auto* button = new QPushButton(&root);
    auto* label = new QLabel(&root);
    auto* numero = new TNumEdit(inner);
    HabilitaControles(&root, false);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_FALSE(numero->isEnabled()) << "the numeric edit is not a plain edit";
    EXPECT_FALSE(numero->isReadOnly());
    HabilitaControles(&root, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(numero->isEnabled());
}

} // namespace
