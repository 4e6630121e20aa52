#pragma once

#include "platform/error/database_error.h"
#include "platform/data/dialect/connection_setup.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace datatest {

inline data::dialect::ConnectionSettings user() { return {QStringLiteral("orvel")}; }

// The engines a suite that is about the data layer's behaviour runs on, each through its driver:
// a suite derives from EngineTest and is instantiated over engines() (INSTANTIATE_ON_ENGINES).
// PostgreSQL is there when a test server is ($ERP_TEST_PG, which scripts/pg_cluster.sh run sets);
// the server's run picks every case of it by the instance's name ("*/Postgres").
enum class Engine { Sqlite, Postgres };
std::vector<Engine> engines();
std::string engineName(const ::testing::TestParamInfo<Engine>& info);

class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    // Whether the case runs on `engine` (a case about one engine's own behaviour skips the others).
    bool on(Engine engine) const { return GetParam() == engine; }
};

#define INSTANTIATE_ON_ENGINES(suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::ValuesIn(datatest::engines()), datatest::engineName)

// Writes a small database straight through the engine's own client, so the fixture does not
// depend on the layer under test: table PESSOA(ID INTEGER, NOME VARCHAR2, SALDO NUMBER,
// NASCIMENTO DATE, CODIGO VARCHAR2) with three rows, and UM_REGISTRO with one row. On SQLite the
// file `path`; on PostgreSQL a fresh database of the test server, whose location is returned.
QString createFixture(const QString& path, Engine engine = Engine::Sqlite);

// The data layer's message for what action raised, or "<no error>".
inline QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const data::DatabaseError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Runs plain SQLite statements on a database file (or plain SQL on a server's database),
// outside the layer under test.
void runRaw(const QString& path, const QString& sql);

} // namespace datatest
