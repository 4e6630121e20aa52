// One database file, several connections: write-ahead logging, the busy timeout, a locked database
// named in its error, and the kinds errors carry for callers that react to them.
#include "platform/data/connection.h"
#include "platform/error/database_error.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using data::Connection;
using data::DatabaseError;

namespace {

QVariant scalar(Connection& c, const QString& sql)
{
    data::ResultSet rows;
    c.execute(sql, {}, &rows);
    return rows.rows.value(0).value(0);
}

// The error an action raised; fails the test when it raised none.
DatabaseError raised(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return DatabaseError(QString());
}

class ConnectionTest : public ::testing::Test {
protected:
    void TearDown() override { Connection::setBusyTimeout(-1); }

    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")));
};

TEST_F(ConnectionTest, UsesWriteAheadLoggingAndItsOwnBusyTimeout)
{
    Connection c(path, datatest::user());
    EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA busy_timeout")).toInt(), Connection::kDefaultBusyTimeoutMs);
    EXPECT_EQ(Connection::kDefaultBusyTimeoutMs, 5000);

    Connection::setBusyTimeout(250);
    Connection shorter(path, datatest::user());
    EXPECT_EQ(scalar(shorter, QStringLiteral("PRAGMA busy_timeout")).toInt(), 250);
}

TEST_F(ConnectionTest, ReadersDoNotWaitForAWriterAndASecondWriterGetsANamedLockError)
{
    Connection::setBusyTimeout(300);
    Connection writer(path, datatest::user());
    Connection other(path, datatest::user());
    writer.execute(QStringLiteral("BEGIN IMMEDIATE"), {});
    writer.execute(QStringLiteral("DELETE FROM PESSOA"), {});

    // The reader sees the last committed state at once.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(scalar(other, QStringLiteral("SELECT COUNT(*) FROM PESSOA")).toInt(), 3);
    EXPECT_LT(timer.elapsed(), 250);

    timer.restart();
    const DatabaseError locked = raised([&] { other.execute(QStringLiteral("DELETE FROM UM_REGISTRO"), {}); });
    const qint64 waited = timer.elapsed();
    EXPECT_EQ(locked.kind(), error::Kind::Busy);
    EXPECT_EQ(locked.nativeCode() & 0xff, 5) << "SQLITE_BUSY";
    EXPECT_TRUE(locked.message().contains(QStringLiteral("database is locked"))) << locked.message().toStdString();
    EXPECT_TRUE(locked.message().contains(path)) << locked.message().toStdString();
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 3000);

    writer.execute(QStringLiteral("COMMIT"), {});
    EXPECT_EQ(other.execute(QStringLiteral("DELETE FROM UM_REGISTRO"), {}), 1);
}

TEST_F(ConnectionTest, ErrorsCarryTheirKind)
{
    QFile empty(dir.file(QStringLiteral("empty.db")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile junk(dir.file(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    const struct {
        const char* what;
        std::function<void()> action;
        error::Kind kind;
    } cases[] = {
        {"missing file", [&] { Connection c(dir.file(QStringLiteral("absent.db")), datatest::user()); },
         error::Kind::NotFound},
        {"empty file", [&] { Connection c(empty.fileName(), datatest::user()); }, error::Kind::NotADatabase},
        {"not a database", [&] { Connection c(junk.fileName(), datatest::user()); }, error::Kind::NotADatabase},
        {"bad statement",
         [&] {
             Connection c(path, datatest::user());
             c.execute(QStringLiteral("SELECT * FROM NAO_EXISTE"), {});
         },
         error::Kind::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raised(c.action).kind(), c.kind);
    }
    // An empty file may become a new database when asked for.
    EXPECT_NO_THROW(Connection(empty.fileName(), datatest::user(), Connection::OpenMode::Create));
}

} // namespace
