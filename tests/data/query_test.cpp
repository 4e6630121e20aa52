// Queries: parameters and their typed binding, running statements, navigation, fields,
// bookmarks, the after-open event and cached updates.
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using data::DatabaseError;
using data::Field;
using data::Query;

using datatest::errorOf;

namespace {

class QueryTest : public datatest::EngineTest {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")), GetParam());
    data::Connection host{path, datatest::user()};
    data::Database database{QStringLiteral("Data_Base")};
    Query q;

    void SetUp() override
    {
        database.attach(&host);
        q.setDatabaseName(QStringLiteral("data_base"));
    }

    void openPeople()
    {
        q.setSql({QStringLiteral("SELECT ID, NOME, SALDO, NASCIMENTO, CODIGO"), QStringLiteral("FROM PESSOA"),
                  QStringLiteral("ORDER BY ID")});
        q.open();
    }

    QStringList names()
    {
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << q.fieldByName(QStringLiteral("NOME")).asString();
        return seen;
    }
};

TEST_P(QueryTest, ParametersAreFoundOncePerNameInOrder)
{
    q.setSql({QStringLiteral("SELECT NOME FROM PESSOA WHERE ID = :id OR ID = :1"),
              QStringLiteral("  OR (ID = :ID + 1 AND NOME <> ':falso')"), QStringLiteral("ORDER BY ID")});
    ASSERT_EQ(q.params().size(), 2u);
    EXPECT_EQ(q.params()[0].name(), QStringLiteral("id"));
    EXPECT_EQ(q.params()[1].name(), QStringLiteral("1"));
    EXPECT_EQ(q.findParam(QStringLiteral("falso")), nullptr);
    EXPECT_EQ(errorOf([&] { q.paramByName(QStringLiteral("falso")); }), QStringLiteral("Parameter 'falso' not found"));

    // One value serves every place the name appears.
    q.paramByName(QStringLiteral("ID")).setAsInteger(1);
    q.paramByName(QStringLiteral("1")).setAsInteger(3);
    q.open();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Célia")}));
}

TEST_P(QueryTest, ParameterValuesSurviveTextChangesWhenTheirNameRemains)
{
    q.setSql({QStringLiteral("SELECT NOME FROM PESSOA WHERE ID = :id")});
    q.paramByName(QStringLiteral("id")).setAsInteger(2);
    q.addSql(QStringLiteral("AND NOME = :nome"));
    q.paramByName(QStringLiteral("nome")).setAsString(QStringLiteral("Bruno"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_P(QueryTest, AParameterWithoutValueIsRefused)
{
    q.setSql({QStringLiteral("SELECT NOME FROM PESSOA WHERE ID = :id")});
    EXPECT_EQ(errorOf([&] { q.open(); }), QStringLiteral("No value for parameter 'id'"));
}

TEST_P(QueryTest, ParametersBindByType)
{
    if (!on(datatest::Engine::Sqlite))
        GTEST_SKIP() << "the engine's own type probe (TYPEOF) is SQLite's";
    struct Case {
        const char* what;
        std::function<void(data::Param&)> bind;
        const char* engineType;
        QVariant readBack;
    };
    const QDateTime afternoon(QDate(2026, 2, 1), QTime(13, 45, 10));
    // A bitmap's first bytes: a NUL and bytes that are not UTF-8 must come back unchanged.
    const QByteArray picture = QByteArray::fromHex("424d3a000000000000ff00fe80");
    const std::vector<Case> cases = {
        {"string", [](data::Param& p) { p.setAsString(QStringLiteral("abc")); }, "text", QStringLiteral("abc")},
        {"integer", [](data::Param& p) { p.setAsInteger(42); }, "integer", qint64(42)},
        {"float", [](data::Param& p) { p.setAsFloat(12.5); }, "real", 12.5},
        {"date", [](data::Param& p) { p.setAsDate(QDate(2026, 2, 1)); }, "text",
         QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
        {"date-time", [&](data::Param& p) { p.setAsDateTime(afternoon); }, "text", afternoon},
        {"null", [](data::Param& p) { p.clear(); }, "null", QVariant()},
        {"variant date", [](data::Param& p) { p.setValue(QDate(2026, 2, 1)); }, "text",
         QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
        {"variant double", [](data::Param& p) { p.setValue(2.25); }, "real", 2.25},
        {"blob", [&](data::Param& p) { p.setAsBlob(picture); }, "blob", picture},
        {"variant blob", [&](data::Param& p) { p.setValue(picture); }, "blob", picture},
    };
    // The engine's type of what was bound, read outside the dialect (which takes no engine
    // function such as typeof) from a column without a type of its own.
    datatest::runRaw(path, QStringLiteral("CREATE TABLE SONDA (V)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.execute(QStringLiteral("DELETE FROM SONDA"), {});
        q.setSql({QStringLiteral("INSERT INTO SONDA (V) VALUES (:v)")});
        c.bind(q.paramByName(QStringLiteral("v")));
        q.execSql();
        data::ResultSet engine;
        host.execute(QStringLiteral("SELECT typeof(V) FROM SONDA"), {}, &engine);
        EXPECT_EQ(engine.rows.value(0).value(0).toString(), QString::fromLatin1(c.engineType));
        q.setSql({QStringLiteral("SELECT :v AS V FROM UM_REGISTRO")});
        c.bind(q.paramByName(QStringLiteral("v")));
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("V")).value(), c.readBack);
        q.close();
    }
}

TEST_P(QueryTest, DatesAreBoundAsIsoText)
{
    q.setSql({QStringLiteral("SELECT :d AS D, NOME FROM PESSOA WHERE NASCIMENTO = :d")});
    q.paramByName(QStringLiteral("d")).setAsDateTime(QDateTime(QDate(1985, 11, 2), QTime(8, 30, 15)));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Bruno"));
    q.close();
    q.setSql({QStringLiteral("SELECT NOME FROM PESSOA WHERE NASCIMENTO = :d")});
    q.paramByName(QStringLiteral("d")).setAsDate(QDate(1990, 5, 17));
    q.open();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Ana")});
}

TEST_P(QueryTest, NavigatesForwardAndBack)
{
    openPeople();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Célia")}));
    // Past the end the cursor stays on the last record.
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asInteger(), 3);

    q.last();
    EXPECT_TRUE(q.eof());
    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asInteger(), 2);
    q.prior();
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 0);
}

TEST_P(QueryTest, AnEmptyResultIsAtBothEnds)
{
    q.setSql({QStringLiteral("SELECT NOME FROM PESSOA WHERE ID < 0")});
    q.open();
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("NOME")).isNull());
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(names(), QStringList());
}

TEST_P(QueryTest, ClosedQueriesRefuseNavigation)
{
    openPeople();
    q.close();
    EXPECT_EQ(errorOf([&] { q.next(); }), QStringLiteral("Cannot perform this operation on a closed dataset"));
    EXPECT_EQ(errorOf([&] { q.recordCount(); }),
              QStringLiteral("Cannot perform this operation on a closed dataset"));
    EXPECT_EQ(q.findField(QStringLiteral("ID")), nullptr);
}

TEST_P(QueryTest, FieldsAreFoundWithoutRegardToCase)
{
    openPeople();
    EXPECT_EQ(&q.fieldByName(QStringLiteral("nome")), &q.field(1));
    EXPECT_EQ(q.findField(QStringLiteral("Saldo")), &q.field(2));
    EXPECT_EQ(q.findField(QStringLiteral("ausente")), nullptr);
    EXPECT_EQ(errorOf([&] { q.fieldByName(QStringLiteral("ausente")); }), QStringLiteral("Field 'ausente' not found"));
    EXPECT_EQ(q.fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("SALDO"),
                                           QStringLiteral("NASCIMENTO"), QStringLiteral("CODIGO")}));
}

TEST_P(QueryTest, ANameFindsTheFirstFieldThatMatchesWithoutRegardToCase)
{
    // Plain ASCII names, and names where a letter outside ASCII folds onto an ASCII one (the
    // Kelvin sign onto "k") or is itself accented.
    const QString ascii = QStringLiteral("SELECT 1 AS \"id\", 2 AS \"ID\", 3 AS \"k\" FROM UM_REGISTRO");
    const QString accented = QStringLiteral("SELECT 1 AS \"id\", 2 AS \"Ação\", 3 AS \"AÇÃO\" FROM UM_REGISTRO");
    const struct {
        const QString& sql;
        QString name;
        int index; // -1: none
    } cases[] = {
        {ascii, QStringLiteral("ID"), 0},        {ascii, QStringLiteral("Id"), 0},
        {ascii, QStringLiteral("K"), 2},         {ascii, QStringLiteral("\u212A"), 2},
        {ascii, QStringLiteral("idx"), -1},      {accented, QStringLiteral("iD"), 0},
        {accented, QStringLiteral("aÇÃo"), 1},   {accented, QStringLiteral("ACAO"), -1},
    };
    for (const auto& c : cases) {
        q.close();
        q.setSql({c.sql});
        q.open();
        EXPECT_EQ(q.findField(c.name), c.index < 0 ? nullptr : &q.field(c.index)) << c.name.toStdString();
    }
}

TEST_P(QueryTest, RepeatedValuesOfAColumnReadLikeTheFirst)
{
    // A list repeats one date row after row; text that only looks like a date, nulls and other
    // text come between.
    const char* const texts[] = {"2024-03-05 00:00:00", "2024-03-05 00:00:00", "2024-02-30 00:00:00",
                                 "2024-02-30 00:00:00", nullptr, "2024-03-05 00:00:00", "texto", "2024-03-06 10:00:00"};
    QStringList sql;
    for (int i = 0; i < int(std::size(texts)); ++i)
        sql << QStringLiteral("%1 SELECT %2 AS N, %3 AS QUANDO FROM UM_REGISTRO")
                   .arg(i ? QStringLiteral("UNION ALL") : QString())
                   .arg(i)
                   .arg(texts[i] ? QStringLiteral("'%1'").arg(QLatin1String(texts[i])) : QStringLiteral("NULL"));
    q.setSql(sql << QStringLiteral("ORDER BY 1"));
    q.open();
    for (const char* text : texts) {
        const QDateTime date = text ? QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                    : QDateTime();
        const QVariant expected = !text ? QVariant() : date.isValid() ? QVariant(date) : QVariant(QString::fromLatin1(text));
        EXPECT_EQ(q.fieldByName(QStringLiteral("QUANDO")).value(), expected) << (text ? text : "null");
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

TEST_P(QueryTest, RepeatedTextsReadAsTheirOwn)
{
    // Row after row of the same text, and texts that only nearly equal the one above.
    const char* const texts[] = {"São Paulo", "São Paulo", "São Paulo ", "São Paul", "são paulo", nullptr,
                                 "São Paulo", "Sao Paulo", "Sao Paulo"};
    QStringList sql;
    for (int i = 0; i < int(std::size(texts)); ++i)
        sql << QStringLiteral("%1 SELECT %2 AS N, %3 AS CIDADE FROM UM_REGISTRO")
                   .arg(i ? QStringLiteral("UNION ALL") : QString())
                   .arg(i)
                   .arg(texts[i] ? QStringLiteral("'%1'").arg(QString::fromUtf8(texts[i])) : QStringLiteral("NULL"));
    q.setSql(sql << QStringLiteral("ORDER BY 1"));
    for (const bool onDemand : {false, true}) {
        q.close();
        q.setFetchOnDemand(onDemand);
        q.open();
        for (const char* text : texts) {
            const QVariant expected = text ? QVariant(QString::fromUtf8(text)) : QVariant();
            EXPECT_EQ(q.fieldByName(QStringLiteral("CIDADE")).value(), expected) << (text ? text : "null");
            q.next();
        }
        EXPECT_TRUE(q.eof());
    }
}

TEST_P(QueryTest, FieldValuesAreTyped)
{
    openPeople();
    Field& saldo = q.fieldByName(QStringLiteral("SALDO"));
    Field& nascimento = q.fieldByName(QStringLiteral("NASCIMENTO"));
    Field& codigo = q.fieldByName(QStringLiteral("CODIGO"));
    EXPECT_EQ(saldo.type(), Field::Type::Float);
    EXPECT_EQ(nascimento.type(), Field::Type::DateTime);

    // Ana: integer stored in a NUMBER column, a date at midnight, ISO-looking text in a text column.
    EXPECT_EQ(saldo.value(), QVariant(qint64(25)));
    EXPECT_EQ(saldo.asFloat(), 25.0);
    EXPECT_EQ(nascimento.value(), QVariant(QDateTime(QDate(1990, 5, 17), QTime(0, 0))));
    EXPECT_EQ(nascimento.displayText(), QStringLiteral("17/05/1990"));
    EXPECT_EQ(codigo.value(), QVariant(QStringLiteral("2020-01-01 00:00:00")));

    q.next(); // Bruno
    EXPECT_EQ(saldo.asFloat(), 12.5);
    EXPECT_EQ(saldo.asInteger(), 13);
    EXPECT_EQ(saldo.asString(), QStringLiteral("12,5")); // regional settings: Brazilian by default
    EXPECT_EQ(nascimento.asDateTime(), QDateTime(QDate(1985, 11, 2), QTime(8, 30, 15)));
    EXPECT_EQ(nascimento.displayText(), QStringLiteral("02/11/1985 08:30:15"));
    EXPECT_EQ(errorOf([&] { codigo.asInteger(); }), QStringLiteral("'B-2' is not a valid integer value"));
    EXPECT_EQ(errorOf([&] { codigo.asDateTime(); }), QStringLiteral("'B-2' is not a valid date and time value"));

    q.next(); // Célia: nulls
    EXPECT_TRUE(saldo.isNull());
    EXPECT_EQ(saldo.asFloat(), 0.0);
    EXPECT_EQ(saldo.asString(), QString());
    EXPECT_FALSE(nascimento.asDateTime().isValid());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Célia"));
}

TEST_P(QueryTest, ExpressionsInIsoFormReadAsDates)
{
    q.setSql({QStringLiteral("SELECT '2026-03-04 05:06:07' AS QUANDO, '2026-03-04' AS SO_DATA, "
                             "'12/03/2026' AS TEXTO FROM UM_REGISTRO")});
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("QUANDO")).value(),
              QVariant(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
    EXPECT_EQ(q.fieldByName(QStringLiteral("SO_DATA")).value(), QVariant(QStringLiteral("2026-03-04")));
    EXPECT_EQ(q.fieldByName(QStringLiteral("TEXTO")).asDateTime(), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
}

TEST_P(QueryTest, OnlyRealDatesInIsoFormReadAsDates)
{
    // The shape alone is not enough: impossible days and times, and near misses, stay text.
    const struct {
        const char* text;
        QDateTime expected; // invalid: read as the text itself
    } cases[] = {
        {"2024-02-29 23:59:59", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"0001-01-01 00:00:00", QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {"2023-02-29 00:00:00", {}},
        {"2024-13-01 00:00:00", {}},
        {"2024-01-01 24:00:00", {}},
        {"2024-01-01 10:60:00", {}},
        {"2024-01-01T10:00:00", {}},
        {"2024-01-01 10:00:0x", {}},
        {"2024-01-01 10:00:00 ", {}},
    };
    for (const auto& c : cases) {
        q.close();
        q.setSql({QStringLiteral("SELECT '%1' AS QUANDO FROM UM_REGISTRO").arg(QLatin1String(c.text))});
        q.open();
        const QVariant value = q.fieldByName(QStringLiteral("QUANDO")).value();
        EXPECT_EQ(value, c.expected.isValid() ? QVariant(c.expected) : QVariant(QString::fromLatin1(c.text)))
            << c.text;
    }
}

TEST_P(QueryTest, PlainNumbers)
{
    const std::vector<std::pair<double, const char*>> cases = {
        {25.0, "25"}, {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {-3.75, "-3.75"}, {1e20, "100000000000000000000"},
        {1.5e-7, "0.00000015"}, {-0.0, "0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Field::plainNumber(value), QString::fromLatin1(text)) << value;
    EXPECT_EQ(Field::plainNumber(12.5, u','), QStringLiteral("12,5"));
}

TEST_P(QueryTest, StatementsReportRowsAffectedAndEngineErrors)
{
    if (!on(datatest::Engine::Sqlite))
        GTEST_SKIP() << "the messages quote SQLite";
    q.setSql({QStringLiteral("UPDATE PESSOA SET SALDO = 0 WHERE ID <= 2")});
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 2);
    // Not an INSERT, UPDATE or DELETE: nothing affected, whatever ran before.
    q.setSql({QStringLiteral("CREATE TABLE OUTRA (A NUMBER)")});
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 0);

    q.setSql({QStringLiteral("SELECT * FROM NAO_EXISTE")});
    EXPECT_EQ(errorOf([&] { q.open(); }), QStringLiteral("ORA-00942: table or view does not exist (no such table: NAO_EXISTE)"));
    EXPECT_FALSE(q.active());
    q.setSql({QStringLiteral("DELETE FROM PESSOA WHERE ID = 1")});
    EXPECT_EQ(errorOf([&] { q.open(); }), QStringLiteral("Error creating cursor handle"));
}

TEST_P(QueryTest, OneTextIsOneStatementAndABlockRunsAllOrNothing)
{
    if (!on(datatest::Engine::Sqlite))
        GTEST_SKIP() << "the messages quote SQLite";
    auto count = [&] {
        Query c;
        c.setDatabaseName(QStringLiteral("data_base"));
        c.setSql({QStringLiteral("SELECT COUNT(*) FROM PESSOA")});
        c.open();
        return c.field(0).asInteger();
    };
    // A second statement after ';' is refused before anything runs.
    q.setSql({QStringLiteral("SELECT 1 AS A FROM DUAL; DELETE FROM PESSOA")});
    EXPECT_TRUE(errorOf([&] { q.execSql(); }).startsWith(QStringLiteral("ORA-00933")));
    EXPECT_EQ(count(), 3);
    q.setSql({QStringLiteral("DELETE FROM PESSOA WHERE ID = 3;  -- one final ';' is fine\n")});
    q.execSql();
    EXPECT_EQ(count(), 2);

    // A block whose second statement fails leaves nothing of its first.
    q.setSql({QStringLiteral("BEGIN DELETE FROM PESSOA WHERE ID = 1; INSERT INTO NAO_EXISTE VALUES (1); END;")});
    EXPECT_EQ(errorOf([&] { q.execSql(); }), QStringLiteral("ORA-00942: table or view does not exist (no such table: NAO_EXISTE)"));
    EXPECT_EQ(count(), 2);
    // Inside an open transaction too: the block goes, the transaction's own work stays.
    host.execute(QStringLiteral("BEGIN"), {});
    host.execute(QStringLiteral("DELETE FROM PESSOA WHERE ID = 2"), {});
    EXPECT_FALSE(errorOf([&] { q.execSql(); }).isEmpty());
    EXPECT_EQ(count(), 1);
    host.execute(QStringLiteral("ROLLBACK"), {});
    EXPECT_EQ(count(), 2);
    q.setSql({QStringLiteral("BEGIN DELETE FROM PESSOA WHERE ID = 1; DELETE FROM PESSOA WHERE ID = 2; END;")});
    q.execSql();
    EXPECT_EQ(count(), 0);
}

TEST_P(QueryTest, ExecSqlIsRefusedOnAnOpenQuery)
{
    openPeople();
    EXPECT_EQ(errorOf([&] { q.execSql(); }), QStringLiteral("Cannot perform this operation on an open dataset"));
    // Changing the text closes the query.
    q.setSql({QStringLiteral("DELETE FROM PESSOA WHERE ID = 3")});
    EXPECT_FALSE(q.active());
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
}

TEST_P(QueryTest, AfterOpenRunsOnEveryOpen)
{
    int opened = 0;
    q.setAfterOpen([&](Query& sender) {
        ++opened;
        EXPECT_EQ(sender.recordCount(), 3);
    });
    openPeople();
    q.close();
    q.open();
    EXPECT_EQ(opened, 2);
}

TEST_P(QueryTest, BookmarksReturnToARecordUntilTheQueryCloses)
{
    openPeople();
    q.next();
    Query::Bookmark mark = q.bookmark();
    q.last();
    q.gotoBookmark(mark);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Bruno"));
    EXPECT_FALSE(q.eof());

    q.close();
    q.open();
    EXPECT_FALSE(q.bookmarkValid(mark));
    EXPECT_EQ(errorOf([&] { q.gotoBookmark(mark); }), QStringLiteral("Record not found"));
    mark = q.bookmark();
    q.freeBookmark(mark);
    EXPECT_TRUE(mark.isNull());
}

TEST_P(QueryTest, CachedUpdatesStayInMemory)
{
    openPeople();
    EXPECT_EQ(errorOf([&] { q.edit(); }), QStringLiteral("Cannot modify a read-only dataset"));
    q.close();
    q.setCachedUpdates(true);
    q.open();
    Field& nome = q.fieldByName(QStringLiteral("NOME"));
    EXPECT_EQ(errorOf([&] { nome.setValue(QStringLiteral("x")); }),
              QStringLiteral("Dataset not in edit or insert mode"));

    q.edit();
    nome.setValue(QStringLiteral("Ana Maria"));
    EXPECT_EQ(nome.asString(), QStringLiteral("Ana Maria"));
    q.cancel();
    EXPECT_EQ(nome.asString(), QStringLiteral("Ana"));

    q.edit();
    nome.setValue(QStringLiteral("Ana Maria"));
    q.fieldByName(QStringLiteral("NASCIMENTO")).setValue(QDate(2000, 1, 2));
    q.next(); // moving posts
    EXPECT_EQ(q.state(), Query::State::Browse);
    q.first();
    EXPECT_EQ(nome.asString(), QStringLiteral("Ana Maria"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NASCIMENTO")).displayText(), QStringLiteral("02/01/2000"));
    EXPECT_TRUE(q.updatesPending());

    // The database never sees the edit.
    data::ResultSet rows;
    host.execute(QStringLiteral("SELECT NOME FROM PESSOA WHERE ID = 1"), {}, &rows);
    EXPECT_EQ(rows.rows.value(0).value(0).toString(), QStringLiteral("Ana"));

    q.cancelUpdates();
    EXPECT_EQ(nome.asString(), QStringLiteral("Ana"));
    EXPECT_FALSE(q.updatesPending());
}

INSTANTIATE_ON_ENGINES(QueryTest);

} // namespace
