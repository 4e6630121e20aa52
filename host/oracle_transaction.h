#pragma once

#include <QString>
#include <QStringList>

namespace data {
class Connection;
}

namespace host {

// The transaction of one erp-host sql run, kept as Oracle keeps a session's: the run opens it;
// COMMIT and ROLLBACK end it and open the next; SAVEPOINT marks a point that ROLLBACK TO undoes
// back to (the savepoints after it go, the one named stays); a definition (CREATE, DROP, ALTER,
// TRUNCATE) commits what came before it and itself. What is still open when the object goes
// without commit() being called is rolled back.
class OracleTransaction {
public:
    explicit OracleTransaction(data::Connection& connection);
    ~OracleTransaction();
    OracleTransaction(const OracleTransaction&) = delete;
    OracleTransaction& operator=(const OracleTransaction&) = delete;

    // True when the statement is COMMIT, ROLLBACK, SAVEPOINT or ROLLBACK TO, which it then carries
    // out. Raises data::DatabaseError with Oracle's error for a malformed one or a savepoint that
    // was never set (ORA-01086).
    bool control(const QString& statement);
    // Whether the statement defines something, which Oracle commits before and after.
    static bool isDefinition(const QString& statement);

    // Commits what is open and opens the next transaction, as COMMIT does.
    void commit();
    // Commits what is open at the end of the run; nothing is open afterwards.
    void finish();

private:
    void begin();
    void end(const char* how);
    void rollback() noexcept;

    data::Connection& connection_;
    QStringList savepoints_;  // in the order they were set
    bool open_ = false;
};

} // namespace host
