// A database's routines run on each connection against that connection's own catalogue: the same
// routine on two files whose schemas differ translates its body for each file's column types.
#include "platform/data/connection.h"
#include "platform/data/statement_runner.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using data::Connection;

namespace {

// A file whose ORVEL.REGISTRO.VALOR is declared `type`, with the procedure ORVEL.GRAVA writing
// the literal '01/02/2026' into it (a DATE column takes it as the day, a text column as written).
QString fileWithRoutine(const testsupport::TempDir& dir, const QString& name, const QString& type)
{
    const QString path = dir.file(name);
    datatest::runRaw(path, QStringLiteral("CREATE TABLE ORVEL__REGISTRO (VALOR %1)").arg(type));
    datatest::runRaw(path, QStringLiteral("CREATE TABLE SYS_ROUTINE(NAME TEXT PRIMARY KEY, KIND TEXT, ARG_COUNT INTEGER, BODY TEXT)"));
    datatest::runRaw(path, QStringLiteral("INSERT INTO SYS_ROUTINE VALUES ('ORVEL.GRAVA', 'PROCEDURE', 0, "
                                          "'INSERT INTO ORVEL.REGISTRO (VALOR) VALUES (''01/02/2026'')')"));
    return path;
}

QStringList stored(Connection& connection)
{
    data::ResultSet rows;
    connection.execute(QStringLiteral("SELECT VALOR FROM ORVEL__REGISTRO ORDER BY rowid"), {}, &rows);
    QStringList values;
    for (const QVariantList& row : rows.rows)
        values << row.value(0).toString();
    return values;
}

void call(Connection& connection, const QString& block)
{
    data::StatementRunner::run(connection, block, [](const QString&) { return QVariant(); });
}

TEST(RoutineCatalog, EachConnectionsRoutinesReadItsOwnCatalogue)
{
    testsupport::TempDir dir;
    Connection dates(fileWithRoutine(dir, QStringLiteral("dates.db"), QStringLiteral("DATE")), datatest::user());
    Connection texts(fileWithRoutine(dir, QStringLiteral("texts.db"), QStringLiteral("VARCHAR2(20)")), datatest::user());

    // Interleaved, both open: neither call may take the other connection's catalogue.
    call(dates, QStringLiteral("BEGIN ORVEL.GRAVA; END;"));
    call(texts, QStringLiteral("BEGIN ORVEL.GRAVA; END;"));
    call(dates, QStringLiteral("BEGIN ORVEL.GRAVA; END;"));
    EXPECT_EQ(stored(dates), QStringList({QStringLiteral("2026-02-01 00:00:00"), QStringLiteral("2026-02-01 00:00:00")}));
    EXPECT_EQ(stored(texts), QStringList{QStringLiteral("01/02/2026")});

    // A change of one connection's schema reaches its routine, and only its.
    call(texts, QStringLiteral("DROP TABLE ORVEL.REGISTRO"));
    call(texts, QStringLiteral("CREATE TABLE ORVEL.REGISTRO (VALOR DATE)"));
    call(texts, QStringLiteral("BEGIN ORVEL.GRAVA; END;"));
    call(dates, QStringLiteral("BEGIN ORVEL.GRAVA; END;"));
    EXPECT_EQ(stored(texts), QStringList{QStringLiteral("2026-02-01 00:00:00")});
    EXPECT_EQ(stored(dates).size(), 3);
}

} // namespace
