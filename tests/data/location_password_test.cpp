// A password in a server location is masked whatever characters it holds, in the location and in
// the message of a connection that failed.
#include "platform/data/connection.h"
#include "platform/data/database_location.h"
#include "tests/data/fixture.h"

#include <gtest/gtest.h>

namespace {

using data::DatabaseLocation;

TEST(LocationPasswordTest, AnyPasswordIsMasked)
{
    const struct {
        const char* location;
        const char* masked;
    } cases[] = {
        {"postgresql://erp:pa/ss@db.example/erp", "postgresql://erp:***@db.example/erp"},
        {"postgresql://erp:a@b/c@db.example:5433/erp", "postgresql://erp:***@db.example:5433/erp"},
        {"postgresql://erp:x?y=z@db.example/erp", "postgresql://erp:***@db.example/erp"},
        {"postgres://erp:p%2Fss@%2Ftmp%2Fsock/erp", "postgres://erp:***@%2Ftmp%2Fsock/erp"},
        {"postgresql://erp@db.example/erp", "postgresql://erp@db.example/erp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(DatabaseLocation::masked(QString::fromUtf8(c.location)), QString::fromUtf8(c.masked));
    }
}

TEST(LocationPasswordTest, ACannotConnectMessageHoldsNoPieceOfThePassword)
{
    for (const char* location : {"postgresql://erp:segredo/com/barras@/erp?host=/nonexistent-socket-dir&connect_timeout=2",
                                 "postgresql://erp:segredo:porta@/nonexistent?connect_timeout=2"}) {
        SCOPED_TRACE(location);
        const QString message = datatest::errorOf([&] { data::Connection c(QString::fromUtf8(location), datatest::user()); });
        EXPECT_TRUE(message.startsWith(QLatin1String("Cannot connect to postgresql://erp:***@"))) << message.toStdString();
        for (const char* piece : {"segredo", "barras", "porta"})
            EXPECT_FALSE(message.contains(QLatin1String(piece))) << message.toStdString();
    }
}

} // namespace
