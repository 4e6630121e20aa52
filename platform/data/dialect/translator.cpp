#include "platform/data/dialect/translator.h"

#include "platform/data/database_error.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/statement_rewriter.h"
#include "platform/data/dialect/tokenizer.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <mutex>

namespace data::dialect {
namespace {

struct Cache {
    std::mutex mutex;
    quint64 generation = 0;
    QHash<QString, QList<Statement>> entries;
};

Cache& cache()
{
    static Cache c;
    return c;
}

std::vector<Tokens> splitAtSemicolons(const Tokens& tokens)
{
    std::vector<Tokens> pieces(1);
    for (const Token& t : tokens) {
        if (t.isSymbol(";")) pieces.emplace_back();
        else pieces.back().push_back(t);
    }
    return pieces;
}

// Index of the n-th significant token, or -1.
int significant(const Tokens& tokens, int n)
{
    for (int i = 0; i < int(tokens.size()); ++i)
        if (tokens[i].significant() && n-- == 0) return i;
    return -1;
}

QString firstWord(const Tokens& tokens)
{
    const int i = significant(tokens, 0);
    return i >= 0 && tokens[i].kind == Token::Kind::Word ? tokens[i].upper() : QString();
}

bool isSetRole(const Tokens& tokens)
{
    const int role = significant(tokens, 1);
    return firstWord(tokens) == "SET" && role >= 0 && tokens[role].isWord("ROLE");
}

QString unquote(const Token& t)
{
    if (t.kind == Token::Kind::Quoted || t.kind == Token::Kind::String) {
        const QChar q = t.text.front();
        return t.text.mid(1, t.text.size() - 2).replace(QString(2, q), QString(q));
    }
    return t.text;
}

// SET ROLE name [IDENTIFIED BY password]: the password never reaches the SQL text, only its
// SHA-256 hash, which the role check compares with SYS_ROLE.
Statement setRole(const Tokens& tokens)
{
    Tokens words;
    for (const Token& t : tokens)
        if (t.significant()) words.push_back(t);
    if (words.size() < 3) throw DatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
    const QString role = words[2].kind == Token::Kind::Quoted ? unquote(words[2]) : words[2].upper();
    QString hash = QStringLiteral("NULL");
    if (words.size() >= 6 && words[3].isWord("IDENTIFIED") && words[4].isWord("BY")) {
        const QByteArray digest = QCryptographicHash::hash(unquote(words[5]).toUtf8(), QCryptographicHash::Sha256);
        hash = u'\'' + QString::fromLatin1(digest.toHex()) + u'\'';
    } else if (words.size() != 3) {
        throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    }
    const QString quotedRole = u'\'' + QString(role).replace(u'\'', QStringLiteral("''")) + u'\'';
    return {QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)").arg(quotedRole, hash), {}};
}

bool isSqlStatement(const QString& word)
{
    static const QSet<QString> verbs = {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "WITH", "CREATE",
                                        "DROP", "ALTER", "TRUNCATE", "COMMIT", "ROLLBACK", "SAVEPOINT", "SET"};
    return verbs.contains(word);
}

[[noreturn]] void unsupportedBlock(const QString& what)
{
    throw DatabaseError(QStringLiteral("PLS-00103: PL/SQL construct not supported in an anonymous block: %1").arg(what));
}

// BEGIN ...; ...; END; — nested BEGIN/END only group statements, so they flatten; routine calls
// run the routine's stored body, DML runs as written.
QList<Statement> translateBlock(const Tokens& tokens)
{
    QList<Statement> out;
    int depth = 0;
    for (Tokens piece : splitAtSemicolons(tokens)) {
        while (firstWord(piece) == "BEGIN") {
            piece.erase(piece.begin(), piece.begin() + significant(piece, 0) + 1);
            ++depth;
        }
        const QString word = firstWord(piece);
        if (significant(piece, 0) < 0 || word == "NULL") continue;
        if (word == "END") {
            --depth;
            continue;
        }
        if (depth <= 0) unsupportedBlock(QStringLiteral("statement after END"));
        static const QSet<QString> control = {"DECLARE", "EXCEPTION", "IF", "LOOP", "WHILE", "FOR", "RETURN",
                                              "RAISE", "GOTO", "EXIT", "CASE", "ELSE", "ELSIF"};
        if (control.contains(word)) unsupportedBlock(word);
        for (const Token& t : piece)
            if (t.isSymbol(":=")) unsupportedBlock(QStringLiteral(":="));
        if (isSetRole(piece)) out << setRole(piece);
        else if (isSqlStatement(word)) out << StatementRewriter::rewrite(piece);
        else out << StatementRewriter::rewriteCall(piece);
    }
    if (depth != 0) unsupportedBlock(QStringLiteral("BEGIN without END"));
    return out;
}

QList<Statement> translateUncached(const Tokens& tokens)
{
    const QString word = firstWord(tokens);
    if (word == "DECLARE") unsupportedBlock(word);
    if (word == "BEGIN") return translateBlock(tokens);
    QList<Statement> out;
    for (const Tokens& piece : splitAtSemicolons(tokens)) {
        if (significant(piece, 0) < 0) continue;
        if (isSetRole(piece)) out << setRole(piece);
        else out << StatementRewriter::rewrite(piece);
    }
    return out;
}

bool mentionsPassword(const Tokens& tokens)
{
    for (const Token& t : tokens)
        if (t.isWord("IDENTIFIED")) return true;
    return false;
}

} // namespace

QList<Statement> translate(const QString& oracleSql)
{
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        const quint64 generation = SchemaCatalog::instance().generation();
        if (generation != c.generation) {
            c.entries.clear();
            c.generation = generation;
        }
        auto it = c.entries.constFind(oracleSql);
        if (it != c.entries.constEnd()) return *it;
    }
    const Tokens tokens = Tokenizer::tokenize(oracleSql);
    const quint64 before = SchemaCatalog::instance().generation();
    QList<Statement> out = translateUncached(tokens);
    if (out.isEmpty()) throw DatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
    // A text holding a password is never kept; DDL changed the catalog and is not worth keeping.
    if (mentionsPassword(tokens) || SchemaCatalog::instance().generation() != before) return out;
    std::lock_guard lock(c.mutex);
    if (c.generation == before) c.entries.insert(oracleSql, out);
    return out;
}

QStringList parameterNames(const QString& oracleSql)
{
    QStringList names;
    for (const Token& t : Tokenizer::tokenize(oracleSql)) {
        if (t.kind != Token::Kind::Parameter) continue;
        const QString name = t.text.mid(1);
        if (!names.contains(name, Qt::CaseInsensitive)) names << name;
    }
    return names;
}

} // namespace data::dialect
