// The engines a connection opens on come from DriverFactory: the ones installed, picked by the
// location's scheme, a plain path going to the engine for files. An engine installed from outside
// the kernel is reached the same way as the built-in ones.
#include "platform/data/connection.h"
#include "platform/data/driver_factory.h"
#include "platform/error/database_error.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using data::DriverFactory;

namespace {

// An engine that opens nothing: it says which of its openers ran and for what location.
DriverFactory::Engine refusingEngine(const QString& which)
{
    return {QStringLiteral("Refusing"), {QStringLiteral("refusing://")}, false, [which](DriverFactory::Request& request) {
                throw data::DatabaseError(QStringLiteral("%1 opener: %2").arg(which, request.location));
                return std::unique_ptr<data::Driver>();
            }};
}

TEST(DriverFactoryTest, TheLocationPicksAnInstalledEngine)
{
    DriverFactory::install(refusingEngine(QStringLiteral("first")));
    EXPECT_EQ(datatest::errorOf([] { data::Connection(QStringLiteral("REFUSING://db"), datatest::user()); }),
              QStringLiteral("first opener: REFUSING://db"));
    // Installed again under its name: replaced, not added.
    DriverFactory::install(refusingEngine(QStringLiteral("second")));
    EXPECT_EQ(datatest::errorOf([] { data::Connection(QStringLiteral("refusing://db"), datatest::user()); }),
              QStringLiteral("second opener: refusing://db"));
    EXPECT_EQ(DriverFactory::engines(),
              QStringList({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("Refusing")}));

    // A path and an "sqlite:" location still reach the file engine, which opens the file itself.
    testsupport::TempDir dir;
    const QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")));
    EXPECT_EQ(data::Connection(path, datatest::user()).driver().description().engine, QStringLiteral("SQLite"));
    data::Connection prefixed(QStringLiteral("sqlite:") + path, datatest::user());
    EXPECT_EQ(prefixed.path(), path);
}

} // namespace
