#include "support/PlantDbFixture.h"

#include "platform/plantdb/Engine.h"

#include <gtest/gtest.h>

using plantdb::BindType;
using plantdb::BindValue;
using plantdb::ResultSet;

namespace {

class Dialect : public ::testing::Test {
protected:
    plantdb::test::PlantDbFixture fx{plantdb::test::PlantDbFixture::Options{false, false}};

    ResultSet q(const QString& sql, const std::vector<BindValue>& binds = {}) { return fx.sql(sql, binds); }
    QVariant one(const QString& sql, const std::vector<BindValue>& binds = {})
    {
        const ResultSet rs = q(sql, binds);
        EXPECT_EQ(rs.rows.size(), 1u) << sql.toStdString();
        return rs.rows.empty() ? QVariant() : rs.rows[0][0];
    }
};

TEST_F(Dialect, SmokeDualSysdateNvl)
{
    const ResultSet rs = q("select sysdate \"Data\", user \"USER\", nvl('', 1) n from dual");
    ASSERT_EQ(rs.columns.size(), 3u);
    EXPECT_EQ(rs.columns[0].name, "Data");
    EXPECT_EQ(rs.columns[0].type, plantdb::ColumnType::Date);
    EXPECT_EQ(rs.columns[1].name, "USER");
    EXPECT_EQ(rs.columns[2].name, "N");
    EXPECT_EQ(rs.rows[0][1].toString(), "ZEFRA");
    EXPECT_EQ(rs.rows[0][2].toLongLong(), 1);
}

} // namespace
