// Queries that fetch on demand: a packet at open, more as navigation or a grid needs them,
// every row for counting, and nothing left open on the connection once closed.
#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/database.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/data/query_model.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using data::Query;

namespace {

class FetchOnDemandTest : public datatest::EngineTest {
protected:
    static constexpr int kRows = 1000;
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")), GetParam());
    data::Connection host{path, datatest::user()};
    data::Database database{QStringLiteral("Data_Base")};
    Query q;

    void SetUp() override
    {
        datatest::runRaw(path, QStringLiteral("CREATE TABLE NUMERO (N INTEGER PRIMARY KEY, DIA DATE);"
                                              "WITH RECURSIVE S(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM S WHERE I < 1000) "
                                              "INSERT INTO NUMERO SELECT I, '2026-01-02 00:00:00' FROM S;"));
        database.attach(&host);
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setFetchOnDemand(true);
        q.setSql({QStringLiteral("SELECT N, DIA FROM NUMERO ORDER BY N")});
    }
};

TEST_P(FetchOnDemandTest, ReadsAPacketAtOpenAndMoreAsNavigationNeedsThem)
{
    q.open();
    EXPECT_EQ(q.fetchedCount(), Query::kPacketRecords);
    EXPECT_FALSE(q.allFetched());
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).type(), data::Field::Type::DateTime);

    q.setRecNo(Query::kPacketRecords - 1);
    q.next(); // past the rows read: the next packet comes in
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), Query::kPacketRecords + 1);
    EXPECT_EQ(q.fetchedCount(), 2 * Query::kPacketRecords);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).asDateTime().date(), QDate(2026, 1, 2)) << "later rows converted too";

    q.setRecNo(kRows - 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), kRows);
    EXPECT_EQ(q.recordCount(), kRows);
    EXPECT_TRUE(q.allFetched());

    int walked = 0;
    Query counted;
    counted.setDatabaseName(QStringLiteral("Data_Base"));
    counted.setFetchOnDemand(true);
    counted.setSql(q.sql());
    counted.open();
    for (counted.first(); !counted.eof(); counted.next())
        ++walked;
    EXPECT_EQ(walked, kRows);
    counted.close();
    counted.open();
    EXPECT_EQ(counted.recordCount(), kRows);
    EXPECT_EQ(datatest::errorOf([&] { counted.setRecNo(kRows); }), QStringLiteral("Record not found"));
}

TEST_P(FetchOnDemandTest, AGridSeesTheRowsReadAndAsksForMore)
{
    data::DataSource source(&q);
    data::QueryModel model(source);
    q.open();
    EXPECT_EQ(model.rowCount(), Query::kPacketRecords);
    EXPECT_TRUE(model.canFetchMore({}));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore({});
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), Query::kPacketRecords);
    EXPECT_EQ(model.rowCount(), 2 * Query::kPacketRecords);
    q.last(); // navigation elsewhere reads the rest: the grid is told
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.index(kRows - 1, 0).data().toString(), QStringLiteral("1000"));
}

TEST_P(FetchOnDemandTest, ClosingOrDetachingLeavesNoStatementOpen)
{
    q.open();
    q.close();
    q.open();
    database.detach(); // closes the query, which ends its cursor
    EXPECT_FALSE(q.active());
    // The host's connection closes cleanly afterwards, and a cursor it still held would end.
    database.attach(&host);
    q.open();
    data::ResultSet header;
    auto cursor = host.openCursor(QStringLiteral("SELECT N FROM NUMERO"), {}, header);
    EXPECT_EQ(header.columns, QStringList({"N"}));
    QList<QVariantList> rows;
    EXPECT_TRUE(cursor->fetch(3, rows));
    EXPECT_EQ(rows.size(), 3);
}

// Packets of any size, smaller or larger than what an engine reads at a time, give every row
// once and in order; the last packet says there are no more.
TEST_P(FetchOnDemandTest, ACursorReadInPacketsOfAnySizeGivesEveryRowOnce)
{
    data::ResultSet header;
    auto cursor = host.openCursor(QStringLiteral("SELECT N FROM NUMERO ORDER BY N"), {}, header);
    ASSERT_EQ(header.columns, QStringList({"N"}));
    QList<QVariantList> rows;
    for (const int size : {3, 250, 1, 500})
        EXPECT_TRUE(cursor->fetch(size, rows)) << "after " << rows.size() << " rows";
    EXPECT_FALSE(cursor->fetch(400, rows));
    EXPECT_TRUE(cursor->done());
    ASSERT_EQ(rows.size(), kRows);
    for (int r = 0; r < kRows; ++r)
        ASSERT_EQ(rows.at(r).value(0).toInt(), r + 1) << "row " << r;
    QList<QVariantList> none;
    EXPECT_FALSE(cursor->fetch(10, none));
    EXPECT_TRUE(none.isEmpty());
}

TEST_P(FetchOnDemandTest, AStatementThatFailsAtOpenLeavesTheQueryClosed)
{
    q.setSql({QStringLiteral("SELECT N FROM TABELA_AUSENTE")});
    EXPECT_TRUE(datatest::errorOf([&] { q.open(); }).contains(QStringLiteral("TABELA_AUSENTE"), Qt::CaseInsensitive));
    EXPECT_FALSE(q.active());
    EXPECT_TRUE(q.allFetched());
}

// Each value keeps its kind whichever way the rows come: a whole number written with decimals
// reads as an integer, others as doubles, a number too big for an integer as a double, and a
// text equal to the one above it (or not quite, or after a null) as itself.
TEST_P(FetchOnDemandTest, ValuesReadTheSameThroughACursorAndAWholeRead)
{
    datatest::runRaw(path, QStringLiteral(
        "CREATE TABLE VALORES (N INTEGER, T VARCHAR(20), V NUMERIC(15,2), W NUMERIC(15,2), G NUMERIC);"
        "INSERT INTO VALORES VALUES (1, 'a', 25, 25, 12345678901234567890), (2, 'a', 12.5, 3, -7), "
        "(3, NULL, -0.5, NULL, NULL), (4, 'a', 0, 0, 2.25), (5, 'ab', -12, -12, 9007199254740993), "
        "(6, 'a', 1234567890123.45, 1, 0.125);"));
    const QString expected = QStringLiteral(
        "1|a|25|25|1.23457e+19 2|a|12.5|3|-7 3|<null>|-0.5|<null>|<null> 4|a|0|0|2.25 "
        "5|ab|-12|-12|9007199254740993 6|a|1.23457e+12|1|0.125");
    for (const bool onDemand : {true, false}) {
        SCOPED_TRACE(onDemand ? "through a cursor" : "read whole");
        Query values;
        values.setDatabaseName(QStringLiteral("Data_Base"));
        values.setFetchOnDemand(onDemand);
        values.setSql({QStringLiteral("SELECT N, T, V, W, G FROM VALORES ORDER BY N")});
        values.open();
        QStringList rows;
        for (values.first(); !values.eof(); values.next()) {
            QStringList row;
            for (int f = 0; f < values.fieldCount(); ++f) {
                const QVariant value = values.field(f).value();
                row << (value.isNull() ? QStringLiteral("<null>") : value.toString());
                if (value.typeId() == QMetaType::Double)
                    row.last() = QString::number(value.toDouble());
            }
            rows << row.join(u'|');
        }
        EXPECT_EQ(rows.join(u' '), expected);
        EXPECT_EQ(values.fieldByName(QStringLiteral("V")).type(), data::Field::Type::Float);
        EXPECT_EQ(values.fieldByName(QStringLiteral("W")).type(), data::Field::Type::Integer);
        EXPECT_EQ(values.fieldByName(QStringLiteral("T")).type(), data::Field::Type::String);
        values.setRecNo(4);
        EXPECT_EQ(values.fieldByName(QStringLiteral("G")).value().typeId(), QMetaType::LongLong)
            << "a whole number that fits stays exact";
    }
}

// A row the engine cannot make fails the fetch that reaches it with the engine's error for it,
// and ends the cursor; a statement run on the connection in between is not disturbed by it.
TEST_P(FetchOnDemandTest, ARowThatFailsFailsTheFetchThatReachesIt)
{
    data::ResultSet header;
    const QString sql = on(datatest::Engine::Postgres)
        ? QStringLiteral("SELECT N, 1 / (N - 300) FROM NUMERO ORDER BY N")
        : QStringLiteral("SELECT N, CASE WHEN N = 300 THEN abs(-9223372036854775807 - 1) END FROM NUMERO ORDER BY N");
    auto cursor = host.openCursor(sql, {}, header);
    QList<QVariantList> rows;
    EXPECT_TRUE(cursor->fetch(Query::kPacketRecords, rows));
    data::ResultSet counted;
    host.execute(QStringLiteral("SELECT COUNT(*) FROM NUMERO"), {}, &counted);
    EXPECT_EQ(counted.rows.value(0).value(0).toInt(), kRows);
    const QString error = datatest::errorOf([&] { cursor->fetch(Query::kPacketRecords, rows); });
    EXPECT_TRUE(error.contains(on(datatest::Engine::Postgres) ? QStringLiteral("ORA-01476") : QStringLiteral("overflow")))
        << error.toStdString();
    EXPECT_TRUE(cursor->done());
}

// A window of rows: a list read once, forward, holds its last rows only.
TEST_P(FetchOnDemandTest, AWindowHoldsTheLastRowsReadWhileTheWholeListIsWalkedForward)
{
    q.setRowWindow(300);
    q.open();
    int walked = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++walked;
        ASSERT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), walked);
    }
    EXPECT_EQ(walked, kRows);
    EXPECT_EQ(q.recordCount(), kRows);
    EXPECT_TRUE(q.holdsRow(kRows - 300));
    EXPECT_EQ(q.valueAt(kRows - 300, 0).toInt(), kRows - 299);
    EXPECT_FALSE(q.holdsRow(0));
    EXPECT_FALSE(q.valueAt(0, 0).isValid());
    // The bookmarks of the rows let go still name rows of the list; going back to one is refused.
    const Query::Bookmark first = q.bookmarkAt(0);
    EXPECT_TRUE(q.bookmarkValid(first));
    EXPECT_TRUE(datatest::errorOf([&] { q.gotoBookmark(first); }).startsWith(QStringLiteral("Record not found")));
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), kRows) << "the cursor stays where it was";
    EXPECT_EQ(datatest::errorOf([&] { q.edit(); }), QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(datatest::errorOf([&] { q.setRowWindow(0); }),
              QStringLiteral("Cannot perform this operation on an open dataset"));
}

TEST_P(FetchOnDemandTest, CountingAWindowByReadingKeepsTheCurrentRow)
{
    q.setRowWindow(300);
    q.open();
    EXPECT_EQ(q.recordCount(), kRows);
    EXPECT_TRUE(q.holdsRow(0));
    EXPECT_FALSE(q.holdsRow(1));
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).asDateTime().date(), QDate(2026, 1, 2));
    q.setRecNo(kRows - 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), kRows);
    EXPECT_FALSE(q.holdsRow(0)) << "the copy of the row left goes with it";
}

TEST_P(FetchOnDemandTest, AWindowIsCountedByItsOwnStatementAndAListThatReadsOtherwiseIsRefused)
{
    struct Case {
        const char* count;
        int counted;
        QString error;
    };
    const Case cases[] = {
        {"SELECT COUNT(*) FROM NUMERO WHERE N >= :MENOR", kRows / 2, QStringLiteral("<no error>")},
        {"SELECT COUNT(*) + 1 FROM NUMERO WHERE N >= :MENOR", kRows / 2 + 1,
         QStringLiteral("The rows of the query changed while it was read: 501 counted, 500 read")},
        {"SELECT COUNT(*) - 1 FROM NUMERO WHERE N >= :MENOR", kRows / 2 - 1,
         QStringLiteral("The rows of the query changed while it was read: 499 counted, 500 read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        q.close();
        q.setSql({QStringLiteral("SELECT N FROM NUMERO WHERE N >= :MENOR ORDER BY N")});
        q.paramByName(QStringLiteral("MENOR")).setAsFloat(kRows / 2 + 1);
        q.setRowWindow(300, {QString::fromLatin1(c.count)});
        q.open();
        EXPECT_EQ(q.recordCount(), c.counted);
        EXPECT_EQ(q.fetchedCount(), Query::kPacketRecords) << "counting reads no rows";
        EXPECT_FALSE(q.bookmarkValid(q.bookmarkAt(c.counted)));
        const QString error = datatest::errorOf([&] {
            for (int row = 0; row < c.counted; ++row)
                q.gotoBookmark(q.bookmarkAt(row));
            q.last();
        });
        EXPECT_EQ(error, c.error);
        if (c.counted == kRows / 2) {
            EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), kRows);
        }
    }
}

INSTANTIATE_ON_ENGINES(FetchOnDemandTest);

} // namespace
