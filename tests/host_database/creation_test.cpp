#include "tests/host_database/database_fixture.h"

#include <gtest/gtest.h>

using hostdbtest::DemoDatabase;
using hostdbtest::Session;

TEST(Creation, DemoDatabaseHoldsThreeCompanies)
{
    Session s(DemoDatabase::path());
    EXPECT_EQ(s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVEL_FIS.EMPRESA")).toInt(), 3);
}
