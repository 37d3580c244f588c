// The client layer on its own: parameter parsing, the old number and date texts, field
// conversions.

#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

struct ParamCase {
    const char* sql;
    // Names come in order of first appearance and in their first spelling: decode(:col, '', x,
    // :COL) gives just col.
    QStringList names;
    // The same text with "::" reduced to ":"; quotes, comments and line breaks stay as they were.
    const char* sent;
};

class ParseParams : public ::testing::TestWithParam<ParamCase> { };

TEST_P(ParseParams, NamesAndTextSent)
{
    const ParamCase& c = GetParam();
    const db::ParsedSql parsed = db::parseParams(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.paramNames, c.names);
    EXPECT_EQ(parsed.text, QString::fromUtf8(c.sent));
}

// A colon with no name directly after it starts no parameter, so "a := b" and "x = : y" pass
// through unchanged with an empty name list.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseParams,
    ::testing::Values(
        ParamCase{"select * from t where a = :a and b = :B", {"a", "B"}, "select * from t where a = :a and b = :B"},
        // repeated names are one parameter, matched without case
        ParamCase{"decode(:col, '', x, :COL)", {"col"}, "decode(:col, '', x, :COL)"},
        ParamCase{"where k = :1", {"1"}, "where k = :1"},
        // no parameters inside literals, quoted names or comments
        ParamCase{"select to_char(d,'HH24:MI:SS') \"a:b\" from t -- :x\n/* :y */ where z = :z",
                  {"z"},
                  "select to_char(d,'HH24:MI:SS') \"a:b\" from t -- :x\n/* :y */ where z = :z"},
        ParamCase{"select 'it''s :no' from dual", {}, "select 'it''s :no' from dual"},
        // "::" is an escaped colon: PL/SQL assignments reach the database as ":="
        ParamCase{"begin v ::= :val; end;", {"val"}, "begin v := :val; end;"}, ParamCase{"a := b", {}, "a := b"},
        ParamCase{"x = : y", {}, "x = : y"}));

struct FloatCase {
    double value;
    const char* comma;
    const char* dot;
};

TEST(FormatSettings, GeneralFloatTextUnderBothSeparators)
{
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so "0,3" shows that the text is rounded.
    // 123456789012345 keeps its 15 digits, while 1e15, one digit longer, turns to the exponent
    // form.
    const FloatCase cases[] = {
        {0, "0", "0"},
        {5, "5", "5"},
        {-2.5, "-2,5", "-2.5"},
        {12.345, "12,345", "12.345"},
        {0.1 + 0.2, "0,3", "0.3"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E15", "1E15"},
        {0.0001, "0,0001", "0.0001"},
        {1.5e-7, "1,5E-7", "1.5E-7"},
        {1234567.891, "1234567,891", "1234567.891"},
    };
    db::FormatSettings comma;
    db::FormatSettings dot;
    // The thousands separator is set too, yet 1234567.891 is expected without grouping.
    dot.decimalSeparator = QLatin1Char('.');
    dot.thousandSeparator = QLatin1Char(',');
    for (const FloatCase& c : cases) {
        EXPECT_EQ(comma.formatFloat(c.value), QString::fromLatin1(c.comma)) << c.value;
        EXPECT_EQ(dot.formatFloat(c.value), QString::fromLatin1(c.dot)) << c.value;
    }
}

TEST(FormatSettings, DateTextAddsTimeOnlyWhenNotMidnight)
{
    db::FormatSettings f;
    EXPECT_EQ(f.formatDateTime(QDateTime(QDate(2026, 3, 4), QTime(0, 0))), QStringLiteral("04/03/2026"));
    EXPECT_EQ(f.formatDateTime(QDateTime(QDate(2026, 3, 4), QTime(7, 5, 9))), QStringLiteral("04/03/2026 07:05:09"));
    // An invalid date-time gives empty text. QString equality treats null and empty alike, so
    // either would pass.
    EXPECT_EQ(f.formatDateTime(QDateTime()), QString());
}

TEST(FormatSettings, ParseRefusesTheOtherSeparator)
{
    db::FormatSettings f;
    bool ok = false;
    EXPECT_DOUBLE_EQ(f.parseFloat(QStringLiteral("12,5"), &ok), 12.5);
    EXPECT_TRUE(ok);
    f.parseFloat(QStringLiteral("12.5"), &ok);
    // ok is still true from the parse above, so this also shows that a refusal clears it.
    EXPECT_FALSE(ok);
}

// A weight or a quantity that is no finite number would pass every range check.
TEST(FormatSettings, ParseRefusesInfinityAndNotANumber)
{
    for (const QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
        db::FormatSettings f;
        f.decimalSeparator = separador;
        for (const char* texto : {"inf", "-inf", "nan", "1e999"}) {
            // Starts as true so that a parse that leaves ok alone fails the test. 1e999 is well
            // formed but overflows a double.
            bool ok = true;
            f.parseFloat(QString::fromLatin1(texto), &ok);
            EXPECT_FALSE(ok) << texto << " with " << separador.toLatin1();
        }
    }
}

TEST(DayNumber, RoundTripsAndCountsFromTheOldEpoch)
{
    EXPECT_DOUBLE_EQ(plantdb::toDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // From 30 December 1899 to 1 January 1900 is two days, and noon adds a half.
    EXPECT_DOUBLE_EQ(plantdb::toDayNumber(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    const QDateTime t(QDate(2026, 12, 17), QTime(23, 59, 59));
    // 86399/86400 of a day has no exact double, so the way back must round; cutting off could land
    // just before 23:59:59.
    EXPECT_EQ(plantdb::fromDayNumber(plantdb::toDayNumber(t)), t);
    // Below zero the fraction counts backwards too: a quarter day before midnight of the 30th is
    // 18:00 on the 29th.
    EXPECT_EQ(plantdb::fromDayNumber(-0.25), QDateTime(QDate(1899, 12, 29), QTime(18, 0)));
}

} // namespace
