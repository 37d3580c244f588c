// The frame's stored objects, called with the statements the frame sends.

#include "PlsqlTestSupport.h"
#include "support/PlantDbFixture.h"

#include <gtest/gtest.h>

using namespace plsqltest;
using plantdb::BindType;
using plantdb::BindValue;

namespace {

// Runs against the full schema with its demo rows, since the packages and the company data read
// here come from there. Package state belongs to a connection, so tests that set the company
// affect only their own fixture.
class FramePackages : public ::testing::Test {
protected:
    // Gives the first cell of a result that should have exactly one row. With no rows it records a
    // failure and returns a null value, so the caller's comparison goes on without reading past
    // the end.
    QVariant one(const QString& sql, const std::vector<BindValue>& binds = {})
    {
        const auto rs = fx.sql(sql, binds);
        EXPECT_EQ(rs.rows.size(), 1u) << sql.toStdString();
        return rs.rows.empty() ? QVariant() : rs.rows[0][0];
    }

    plantdb::test::PlantDbFixture fx{{true, true}};
};

TEST_F(FramePackages, TheConnectionSetUpSetsTheCompanyThatGetEmpresaReadsBack)
{
    const QString getEmpresa = "select ZEFRA.PKG_ZEFRA.Get_Empresa EMPRESA from dual";
    // Company 1 is the answer before anything has been set, and a new connection falls back to it
    // below.
    EXPECT_EQ(one(getEmpresa), QVariant(qlonglong(1)));
    fx.sql("BEGIN ZEFRA.SET_NLS_PARAMETERS; END;");
    fx.sql("BEGIN ZEFRA.PKG_ZEFRA.SET_EMPRESA(:empresa); END;", {num("empresa", 3)});
    EXPECT_EQ(one(getEmpresa), QVariant(qlonglong(3)));
    // The 3 is kept in the session: another connection opened afterwards still reads 1, so each
    // connection has to set its company itself.
    EXPECT_EQ(rows(*fx.openAnother(), getEmpresa), QStringList{"1"});
}

TEST_F(FramePackages, TheLogoOfTheCurrentCompany)
{
    const QString logo = "SELECT LOGOTIPO FROM ZEFRA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = ZEFRA.PKG_ZEFRA.GET_EMPRESA";
    const QByteArray bitmap = one(logo).toByteArray();
    // "BM" opens every Windows bitmap, so this shows that the column arrives as raw bytes and not
    // as converted text.
    EXPECT_TRUE(bitmap.startsWith("BM"));
    EXPECT_EQ(bitmap.size(), 822);
    EXPECT_EQ(one("select RAZAO_SOCIAL NOME from ZEFRA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa", {num("empresa", 1)}),
              QVariant(QStringLiteral("Frigorífico Demonstração Ltda")));

    // The logo query takes its company from the package, so the same text now looks for company 2
    // and finds no row at all, which callers must tell from a row with an empty logo.
    fx.sql("BEGIN ZEFRA.PKG_ZEFRA.SET_EMPRESA(:empresa); END;", {num("empresa", 2)});
    EXPECT_TRUE(fx.sql(logo).rows.empty());
}

TEST_F(FramePackages, ErrorTextsBecomeTheUsersWording)
{
    // This row matches on the constraint's name. The pallet error below contains both ORA-00001
    // and PK_PALLET, so two rows fit it and PRIORIDADE has to decide.
    fx.sql("INSERT INTO ZEFRA.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM, PRIORIDADE) "
           "VALUES (100, 'PK_PALLET', 'Este pallet já existe.', 1)");
    const struct {
        QVariant technical;
        QVariant shown;
    } cases[] = {
        {QStringLiteral("ORA-00001: unique constraint (ZEFRA_PCP.PK_LOTE) violated"),
         QStringLiteral("Registro já cadastrado. Verifique os dados informados.")},
        // A more urgent row wins over the general one.
        {QStringLiteral("ORA-00001: unique constraint (ZEFRA_PCP.PK_PALLET) violated"),
         QStringLiteral("Este pallet já existe.")},
        {QStringLiteral("ora-02292: integrity constraint violated - child record found"),
         QStringLiteral("Este registro é usado por outro cadastro e não pode ser excluído.")},
        {QStringLiteral("ORA-20001: Pallet encerrado!\nORA-06512: at line 3"), QStringLiteral("Pallet encerrado!")},
        {QStringLiteral("Access violation at address 00000000"),
         QStringLiteral("Access violation at address 00000000")},
        {QVariant(), QVariant()},
    };
    // The other cases cover matching regardless of case, an application error cut down to its own
    // words without the code and the line trace, an unknown text passed through unchanged, and
    // null staying null.
    for (const auto& c : cases) {
        EXPECT_EQ(one("select zefra.pkg_erro.mensagem_erro(:1) mensagem from dual", {text("1", c.technical)}), c.shown)
            << c.technical.toString().toStdString();
    }
}

TEST_F(FramePackages, AccountingInconsistenciesAreWrittenListedAndClearedPerSession)
{
    const QString add
        = "BEGIN ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.adiciona_inconsistencia(1, TO_DATE('05/03/2024', 'DD/MM/YYYY'), "
          ":chave, 'NF', '123', :descricao); END;";
    // The two entries share date and ESPECIE, so CHAVE settles the order and A comes before B, as
    // the checks by index expect.
    const QString list
        = "select i.CODIGO_EMPRESA, i.DATA, i.CHAVE, i.ESPECIE, i.DOCUMENTO, substr(i.descricao_erro, 1, 250) descricao "
          "from zefra_fis.inconsistencia_contabilizacao i order by data, especie, chave";
    // The accounting collects them while the failing transaction is still open; its rollback
    // must not lose them.
    fx.db().beginTransaction();
    fx.sql(add, {text("chave", "A"), text("descricao", "Conta sem centro de custo")});
    // 300 characters, longer than the 250 the list query cuts to, to show that a long description
    // is accepted.
    fx.sql(add, {text("chave", "B"), text("descricao", QString(300, QLatin1Char('x')))});
    fx.db().rollback();

    // Only this call puts the collected entries into the table. Because they were held outside the
    // transaction until now, the rollback could not remove them.
    fx.sql(QStringLiteral("BEGIN") + "  ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;");
    const QStringList written = rows(fx.db(), list);
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0], "1|2024-03-05 00:00:00|A|NF|123|Conta sem centro de custo");
    // Section 5 is the sixth field, the description, cut from 300 characters to 250 by the query.
    EXPECT_EQ(written[1].section('|', 5).size(), 250);
    // The written rows are visible to the session that collected them and to no other.
    EXPECT_EQ(rows(*fx.openAnother(), list), QStringList());

    // Two things have to be emptied: the entries held by the package and the rows already written.
    // With the DELETE alone, the next grava_inconsistencia could write the old entries again,
    // which the last two checks rule out.
    fx.sql(QStringLiteral("BEGIN") + "  ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
           + "  DELETE ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;");
    EXPECT_EQ(rows(fx.db(), list), QStringList());
    fx.sql("BEGIN ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(rows(fx.db(), list), QStringList());
}

TEST_F(FramePackages, ALayoutsUseIsRecordedWithTheServersClock)
{
    fx.sql("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (5, 'Caixa', 1)");
    // Two days ahead, so a time taken from the computer's own clock would fall well before the
    // lower bound read next.
    fx.db().setServerClockOffsetSeconds(2 * 86400);
    const QDateTime before = fx.db().serverNow();
    fx.sql(" begin \n   zefra_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \n end; ",
           {BindValue{"ID_LAYOUT_EXP", BindType::Float, 5.0}});
    const QDateTime used
        = one("SELECT DATA_ULTIMA_UTILIZACAO FROM ZEFRA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = 5").toDateTime();
    // The stamp must lie between two readings of the server's clock, one taken before the call and
    // one after, so no fixed tolerance is needed.
    EXPECT_GE(used, before);
    EXPECT_LE(used, fx.db().serverNow());
    // An unknown layout is no error.
    fx.sql("BEGIN zefra_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); END;", {num("id_layout_exp", 77)});
}

} // namespace
