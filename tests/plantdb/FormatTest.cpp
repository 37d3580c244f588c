/*
 * Pins the text rules of the Oracle layer: number and date masks, numbers turned into text without
 * a mask, and scripts cut into statements. Each test compares literal results, so a change in
 * padding, rounding or splitting shows up as a changed string or count.
 */
#include "platform/plantdb/OracleFormat.h"
#include "platform/plantdb/Schema.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberMasks, AsOracleFormatsThem)
{
    struct Case {
        double value;
        const char* mask;
        const char* expected;
    };
    // Without FM a column is kept for the sign and unused 9s become blanks: 1.5 under 999.99 gets
    // one plus two spaces, and a minus sits against the first digit. FM drops that padding and
    // trailing zeros under 9, but not those under 0.
    const Case cases[] = {
        {123, "00000000", " 00000123"},
        {0, "00000000", " 00000000"},
        {1234.5, "FM9999.00", "1234.50"},
        {0.5, "FM9999.00", ".50"},
        {0.5, "FM9990.00", "0.50"},
        {1234.56, "FM999G990D0", "1,234.6"},
        {0.04, "FM999G990D0", "0.0"},
        {1.5, "999.99", "   1.50"},
        {-1.5, "999.99", "  -1.50"},
        {0, "999", "   0"},
        {1.5, "FM999.99", "1.5"},
        {5, "S999", "  +5"},
        {1234567, "FM9,999,999", "1,234,567"},
        {123456789, "000000000", " 123456789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plantdb::formatNumber(c.value, QString::fromLatin1(c.mask)), QString::fromLatin1(c.expected))
            << c.value << " " << c.mask;
    // The decimal character comes before the group character in the arguments.
    EXPECT_EQ(plantdb::formatNumber(1234.5, "FM999G990D00", QLatin1Char(','), QLatin1Char('.')), "1.234,50");
    EXPECT_THROW(plantdb::formatNumber(1, "99X"), plantdb::DatabaseError);
}

TEST(DateMasks, FormatAndParseBothWays)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    const double d = plantdb::toDayNumber(t);
    EXPECT_EQ(plantdb::formatDate(d, "DD/MM/YYYY HH24:MI:SS"), "05/03/2024 07:08:09");
    EXPECT_EQ(plantdb::formatDate(d, "dd/mm/yyyy hh24:mi:ss"), "05/03/2024 07:08:09");
    EXPECT_EQ(plantdb::formatDate(d, "YYYYMMDD"), "20240305");
    // FM strips leading zeros from the minutes too, so 08 becomes 8.
    EXPECT_EQ(plantdb::formatDate(d, "FMDD/MM/YY HH:MI AM"), "5/3/24 7:8 AM");
    // Month is blank-padded to nine characters: five letters and four spaces.
    EXPECT_EQ(plantdb::formatDate(d, "DD \"de\" Month"), "05 de Março    ");
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(plantdb::parseDate("05/03/2024 07:08:09", "DD/MM/YYYY HH24:MI:SS", now), d);
    EXPECT_EQ(plantdb::parseDate("05/03/2024 07:08:09", QString(), now), d);
    EXPECT_EQ(plantdb::parseDate("2024-03-05 07:08:09", QString(), now), d);
    // Separators may differ from the mask's, and a time the mask lacks is midnight, not now's.
    EXPECT_EQ(plantdb::parseDate("5-3-2024", "DD/MM/YYYY", now),
              plantdb::toDayNumber(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    // An impossible day is an error and doesn't roll over into March.
    EXPECT_THROW(plantdb::parseDate("31/02/2024", "DD/MM/YYYY", now), plantdb::DatabaseError);
    EXPECT_THROW(plantdb::parseDate("05/03/2024 10", "DD/MM/YYYY", now), plantdb::DatabaseError);
    EXPECT_THROW(plantdb::parseDate("xx/03/2024", "DD/MM/YYYY", now), plantdb::DatabaseError);
}

TEST(NumberText, IsOraclesCanonicalForm)
{
    EXPECT_EQ(plantdb::numberText(2.5), "2.5");
    EXPECT_EQ(plantdb::numberText(5), "5");
    // The double sum is 0.30000000000000004; the text must drop that binary tail.
    EXPECT_EQ(plantdb::numberText(0.1 + 0.2), ".3");
    EXPECT_EQ(plantdb::numberText(-0.25), "-.25");
    // The double nearest 1.005 lies just below it, so rounding its binary value would give 1.0.
    EXPECT_EQ(plantdb::decimalRound(1.005, 2), 1.01);
    EXPECT_EQ(plantdb::decimalTrunc(-1.999, 2), -1.99);
}

TEST(Scripts, SplitAtSlashLinesAndSemicolons)
{
    const QString script = QStringLiteral("-- a comment; with a semicolon\n"
                                          "create table a (x varchar2(5) default ';');\n"
                                          "insert into a values ('/*;*/');\n"
                                          "/\n"
                                          "BEGIN\n  x := 1;\n  y;\nEND;\n"
                                          "  /  \n"
                                          "\n/\n");
    // Semicolons inside comments, quotes or the block don't split, and the last slash, with
    // nothing before it, adds no statement.
    const QStringList s = plantdb::splitScript(script);
    ASSERT_EQ(s.size(), 3);
    EXPECT_TRUE(s[0].endsWith(QLatin1String("default ';')")));
    EXPECT_EQ(s[1], "insert into a values ('/*;*/')");
    EXPECT_EQ(s[2], "BEGIN\n  x := 1;\n  y;\nEND;");
}

} // namespace
