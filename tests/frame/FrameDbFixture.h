/*
 * Gives each test its own plant database and lends its connection to a "Data_Base" in the module's
 * session, so the code under test and the test's own sql() and scalar() see the same rows.
 */
#pragma once

// A fresh plant database behind "Data_Base" of this module, for frame tests.

#include "platform/db/Database.h"
#include "platform/plantdb/StoredObjects.h"
#include "support/PlantDbFixture.h"

#include <gtest/gtest.h>

#include <memory>

class FrameDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Data_Base"));
        base->adoptHandle(&plant.db());
    }
    void TearDown() override
    {
        // Injected failures sit in a process-wide instance, so one left behind would reach the
        // next test.
        plantdb::StoredObjects::instance().clearFailures();
        base.reset();
    }
    plantdb::ResultSet sql(const QString& statement, const std::vector<plantdb::BindValue>& binds = {})
    {
        return plant.sql(statement, binds);
    }
    QVariant scalar(const QString& statement)
    {
        const plantdb::ResultSet r = plant.sql(statement);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }

    plantdb::test::PlantDbFixture plant;
    std::unique_ptr<db::Database> base;
};
