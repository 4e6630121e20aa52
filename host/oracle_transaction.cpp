/*
 * Gives an engine's plain BEGIN, COMMIT and ROLLBACK the behaviour of an Oracle session, where a
 * transaction is open at every moment. The constructor begins one, control() recognises and
 * carries out the transaction statements, and commit() begins the next straight after ending the
 * last. The list of savepoint names mirrors the engine's, so a bad name gets Oracle's error
 * without the engine being asked. open_ tells the destructor whether there is still something to
 * roll back.
 */
#include "host/oracle_transaction.h"

#include "platform/data/connection.h"
#include "platform/data/dialect/tokenizer.h"
#include "platform/error/database_error.h"

namespace host {

namespace {

using data::dialect::Token;

// The significant tokens of a statement, a final ';' left out.
QList<Token> words(const QString& statement)
{
    QList<Token> out;
    for (const Token& t : data::dialect::Tokenizer::tokenize(statement))
        if (t.significant())
            out << t;
    if (!out.isEmpty() && out.last().isSymbol(";"))
        out.removeLast();
    return out;
}

[[noreturn]] void notEnded()
{
    throw data::DatabaseError(QStringLiteral("ORA-00933: SQL command not properly ended"));
}

// A savepoint's name as Oracle compares it: unquoted in capitals, quoted as written.
QString savepointName(const Token& token)
{
    if (token.kind == Token::Kind::Word)
        return token.upper();
    // Strips the outer quotes and halves the doubled ones: "a""b" becomes a"b. A size of 2 is an
    // empty quoted name, which is refused.
    if (token.kind == Token::Kind::Quoted && token.text.size() > 2)
        return token.text.mid(1, token.text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    throw data::DatabaseError(QStringLiteral("ORA-00905: missing keyword"));
}

// The name as the engine's SQL writes it, always quoted (PostgreSQL would fold it to lower case).
QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

} // namespace

OracleTransaction::OracleTransaction(data::Connection& connection) : connection_(connection) { begin(); }

OracleTransaction::~OracleTransaction() { rollback(); }

void OracleTransaction::begin()
{
    connection_.execute(QStringLiteral("BEGIN"), {});
    open_ = true;
    savepoints_.clear();
}

void OracleTransaction::end(const char* how)
{
    // Cleared before the statement is sent, so when it fails the destructor does not try to end
    // the transaction again.
    open_ = false;
    savepoints_.clear();
    connection_.execute(QString::fromLatin1(how), {});
}

void OracleTransaction::commit()
{
    end("COMMIT");
    begin();
}

void OracleTransaction::finish() { end("COMMIT"); }

void OracleTransaction::rollback() noexcept
{
    if (!open_)
        return;
    try {
        end("ROLLBACK");
    } catch (const data::DatabaseError&) {
        // The engine ended the transaction itself (a failure that undid all of it).
    }
}

bool OracleTransaction::isDefinition(const QString& statement)
{
    // Going by tokens rather than raw text, the first significant word decides, whatever blanks
    // stand before it.
    const QList<Token> w = words(statement);
    if (w.isEmpty())
        return false;
    for (const char* verb : {"CREATE", "DROP", "ALTER", "TRUNCATE", "RENAME", "GRANT", "REVOKE", "COMMENT"})
        if (w.first().isWord(verb))
            return true;
    return false;
}

bool OracleTransaction::control(const QString& statement)
{
    QList<Token> w = words(statement);
    if (w.isEmpty())
        return false;
    const Token verb = w.takeFirst();
    // False tells the caller that the statement is not a transaction one and was not carried out
    // here.
    if (!verb.isWord("COMMIT") && !verb.isWord("ROLLBACK") && !verb.isWord("SAVEPOINT"))
        return false;
    if (!verb.isWord("SAVEPOINT") && !w.isEmpty() && w.first().isWord("WORK"))
        w.removeFirst();
    // WORK is already gone, so a ROLLBACK with nothing left is a full one, while a COMMIT with
    // anything left is malformed.
    if (verb.isWord("COMMIT") || (verb.isWord("ROLLBACK") && w.isEmpty())) {
        if (!w.isEmpty())
            notEnded();
        if (verb.isWord("COMMIT")) {
            commit();
        } else {
            end("ROLLBACK");
            begin();
        }
        return true;
    }
    if (verb.isWord("ROLLBACK")) {  // ROLLBACK [WORK] TO [SAVEPOINT] name
        if (!w.first().isWord("TO"))
            notEnded();
        w.removeFirst();
        // SAVEPOINT is dropped only when a name follows it. In "ROLLBACK TO SAVEPOINT" it is the
        // last word left, so it is taken as the name itself.
        if (!w.isEmpty() && w.first().isWord("SAVEPOINT") && w.size() > 1)
            w.removeFirst();
    }
    // Just the name may remain. Nothing left gives ORA-00905, more than one token ORA-00933.
    if (w.size() != 1)
        w.isEmpty() ? throw data::DatabaseError(QStringLiteral("ORA-00905: missing keyword")) : notEnded();
    const QString name = savepointName(w.first());
    if (verb.isWord("SAVEPOINT")) {
        // The engine goes first: if it refuses, the list still matches what it holds.
        connection_.execute(QStringLiteral("SAVEPOINT ") + quoted(name), {});
        savepoints_.removeAll(name);  // set again, it moves to here
        savepoints_ << name;
        return true;
    }
    const qsizetype at = savepoints_.lastIndexOf(name);
    if (at < 0)
        throw data::DatabaseError(
            QStringLiteral("ORA-01086: savepoint '%1' never established in this session or is invalid").arg(name));
    connection_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + quoted(name), {});
    // Keeps the named savepoint and drops the later ones. With A, B, C set, ROLLBACK TO B finds at
    // = 1 and leaves the first two, A and B.
    savepoints_.resize(at + 1);
    return true;
}

} // namespace host
