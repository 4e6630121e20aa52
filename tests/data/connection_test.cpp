// One database file, several connections: write-ahead logging, the busy timeout, a locked database
// named in its error, and the kinds errors carry for callers that react to them.
#include "platform/data/connection.h"
#include "platform/data/statement_runner.h"
#include "platform/error/database_error.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <QElapsedTimer>
#include <QFile>

#include <memory>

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
    // A connection keeps the wait it opened with, and says so.
    Connection::setBusyTimeout(4000);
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
    EXPECT_EQ(locked.nativeCode().engine, QStringLiteral("sqlite"));
    EXPECT_EQ(locked.nativeCode().number() & 0xff, 5) << "SQLITE_BUSY";
    EXPECT_TRUE(locked.message().contains(QStringLiteral("database is locked"))) << locked.message().toStdString();
    EXPECT_TRUE(locked.message().contains(path)) << locked.message().toStdString();
    EXPECT_TRUE(locked.message().contains(QStringLiteral("(waited 300 ms)"))) << locked.message().toStdString();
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
         error::Kind::NotFound},
        {"bad value",
         [&] {
             Connection c(path, datatest::user());
             c.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (1)"), {});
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

TEST_F(ConnectionTest, StatementsRunAgainSeeNewValuesAndSchemaChanges)
{
    auto c = std::make_unique<Connection>(path, QStringLiteral("ORVEL"));
    c->execute(QStringLiteral("CREATE TABLE REUSO (A INTEGER PRIMARY KEY, B TEXT)"), {});
    const QString insert = QStringLiteral("INSERT INTO REUSO (A, B) VALUES (?1, ?2)");
    EXPECT_EQ(c->execute(insert, {1, QStringLiteral("um")}), 1);
    // A failed run leaves the statement fit for the next one.
    EXPECT_EQ(raised([&] { c->execute(insert, {1, QStringLiteral("de novo")}); }).kind(), error::Kind::Failed);
    // A value not given this time is null, not the one of the run before.
    EXPECT_EQ(c->execute(insert, {2}), 1);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM REUSO WHERE B IS NULL")), QVariant(qint64(1)));

    const QString all = QStringLiteral("SELECT * FROM REUSO ORDER BY A");
    data::ResultSet before;
    c->execute(all, {}, &before);
    c->execute(QStringLiteral("ALTER TABLE REUSO ADD COLUMN C TEXT DEFAULT 'x'"), {});
    data::ResultSet after;
    c->execute(all, {}, &after);
    EXPECT_EQ(before.columns, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(after.columns, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    ASSERT_EQ(after.rows.size(), 2);
    EXPECT_EQ(after.rows[1], QVariantList({qint64(2), QVariant(), QStringLiteral("x")}));

    // More texts than the connection keeps: the first one is prepared again and still right.
    for (int i = 0; i < Connection::kStatementCacheSize + 8; ++i)
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT %1 + A FROM REUSO WHERE A = 1").arg(i)), QVariant(qint64(i + 1)));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT 0 + A FROM REUSO WHERE A = 1")), QVariant(qint64(1)));

    // Kept statements do not hold the connection open: closing the last one removes its log.
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
    c.reset();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

// Each connection reads the schema for itself, and again when another connection changed it: a
// number column made on one is typed as a number on the other.
TEST_F(ConnectionTest, TheCatalogueIsTheConnectionsOwnAndFollowsAnotherConnectionsSchema)
{
    Connection one(path, datatest::user());
    Connection other(path, datatest::user());
    const auto run = [](Connection& c, const QString& sql, data::ResultSet* rows = nullptr) {
        data::StatementRunner::run(c, sql, [](const QString&) { return QVariant(); }, rows);
    };
    EXPECT_NE(one.catalog(), other.catalog());
    run(one, QStringLiteral("CREATE TABLE NOVA (N NUMBER(10,2), T VARCHAR2(10))"));
    run(other, QStringLiteral("INSERT INTO NOVA (N, T) VALUES ('12,5', '12,5')"));
    data::ResultSet rows;
    run(other, QStringLiteral("SELECT N, T FROM NOVA"), &rows);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0], QVariantList({12.5, QStringLiteral("12,5")}));
}

} // namespace
