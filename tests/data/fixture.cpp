#include "tests/data/fixture.h"

#include "tests/support/test_server.h"

#include <sqlite3.h>

#include <stdexcept>

namespace datatest {

void runRaw(const QString& path, const QString& sql)
{
    if (path.startsWith(QLatin1String("postgresql://")))
        return testsupport::TestServer::run(path, sql);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the fixture database");
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture: " + message);
}

std::vector<Engine> engines()
{
    if (testsupport::TestServer::active())
        return {Engine::Sqlite, Engine::Postgres};
    return {Engine::Sqlite};
}

std::string engineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Postgres ? "Postgres" : "Sqlite";
}

QString createFixture(const QString& path, Engine engine)
{
    if (engine == Engine::Postgres) {
        // The same rows in the server's types for the Oracle ones (DATE is timestamp(0)).
        const QString location = testsupport::TestServer::freshDatabase();
        runRaw(location, QStringLiteral(R"(
            CREATE TABLE PESSOA (ID BIGINT PRIMARY KEY, NOME VARCHAR(40), SALDO NUMERIC,
                                 NASCIMENTO TIMESTAMP(0), CODIGO VARCHAR(20));
            INSERT INTO PESSOA VALUES (1, 'Ana', 25, '1990-05-17 00:00:00', '2020-01-01 00:00:00');
            INSERT INTO PESSOA VALUES (2, 'Bruno', 12.5, '1985-11-02 08:30:15', 'B-2');
            INSERT INTO PESSOA VALUES (3, 'Célia', NULL, NULL, NULL);
            CREATE TABLE UM_REGISTRO (X BIGINT);
            INSERT INTO UM_REGISTRO VALUES (1);
        )"));
        return location;
    }
    runRaw(path, QStringLiteral(R"(
        CREATE TABLE PESSOA (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), SALDO NUMBER,
                             NASCIMENTO DATE, CODIGO VARCHAR2(20));
        INSERT INTO PESSOA VALUES (1, 'Ana', 25, '1990-05-17 00:00:00', '2020-01-01 00:00:00');
        INSERT INTO PESSOA VALUES (2, 'Bruno', 12.5, '1985-11-02 08:30:15', 'B-2');
        INSERT INTO PESSOA VALUES (3, 'Célia', NULL, NULL, NULL);
        CREATE TABLE UM_REGISTRO (X INTEGER);
        INSERT INTO UM_REGISTRO VALUES (1);
    )"));
    return path;
}

} // namespace datatest
