// The database component: registry by name, adopting the host's connection without owning it,
// the refusals, and the connection it opens by itself with its after-connect event.
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using data::Connection;
using data::Database;
using data::DatabaseError;
using data::Query;
using data::Session;

using datatest::errorOf;

namespace {

const QString kOpenDatabase = QStringLiteral("Cannot perform this operation on an open database");

class DatabaseTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")));
    Connection host{path, datatest::user()};
    Database database{QStringLiteral("Data_Base")};

    qint64 countPeople(const QString& databaseName = QStringLiteral("Data_Base"))
    {
        Query q;
        q.setDatabaseName(databaseName);
        q.setSql({QStringLiteral("SELECT COUNT(*) AS N FROM PESSOA")});
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    }
};

TEST_F(DatabaseTest, NamesAreFoundWithoutRegardToCase)
{
    Session& session = Session::defaultSession();
    EXPECT_EQ(session.findDatabase(QStringLiteral("data_base")), &database);
    EXPECT_EQ(session.findDatabase(QStringLiteral("DATA_BASE")), &database);
    EXPECT_EQ(session.findDatabase(QStringLiteral("other")), nullptr);
    EXPECT_NE(errorOf([] { Database twin(QStringLiteral("DATA_base")); }), QStringLiteral("<no error>"));

    database.attach(&host);
    EXPECT_EQ(countPeople(QStringLiteral("data_base")), 3);
    EXPECT_NE(errorOf([this] { countPeople(QStringLiteral("nowhere")); }), QStringLiteral("<no error>"));
}

TEST_F(DatabaseTest, UnregistersWhenDestroyed)
{
    {
        Database temporary(QStringLiteral("Temporary"));
        EXPECT_EQ(Session::defaultSession().findDatabase(QStringLiteral("temporary")), &temporary);
    }
    EXPECT_EQ(Session::defaultSession().findDatabase(QStringLiteral("temporary")), nullptr);
}

TEST_F(DatabaseTest, AdoptingCountsAsConnectedWithoutAfterConnect)
{
    int afterConnect = 0;
    database.setAfterConnect([&](Database&) { ++afterConnect; });
    database.attach(&host);
    EXPECT_TRUE(database.connected());
    EXPECT_TRUE(database.hasHandle());
    EXPECT_EQ(database.connection(), &host);
    EXPECT_EQ(countPeople(), 3);
    EXPECT_EQ(afterConnect, 0);
}

TEST_F(DatabaseTest, RefusesBadHandles)
{
    Session other(QStringLiteral("Other"));
    Connection foreign(path, datatest::user(), Connection::OpenMode::Existing, other);
    EXPECT_EQ(errorOf([&] { database.attach(&foreign); }),
              QStringLiteral("Database handle owned by a different session"));

    int notAConnection = 0;
    EXPECT_EQ(errorOf([&] { database.attach(nullptr); }), QStringLiteral("Invalid database handle"));
    EXPECT_EQ(errorOf([&] { database.attach(&notAConnection); }), QStringLiteral("Invalid database handle"));
    EXPECT_FALSE(database.hasHandle());
}

TEST_F(DatabaseTest, ParameterListIsRefusedWhileAHandleIsHeld)
{
    database.attach(&host);
    EXPECT_EQ(errorOf([&] { database.setParams({QStringLiteral("LANGUAGE=3")}); }), kOpenDatabase);

    database.detach();
    EXPECT_FALSE(database.connected());
    database.setParams({QStringLiteral("LANGUAGE=3"), QStringLiteral("Default Company=5")});
    EXPECT_EQ(database.paramValue(QStringLiteral("language")), QStringLiteral("3"));
    EXPECT_EQ(database.paramValue(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("5"));
    EXPECT_EQ(database.paramValue(QStringLiteral("MISSING")), QString());

    database.attach(&host);
    EXPECT_EQ(database.paramValue(QStringLiteral("LANGUAGE")), QStringLiteral("3"));
}

TEST_F(DatabaseTest, ClosingForgetsTheHostConnectionAndClosesDatasets)
{
    database.attach(&host);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT ID FROM PESSOA")});
    q.open();

    database.close();
    EXPECT_FALSE(q.active());
    EXPECT_FALSE(database.hasHandle());
    // The host's connection is still open and usable.
    data::ResultSet rows;
    host.execute(QStringLiteral("SELECT COUNT(*) FROM PESSOA"), {}, &rows);
    EXPECT_EQ(rows.rows.value(0).value(0).toLongLong(), 3);
}

TEST_F(DatabaseTest, DestroyingTheDatabaseLeavesTheHostConnectionOpen)
{
    {
        Database library(QStringLiteral("Library"));
        library.attach(&host);
    }
    EXPECT_NO_THROW(host.execute(QStringLiteral("SELECT 1"), {}));
}

TEST_F(DatabaseTest, AHandleTheHostClosedIsRefusedNotUsed)
{
    auto shortLived = std::make_unique<Connection>(path, datatest::user());
    database.attach(shortLived.get());
    shortLived.reset();
    EXPECT_EQ(errorOf([&] { countPeople(); }), QStringLiteral("Invalid database handle"));
}

class OwnConnectionTest : public DatabaseTest {
protected:
    int afterConnect = 0;
    void SetUp() override
    {
        database.setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=orvel"),
                            QStringLiteral("DEFAULT COMPANY=1")});
    }
};

TEST_F(OwnConnectionTest, OpensByItselfAndRunsAfterConnectOnce)
{
    database.setAfterConnect([&](Database& sender) {
        ++afterConnect;
        EXPECT_EQ(&sender, &database);
        EXPECT_TRUE(sender.connected());
        // The event's own statements run on the connection being opened.
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("UPDATE PESSOA SET SALDO = 1 WHERE ID = 3")});
        q.execSql();
    });
    EXPECT_FALSE(database.connected());
    EXPECT_EQ(countPeople(QStringLiteral("DATA_BASE")), 3);
    EXPECT_EQ(countPeople(), 3);
    EXPECT_EQ(afterConnect, 1);
    EXPECT_TRUE(database.connected());
    EXPECT_FALSE(database.hasHandle());
    EXPECT_NE(database.connection(), &host);
    EXPECT_EQ(errorOf([&] { database.setParams({}); }), kOpenDatabase);

    // Adopting the host's handle closes the own connection; closing again, the next query
    // opens a new one and the event runs again.
    database.attach(&host);
    EXPECT_EQ(database.connection(), &host);
    database.detach();
    EXPECT_EQ(countPeople(), 3);
    EXPECT_EQ(afterConnect, 2);
}

TEST_F(OwnConnectionTest, FailingAfterConnectFailsTheOpeningQueryOnly)
{
    database.setAfterConnect([&](Database&) {
        ++afterConnect;
        throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'"));
    });
    EXPECT_EQ(errorOf([&] { countPeople(); }),
              QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'"));
    EXPECT_TRUE(database.connected());
    EXPECT_EQ(countPeople(), 3);
    EXPECT_EQ(afterConnect, 1);
}

TEST_F(OwnConnectionTest, CannotConnectWithoutAnExistingFile)
{
    database.close();
    database.setParams({QStringLiteral("SERVER NAME=") + dir.file(QStringLiteral("absent.db"))});
    EXPECT_TRUE(errorOf([&] { countPeople(); }).startsWith(QStringLiteral("Database file not found")));
    EXPECT_FALSE(database.connected());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("absent.db"))));

    database.setParams({QStringLiteral("USER NAME=orvel")});
    EXPECT_NE(errorOf([&] { countPeople(); }), QStringLiteral("<no error>"));
}

TEST_F(DatabaseTest, AFileThatIsNotADatabaseFailsToOpen)
{
    const QString junk = dir.file(QStringLiteral("junk.db"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_EQ(errorOf([&] { Connection c(junk, datatest::user()); }),
              QStringLiteral("file is not a database"));
}

} // namespace
