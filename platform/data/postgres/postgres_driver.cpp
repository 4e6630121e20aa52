#include "platform/data/postgres/postgres_driver.h"

#include "platform/data/database_location.h"
#include "platform/data/dialect/postgres_session.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/temporary_table_definition.h"
#include "platform/data/postgres/postgres_cursor.h"
#include "platform/data/postgres/postgres_statement_cache.h"
#include "platform/data/postgres/postgres_values.h"
#include "platform/crypto/password_hash.h"
#include "platform/error/database_error.h"

#include <libpq-fe.h>

#include <QDebug>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <utility>

namespace data {

namespace {

bool startsWithWord(const QString& sql, QLatin1String word)
{
    return sql.startsWith(word, Qt::CaseInsensitive)
        && (sql.size() == word.size() || sql.at(word.size()).isSpace());
}

// The rows a command changed, from its tag ("UPDATE 3", "INSERT 0 1"); 0 for a query.
std::int64_t changedRows(const pg_result* result)
{
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        return 0;
    const QByteArray tag = PQcmdStatus(const_cast<pg_result*>(result));
    if (!tag.startsWith("INSERT") && !tag.startsWith("UPDATE") && !tag.startsWith("DELETE") && !tag.startsWith("MERGE"))
        return 0;
    return QByteArray(PQcmdTuples(const_cast<pg_result*>(result))).toLongLong();
}

} // namespace

DriverFactory::Engine PostgresDriver::engine()
{
    return {QStringLiteral("PostgreSQL"), {QStringLiteral("postgresql://"), QStringLiteral("postgres://")}, false,
            [](DriverFactory::Request& request) {
                return std::unique_ptr<Driver>(std::make_unique<PostgresDriver>(request.location, request.settings));
            }};
}

void PostgresDriver::ResultDeleter::operator()(pg_result* result) const { PQclear(result); }

PostgresDriver::PostgresDriver(const QString& location, const dialect::ConnectionSettings& settings)
    : location_(location), catalog_(dialect::SchemaCatalog::create(dialect::Target::Postgres))
{
    try {
        connect();
        requireOrafce();
        prepareSession(settings);
        readCatalog();
        installRoutines();
    } catch (...) {
        PQfinish(connection_);
        connection_ = nullptr;
        throw;
    }
}

PostgresDriver::~PostgresDriver()
{
    for (PostgresCursor* cursor : std::exchange(cursors_, {}))
        cursor->finish();
    PQfinish(connection_);
}

void PostgresDriver::connect()
{
    // libpq reads the URL, the PG* variables and the password file itself; the password never
    // passes through here.
    connection_ = PQconnectdb(location_.toUtf8().constData());
    if (!connection_)
        throw DatabaseError(QStringLiteral("Cannot allocate a PostgreSQL connection"), error::Kind::Io);
    if (PQstatus(connection_) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("Cannot connect to %1: %2")
                                .arg(DatabaseLocation::masked(location_),
                                     DatabaseLocation::maskedMessage(
                                         QString::fromUtf8(PQerrorMessage(connection_)).trimmed(), location_)),
                            error::Kind::Io);
    if (PQsetClientEncoding(connection_, "UTF8") != 0)
        throw PostgresValues::error(nullptr, connection_, location_);
}

void PostgresDriver::requireOrafce()
{
    ResultSet found;
    execute(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_extension WHERE extname = 'orafce'"), {}, &found);
    if (found.rows.value(0).value(0).toLongLong() > 0)
        return;
    try {
        run(QStringLiteral("CREATE EXTENSION orafce"));
    } catch (const DatabaseError& e) {
        throw DatabaseError(QStringLiteral("%1: the database has no orafce extension and it cannot be created (%2)")
                                .arg(DatabaseLocation::masked(location_), e.message()),
                            error::Kind::NotFound, e.nativeCode());
    }
}

void PostgresDriver::prepareSession(const dialect::ConnectionSettings& settings)
{
    for (const QString& statement : dialect::PostgresSession::setupStatements())
        run(statement);
    run(dialect::PostgresSession::userStatement(), {settings.userName.isEmpty() ? QStringLiteral(" ") : settings.userName});
    ResultSet kept;
    execute(dialect::PostgresSession::hasTemporaryTablesQuery(), {}, &kept);
    if (kept.rows.value(0).value(0).toLongLong() == 0)
        return;
    ResultSet temporary;
    execute(dialect::PostgresSession::temporaryTablesQuery(), {}, &temporary);
    // Each row is one checked CREATE of a temporary table; a bad one is reported and skipped.
    for (const QVariantList& row : std::as_const(temporary.rows)) {
        const QString ddl = row.value(1).toString();
        bool created = dialect::TemporaryTableDefinition::isValid(ddl);
        try {
            if (created)
                run(ddl);
        } catch (const DatabaseError&) {
            created = false;
        }
        if (!created)
            qWarning().noquote() << dialect::TemporaryTableDefinition::skippedMessage(row.value(0).toString());
    }
}

void PostgresDriver::reloadCatalog()
{
    readCatalog();
    installRoutines();
}

void PostgresDriver::readCatalog()
{
    ResultSet columns;
    ResultSet routines;
    execute(dialect::PostgresSession::columnsQuery(), {}, &columns);
    bool hasRoutines = false;
    for (const QVariantList& row : std::as_const(columns.rows))
        hasRoutines = hasRoutines || row.value(0).toString() == QLatin1String("SYS_ROUTINE");
    if (hasRoutines)
        execute(dialect::PostgresSession::routinesQuery(), {}, &routines);
    dialect::PostgresSession::fill(*catalog_, columns.rows, routines.rows);
    routines_ = routines.rows;
}

void PostgresDriver::installRoutines()
{
    for (const QVariantList& routine : std::as_const(routines_))
        run(dialect::PostgresSession::routineFunction(routine, catalog_));
}

PostgresDriver::Result PostgresDriver::run(const QString& sql, const QVariantList& values)
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("Connection is closed"), error::Kind::InvalidState);
    settle();
    PostgresValues::Parameters parameters(values);
    // Outside a transaction a failed statement leaves nothing to undo before it is tried again.
    Result result = runTyped(sql, parameters, [this] { return PQtransactionStatus(connection_) == PQTRANS_IDLE; });
    if (!succeeded(result))
        throw PostgresValues::error(result.get(), connection_, location_);
    return result;
}

bool PostgresDriver::succeeded(const Result& result)
{
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

// Runs the statement, and again when the server failed only on how it typed a value: `recover`
// undoes the failed attempt (false when it cannot, and the failure stands).
// 42P18: a value whose type the statement does not decide; 42P08: one value in two places that
// want different types (":d AS D ... WHERE DIA = :d"); 42804 also covers a polymorphic function
// given a value of no type yet: stored dates go as dates, the rest as text. 22P02: a text value
// the server took for a number it cannot read ('12,5' where an integer or numeric stands) goes as
// the number the session's decimal character makes of it, as on SQLite.
PostgresDriver::Result PostgresDriver::runTyped(const QString& sql, PostgresValues::Parameters& parameters,
                                                const std::function<bool()>& recover)
{
    const QByteArray text = sql.toUtf8();
    const bool reusable = parameters.count() > 0 && isReusable(sql);
    const auto exec = [&] {
        if (reusable)
            return runPrepared(text, parameters);
        return Result(PQexecParams(connection_, text.constData(), parameters.count(), parameters.types.data(),
                                   parameters.values.data(), parameters.lengths.data(), parameters.formats.data(), 0));
    };
    Result result = exec();
    bool typedAsText = false;
    for (int retries = 0; !succeeded(result) && result && retries <= parameters.count(); ++retries) {
        const QByteArray state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        const bool untyped = !typedAsText && (state == "42P18" || state == "42P08" || state == "42804");
        const int number = state == "22P02" ? parameters.textValued(inputRefused(result.get())) : -1;
        if ((!untyped && number < 0) || !recover())
            break;
        if (untyped) {
            parameters.typeUnknownAsText();
            typedAsText = true;
        } else if (!readAsNumber(parameters, number)) {
            break;
        }
        result = exec();
    }
    return result;
}

// The value quoted in the server's "invalid input syntax for type integer: "12,5"".
QByteArray PostgresDriver::inputRefused(const pg_result* result)
{
    const QByteArray message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const qsizetype open = message.indexOf(": \"");
    if (open < 0 || !message.endsWith('"'))
        return {};
    return message.mid(open + 3, message.size() - open - 4);
}

// The text value `index` as the number the session reads in it (pg_temp.ora_to_number, which
// knows the session's decimal character); false when it holds none.
bool PostgresDriver::readAsNumber(PostgresValues::Parameters& parameters, int index)
{
    const QByteArray value = parameters.storage[size_t(index)];
    const char* values[] = {value.constData()};
    const int lengths[] = {int(value.size())};
    const int formats[] = {0};
    const Result read(PQexecParams(connection_, "SELECT pg_temp.ora_to_number($1)::text", 1, nullptr, values, lengths,
                                   formats, 0));
    if (!succeeded(read) || PQntuples(read.get()) != 1 || PQgetisnull(read.get(), 0, 0))
        return false;
    parameters.setNumber(index, QByteArray(PQgetvalue(read.get(), 0, 0)));
    return true;
}

// A query or a change with values is kept prepared on the server session, so that running it
// again with other values (the freight bills' statements, once per bill) skips parsing and
// planning. Anything else (DDL, settings, cursors, transaction control) runs as it comes.
bool PostgresDriver::isReusable(const QString& sql)
{
    const QString trimmed = sql.trimmed();
    for (const char* word : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"})
        if (startsWithWord(trimmed, QLatin1String(word)))
            return true;
    return false;
}

// Prepares the text on first use and executes the prepared statement. A failed preparation is
// returned as the statement's result, for the caller to report. A statement whose result columns
// changed since it was prepared (a table altered meanwhile) is prepared again, once, when no
// transaction is open to be spoiled by the failed attempt.
PostgresDriver::Result PostgresDriver::runPrepared(const QByteArray& text, const PostgresValues::Parameters& parameters)
{
    const QByteArray key = PostgresStatementCache::key(text, parameters.types);
    for (int attempt = 0;; ++attempt) {
        QByteArray name = statements_.find(key);
        if (name.isEmpty()) {
            std::optional<QByteArray> evicted;
            name = statements_.add(key, evicted);
            if (evicted)
                deallocate(*evicted);
            Result prepared(PQprepare(connection_, name.constData(), text.constData(), parameters.count(),
                                      parameters.types.data()));
            if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
                statements_.remove(key);
                return prepared;
            }
        }
        Result result(PQexecPrepared(connection_, name.constData(), parameters.count(), parameters.values.data(),
                                     parameters.lengths.data(), parameters.formats.data(), 0));
        if (result && PQresultStatus(result.get()) == PGRES_FATAL_ERROR
            && QByteArray(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE)) == "0A000") {
            statements_.remove(key);
            deallocate(name);
            if (attempt == 0 && PQtransactionStatus(connection_) == PQTRANS_IDLE)
                continue;
        }
        return result;
    }
}

// Runs a statement that takes no values and appends its rows as they arrive, one at a time, so
// that they are read while the server still sends the rest; with `header`, its columns go there
// and set the width of `rows` (empty then). Returns the rows read; raises DatabaseError when the
// statement fails (the rows read before stay appended).
int PostgresDriver::fetchRows(const QByteArray& statement, RowBuffer& rows, ResultSet* header)
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("Connection is closed"), error::Kind::InvalidState);
    settle();
    if (!PQsendQuery(connection_, statement.constData()))
        throw PostgresValues::error(nullptr, connection_, location_);
    PQsetSingleRowMode(connection_);
    int read = 0;
    Result failure;
    for (Result part(PQgetResult(connection_)); part; part.reset(PQgetResult(connection_))) {
        const ExecStatusType status = PQresultStatus(part.get());
        if (header && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)) {
            PostgresValues::describe(part.get(), *header);
            rows.setColumns(PQnfields(part.get()));
            header = nullptr;
        }
        if (status == PGRES_SINGLE_TUPLE) {
            PostgresValues::appendRows(part.get(), 0, 1, rows);
            ++read;
        } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !failure) {
            failure = std::move(part);
        }
    }
    if (failure)
        throw PostgresValues::error(failure.get(), connection_, location_);
    return read;
}

void PostgresDriver::forget(PostgresCursor* cursor)
{
    cursors_.removeOne(cursor);
    if (settling_ == cursor)
        settling_ = nullptr;
}

// Best effort: in a failed transaction the server refuses even this, and the statement then stays
// on the session until it ends, which is harmless.
void PostgresDriver::deallocate(const QByteArray& name)
{
    const Result result(PQexec(connection_, ("DEALLOCATE " + name).constData()));
    Q_UNUSED(result);
}

// SQLite opens a transaction for a savepoint taken outside one and commits it on release;
// PostgreSQL refuses a savepoint outside a transaction. Returns true when the text was handled.
bool PostgresDriver::emulatedSavepoint(const QString& sql)
{
    settle();
    const QString name = sql.section(u' ', -1).trimmed();
    if (startsWithWord(sql, QLatin1String("SAVEPOINT"))) {
        if (PQtransactionStatus(connection_) != PQTRANS_IDLE)
            return false;
        run(QStringLiteral("BEGIN"));
        run(sql);
        openingSavepoint_ = name;
        return true;
    }
    if (startsWithWord(sql, QLatin1String("RELEASE")) && !openingSavepoint_.isEmpty()
        && name.compare(openingSavepoint_, Qt::CaseInsensitive) == 0) {
        openingSavepoint_.clear();
        run(QStringLiteral("COMMIT"));
        return true;
    }
    if (startsWithWord(sql, QLatin1String("COMMIT")) || startsWithWord(sql, QLatin1String("ROLLBACK"))
        || startsWithWord(sql, QLatin1String("END"))) {
        if (!sql.contains(QLatin1String(" TO "), Qt::CaseInsensitive))
            openingSavepoint_.clear();
    }
    return false;
}

std::int64_t PostgresDriver::execute(const QString& sql, const QVariantList& values, ResultSet* rows)
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("Connection is closed"), error::Kind::InvalidState);
    const QString trimmed = sql.trimmed();
    if (values.isEmpty() && (emulatedSavepoint(trimmed) || checkedRole(trimmed)))
        return 0;
    const Result result = runStatement(sql, values);
    if (rows && PQresultStatus(result.get()) == PGRES_TUPLES_OK) {
        PostgresValues::describe(result.get(), *rows);
        PostgresValues::appendRows(result.get(), rows->rows);
    }
    return changedRows(result.get());
}

// The rows go from the server's result straight into the buffer.
std::int64_t PostgresDriver::executeInto(const QString& sql, const QVariantList& values, ResultSet& header,
                                         RowBuffer& rows)
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("Connection is closed"), error::Kind::InvalidState);
    const QString trimmed = sql.trimmed();
    if (values.isEmpty() && (emulatedSavepoint(trimmed) || checkedRole(trimmed))) {
        rows.setColumns(0);
        return 0;
    }
    const Result result = runStatement(sql, values);
    const qsizetype known = header.columns.size();
    if (PQresultStatus(result.get()) == PGRES_TUPLES_OK)
        PostgresValues::describe(result.get(), header);
    rows.setColumns(int(header.columns.size() - known));
    if (PQresultStatus(result.get()) == PGRES_TUPLES_OK)
        PostgresValues::appendRows(result.get(), 0, PQntuples(result.get()), rows);
    return changedRows(result.get());
}

// Inside a transaction each statement undoes only itself when it fails.
PostgresDriver::Result PostgresDriver::runStatement(const QString& sql, const QVariantList& values)
{
    return inTransaction() && !isTransactionControl(sql.trimmed()) ? runAtomically(sql, values) : run(sql, values);
}

// SET ROLE name [IDENTIFIED BY password] reaches the driver as ORA_SET_ROLE('NAME', hash), the
// password's SHA-256 and never the password. The check value SYS_ROLE stores is verified here, as
// the SQLite connection's function does: a role stored without one takes no password. The role
// enabled is the session's setting erp.role. Returns false for any other statement.
bool PostgresDriver::checkedRole(const QString& sql)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^SELECT\s+ORA_SET_ROLE\s*\(\s*'((?:[^']|'')*)'\s*,\s*(NULL|'([0-9a-fA-F]{64})')\s*\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(sql);
    if (!m.hasMatch()) {
        // Never sent on: the text carries the password's hash, which the server would log.
        if (sql.contains(QLatin1String("ORA_SET_ROLE"), Qt::CaseInsensitive))
            throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role"));
        return false;
    }
    const QString role = m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    const QByteArray given = m.captured(3).toLower().toLatin1();
    const QString refused = QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role);
    ResultSet stored;
    try {
        execute(QStringLiteral("SELECT PASSWORD_HASH FROM SYS_ROLE WHERE NAME = $1"), {role}, &stored);
    } catch (const DatabaseError&) {
        throw DatabaseError(refused);
    }
    if (stored.rows.isEmpty()) throw DatabaseError(refused);
    const QString check = stored.rows.first().value(0).toString();
    const bool granted = check.isEmpty()
        || (crypto::PasswordHash::isDerived(check) ? crypto::PasswordHash::verify(given, check)
                                                   : check.toLower().toLatin1() == given);
    if (!granted) throw DatabaseError(refused);
    execute(QStringLiteral("SELECT set_config('erp.role', $1, false)"), {role}, nullptr);
    return true;
}

bool PostgresDriver::hasUntypedValue(const QVariantList& values)
{
    const PostgresValues::Parameters parameters(values);
    for (const unsigned int type : parameters.types)
        if (type == 0)
            return true;
    return false;
}

bool PostgresDriver::inTransaction()
{
    settle();
    return PQtransactionStatus(connection_) == PQTRANS_INTRANS;
}

bool PostgresDriver::isTransactionControl(const QString& sql)
{
    for (const char* word : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "END", "START"})
        if (startsWithWord(sql, QLatin1String(word)))
            return true;
    return false;
}

// Inside a transaction a failed statement undoes only itself, as in Oracle and SQLite;
// PostgreSQL would refuse everything after it until the transaction ends.
PostgresDriver::Result PostgresDriver::runAtomically(const QString& sql, const QVariantList& values)
{
    run(QStringLiteral("SAVEPOINT ora_each_statement"));
    PostgresValues::Parameters parameters(values);
    // A failed attempt is undone back to the savepoint before the statement is tried again.
    Result result = runTyped(sql, parameters, [this] {
        return succeeded(Result(PQexec(connection_, "ROLLBACK TO ora_each_statement")));
    });
    if (!succeeded(result)) {
        const DatabaseError failed = PostgresValues::error(result.get(), connection_, location_);
        try {
            run(QStringLiteral("ROLLBACK TO ora_each_statement"));
            run(QStringLiteral("RELEASE ora_each_statement"));
        } catch (const DatabaseError&) {
            // the statement's own error is the one to report
        }
        throw failed;
    }
    run(QStringLiteral("RELEASE ora_each_statement"));
    return result;
}

std::unique_ptr<DriverCursor> PostgresDriver::openCursor(const QString& sql, const QVariantList& values,
                                                            ResultSet& header)
{
    if (values.isEmpty() && checkedRole(sql.trimmed()))
        return openCursor(QStringLiteral("SELECT NULL AS ORA_SET_ROLE"), {}, header);
    const QString name = QStringLiteral("ora_cursor_%1").arg(++cursorCounter_);
    const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR %2").arg(name, sql);
    if (!inTransaction()) {
        RowBuffer ahead;
        if (declareInOneTrip(declare, name, values, header, ahead)) {
            auto cursor = std::make_unique<PostgresCursor>(*this, name);
            cursors_ << cursor.get();
            settling_ = cursor.get();
            cursor->keepAhead(std::move(ahead));
            return cursor;
        }
    }
    try {
        if (inTransaction())
            runAtomically(declare, values);
        else
            run(declare, values);
    } catch (const DatabaseError&) {
        // A value the cursor's plan cannot type (":v IS NULL"): the statement read whole instead,
        // which also reports the statement's own error if it has one.
        if (!hasUntypedValue(values))
            throw;
        Result result = inTransaction() ? runAtomically(sql, values) : run(sql, values);
        PostgresValues::describe(result.get(), header);
        auto cursor = std::make_unique<PostgresCursor>(*this, std::move(result));
        cursors_ << cursor.get();
        return cursor;
    }
    auto cursor = std::make_unique<PostgresCursor>(*this, name);
    cursors_ << cursor.get();
    cursor->readAhead(header);
    return cursor;
}

// Outside a transaction the cursor is declared and its first rows read in one round trip,
// without waiting for the commit that ends the statement's transaction: there the server keeps
// the rest of the rows for the cursor, while the caller reads the first. The next exchange waits
// for that commit first (settle). False, with nothing left on the server, when the server refused
// the statement (the caller then declares it again the usual way, which retries or reports).
bool PostgresDriver::declareInOneTrip(const QString& declare, const QString& name, const QVariantList& values,
                                      ResultSet& header, RowBuffer& ahead)
{
    settle();
    const PostgresValues::Parameters parameters(values);
    const QByteArray fetch =
        QStringLiteral("FETCH FORWARD %1 FROM %2").arg(PostgresCursor::kRowsAhead).arg(name).toUtf8();
    if (!PQenterPipelineMode(connection_))
        return false;
    const bool sent = PQsendQueryParams(connection_, declare.toUtf8().constData(), parameters.count(),
                                        parameters.types.data(), parameters.values.data(), parameters.lengths.data(),
                                        parameters.formats.data(), 0)
        && PQsendQueryParams(connection_, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
        && PQpipelineSync(connection_);
    settlePending_ = true;
    const auto next = [this] {
        Result result(PQgetResult(connection_));
        Result(PQgetResult(connection_)); // the end of that statement's results
        return result;
    };
    const Result declared = sent ? next() : Result();
    const Result fetched = sent ? next() : Result();
    if (!declared || PQresultStatus(declared.get()) != PGRES_COMMAND_OK || !fetched
        || PQresultStatus(fetched.get()) != PGRES_TUPLES_OK) {
        settle();
        return false;
    }
    PostgresValues::describe(fetched.get(), header);
    ahead.setColumns(PQnfields(fetched.get()));
    PostgresValues::appendRows(fetched.get(), 0, PQntuples(fetched.get()), ahead);
    return true;
}

// Waits for the commit a cursor declared in one round trip left running. A commit that failed
// (a row the server could not make) dropped the cursor: the cursor raises that error when it
// next needs the server.
void PostgresDriver::settle()
{
    if (!std::exchange(settlePending_, false))
        return;
    PostgresCursor* cursor = std::exchange(settling_, nullptr);
    Result failure;
    for (int empty = 0; empty < 3;) {
        Result result(PQgetResult(connection_));
        if (!result) {
            ++empty;
            continue;
        }
        empty = 0;
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_PIPELINE_SYNC)
            break;
        if (status == PGRES_FATAL_ERROR && !failure)
            failure = std::move(result);
        if (PQstatus(connection_) != CONNECTION_OK)
            break;
    }
    PQexitPipelineMode(connection_);
    if (failure && cursor)
        cursor->dropped(PostgresValues::error(failure.get(), connection_, location_));
}

} // namespace data

namespace data {

// The server parses and plans the statement once, unnamed, so that a statement it refuses fails
// here; its runs prepare it under a name of their own with the values' types.
void PostgresDriver::prepare(const QString& sql)
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("Connection is closed"), error::Kind::InvalidState);
    settle();
    const Result prepared(PQprepare(connection_, "", sql.toUtf8().constData(), 0, nullptr));
    if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        throw PostgresValues::error(prepared.get(), connection_, location_);
}

Driver::Description PostgresDriver::description()
{
    ResultSet version;
    execute(QStringLiteral("SELECT version()"), {}, &version);
    return {QStringLiteral("PostgreSQL"), version.rows.value(0).value(0).toString(), true};
}

// Every statement reads a consistent snapshot without locks; a transaction would only add round
// trips.
bool PostgresDriver::beginRead() { return false; }

void PostgresDriver::endRead() {}

} // namespace data
