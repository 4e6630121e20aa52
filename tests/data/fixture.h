#pragma once

#include "platform/error/database_error.h"
#include "platform/data/dialect/connection_setup.h"

#include <QString>

#include <functional>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace datatest {

inline data::dialect::ConnectionSettings user() { return {QStringLiteral("orvel")}; }

// Writes a small database straight through SQLite, so the fixture does not depend on the layer
// under test: table PESSOA(ID INTEGER, NOME VARCHAR2, SALDO NUMBER, NASCIMENTO DATE,
// CODIGO VARCHAR2) with three rows, and UM_REGISTRO with one row. Against a test server
// ($ERP_TEST_PG) the same tables go into a fresh database of the server, whose location is
// returned instead of `path`.
QString createFixture(const QString& path);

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
