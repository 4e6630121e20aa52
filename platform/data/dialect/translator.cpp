#include "platform/data/dialect/translator.h"
#include "platform/data/dialect/sql_quote.h"

#include "platform/error/database_error.h"
#include "platform/error/oracle_error.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/statement_guard.h"
#include "platform/data/dialect/statement_rewriter.h"
#include "platform/data/dialect/tokenizer.h"
#include "platform/data/dialect/translation_cache.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <optional>
#include <tuple>

namespace data::dialect {
namespace {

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

DatabaseError roleError(const QString& role)
{
    return error::OracleError::make(1979, error::Kind::Failed, QStringLiteral("missing or invalid password for role '%1'").arg(role));
}

// A double-quoted name or password starting at `at`: its text with doubled quotes undone, and the
// position after the closing quote (-1 when it is not closed).
std::pair<QString, qsizetype> quotedAt(const QString& text, qsizetype at)
{
    QString value;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] != u'"') value += text[i];
        else if (i + 1 < text.size() && text[i + 1] == u'"') value += text[++i];
        else return {value, i + 1};
    }
    return {value, -1};
}

struct RoleCommand {
    QString role;
    std::optional<QString> password;
    QString rest;  // statements after the command's ';'
};

// Where the role's name starts in "SET ROLE name ...", after leading blanks and comments; -1 for
// any other text. A scan over the tokens, never a regular expression: blanks and comments in any
// number cost one pass.
qsizetype roleNameStart(const QString& text)
{
    qsizetype offset = 0;
    int seen = 0;  // significant tokens so far: SET, ROLE
    for (const Token& t : Tokenizer::tokenize(text)) {
        if (t.significant()) {
            if (seen == 0 && !t.isWord("SET")) return -1;
            if (seen == 1 && !t.isWord("ROLE")) return -1;
            if (seen == 2) return t.kind == Token::Kind::Word || t.kind == Token::Kind::Quoted ? offset : -1;
            ++seen;
        } else if (seen > 0 && t.kind != Token::Kind::Space) {
            return -1;  // SET and ROLE are separated by blanks only
        }
        offset += t.text.size();
    }
    return -1;
}

// After a role name at `at`: the position after "IDENTIFIED BY " and its blanks, or -1.
qsizetype afterIdentifiedBy(const QString& text, qsizetype at)
{
    const auto blanks = [&](qsizetype i) {
        const qsizetype from = i;
        while (i < text.size() && text[i].isSpace()) ++i;
        return i > from ? i : qsizetype(-1);
    };
    const auto word = [&](qsizetype i, QLatin1String w) {
        return i >= 0 && QStringView(text).mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0 ? i + w.size()
                                                                                                 : qsizetype(-1);
    };
    qsizetype i = blanks(at);
    i = word(i, QLatin1String("IDENTIFIED"));
    if (i < 0) return -1;
    i = blanks(i);
    i = word(i, QLatin1String("BY"));
    return i < 0 ? -1 : blanks(i);
}

// SET ROLE name [IDENTIFIED BY password], read from the raw text: the password is a double-quoted
// identifier or, unquoted, the run of non-blank characters that follows (symbols such as - # $ !
// included; a final ';' ends the statement), read from the text itself and never as tokens.
std::optional<RoleCommand> parseSetRole(const QString& text)
{
    const qsizetype nameAt = roleNameStart(text);
    if (nameAt < 0) return std::nullopt;
    RoleCommand command;
    qsizetype at = nameAt;
    if (text[nameAt] == u'"') {
        std::tie(command.role, at) = quotedAt(text, nameAt);
        if (at < 0) throw error::OracleError::make(1740, error::Kind::Failed, QStringLiteral("missing double quote in identifier"));
    } else {
        while (at < text.size() && (text[at].isLetterOrNumber() || text[at] == u'_' || text[at] == u'$' || text[at] == u'#'))
            ++at;
        command.role = text.mid(nameAt, at - nameAt).toUpper();
    }
    if (const qsizetype by = afterIdentifiedBy(text, at); by >= 0) {
        at = by;
        if (at >= text.size()) throw roleError(command.role);
        if (text[at] == u'"') {
            const auto [password, after] = quotedAt(text, at);
            if (after < 0) throw roleError(command.role);
            command.password = password;
            at = after;
        } else {
            qsizetype end = at;
            while (end < text.size() && !text[end].isSpace()) ++end;
            const bool terminated = text[end - 1] == u';';
            command.password = text.mid(at, end - at - (terminated ? 1 : 0));
            at = terminated ? end - 1 : end;
            if (command.password->isEmpty()) throw roleError(command.role);
        }
    }
    const QString rest = text.mid(at).trimmed();
    if (!rest.isEmpty() && !rest.startsWith(u';'))  // never echoed: the text may hold the password
        throw roleError(command.role);
    command.rest = rest.mid(1);
    return command;
}

// The password never reaches the SQL text, only its SHA-256 hash, which the role check compares
// with SYS_ROLE.
Statement setRole(const RoleCommand& command)
{
    QString hash = QStringLiteral("NULL");
    if (command.password) {
        const QByteArray digest = QCryptographicHash::hash(command.password->toUtf8(), QCryptographicHash::Sha256);
        hash = u'\'' + QString::fromLatin1(digest.toHex()) + u'\'';
    }
    const QString quotedRole = quoteLiteral(command.role);
    return {QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)").arg(quotedRole, hash), {}};
}

// A SET ROLE piece of a longer text, already split at its semicolons.
Statement setRole(const Tokens& tokens)
{
    QString text;
    for (const Token& t : tokens) text += t.text;
    const std::optional<RoleCommand> command = parseSetRole(text);
    if (!command) throw error::OracleError::make(900, error::Kind::Failed, QStringLiteral("invalid SQL statement"));
    return setRole(*command);
}

bool isSqlStatement(const QString& word)
{
    static const QSet<QString> verbs = {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "WITH", "CREATE",
                                        "DROP", "ALTER", "TRUNCATE", "COMMIT", "ROLLBACK", "SAVEPOINT", "SET"};
    return verbs.contains(word);
}

[[noreturn]] void unsupportedBlock(const QString& what)
{
    throw DatabaseError(QStringLiteral("PLS-00103: PL/SQL construct not supported in an anonymous block: %1").arg(what),
                        error::Kind::Unsupported);
}

// BEGIN ...; ...; END; — nested BEGIN/END only group statements, so they flatten; routine calls
// run the routine's stored body, DML runs as written.
QList<Statement> translateBlock(const Tokens& tokens, SchemaCatalog& catalog)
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
        // The block runs as one statement, all of it or none; ending the transaction inside it
        // would break that.
        if (word == "COMMIT" || word == "ROLLBACK" || word == "SAVEPOINT") unsupportedBlock(word);
        for (const Token& t : piece)
            if (t.isSymbol(":=")) unsupportedBlock(QStringLiteral(":="));
        if (isSetRole(piece)) {
            out << setRole(piece);
        } else if (isSqlStatement(word)) {
            StatementGuard::check(piece, catalog);
            out << StatementRewriter::rewrite(piece, catalog);
        } else {
            StatementGuard::checkCall(piece, catalog);
            out << StatementRewriter::rewriteCall(piece, catalog);
        }
    }
    if (depth != 0) unsupportedBlock(QStringLiteral("BEGIN without END"));
    return out;
}

[[noreturn]] void notProperlyEnded()
{
    throw error::OracleError::make(933, error::Kind::Failed, QStringLiteral("SQL command not properly ended"),
                                   QStringLiteral("only a PL/SQL block holds several statements"));
}

QList<Statement> translateSetRole(const RoleCommand& command)
{
    // One statement per text: after the command's ';' only blanks and comments may follow.
    if (significant(Tokenizer::tokenize(command.rest), 0) >= 0) notProperlyEnded();
    return {setRole(command)};
}

// Parentheses deeper than this are refused before anything recurses over them (SQLite itself
// stops at 1000 levels of expression).
constexpr int kMaxNesting = 200;

void checkNesting(const Tokens& tokens)
{
    int depth = 0;
    for (const Token& t : tokens) {
        if (t.isSymbol("(") && ++depth > kMaxNesting)
            throw DatabaseError(QStringLiteral("Statement too complex: parentheses nested deeper than %1 levels")
                                    .arg(kMaxNesting), error::Kind::Unsupported);
        if (t.isSymbol(")") && depth > 0) --depth;
    }
}

QList<Statement> translateUncached(const Tokens& tokens, SchemaCatalog& catalog)
{
    const QString word = firstWord(tokens);
    if (word == "DECLARE") unsupportedBlock(word);
    if (word == "BEGIN") return translateBlock(tokens, catalog);
    // A plain statement may end with one ';'; anything significant after it is a second statement.
    const std::vector<Tokens> pieces = splitAtSemicolons(tokens);
    // What is not Oracle's is refused by its own name, before its ';' say more.
    if (!isSetRole(pieces.front())) StatementGuard::check(pieces.front(), catalog);
    for (size_t k = 1; k < pieces.size(); ++k)
        if (significant(pieces[k], 0) >= 0 || (k + 1 < pieces.size())) notProperlyEnded();
    const Tokens& piece = pieces.front();
    if (significant(piece, 0) < 0) return {};
    if (isSetRole(piece)) return {setRole(piece)};
    return StatementRewriter::rewrite(piece, catalog);
}

bool mentionsPassword(const Tokens& tokens)
{
    for (const Token& t : tokens)
        if (t.isWord("IDENTIFIED")) return true;
    return false;
}

// A routine's stored body: its statements, separated by ';', run in order.
QList<Statement> translateBody(const Tokens& tokens, SchemaCatalog& catalog)
{
    QList<Statement> out;
    for (const Tokens& piece : splitAtSemicolons(tokens)) {
        if (significant(piece, 0) < 0) continue;
        if (isSetRole(piece)) {
            out << setRole(piece);
            continue;
        }
        StatementGuard::check(piece, catalog);
        out << StatementRewriter::rewrite(piece, catalog);
    }
    return out;
}

QList<Statement> translateText(const QString& oracleSql, const std::shared_ptr<SchemaCatalog>& catalog, bool routineBody)
{
    // A body and a statement of the same text translate differently, and so does the builder's
    // text that reaches the dialect's own tables.
    const QString kind = (routineBody ? QStringLiteral("\x01") : QString()) + (OwnTablesScope::active() ? QStringLiteral("\x02") : QString());
    const QString key = kind + oracleSql;
    if (!catalog)
        throw DatabaseError(QStringLiteral("The connection is not prepared for the Oracle dialect"), error::Kind::InvalidState);
    TranslationCache& cache = catalog->translations();
    if (auto found = cache.find(key, catalog->generation())) return *std::move(found);
    // A text holding a password is never kept.
    if (!routineBody)
        if (const std::optional<RoleCommand> role = parseSetRole(oracleSql)) return translateSetRole(*role);
    const Tokens tokens = Tokenizer::tokenize(oracleSql);
    checkNesting(tokens);
    const quint64 before = catalog->generation();
    QList<Statement> out = routineBody ? translateBody(tokens, *catalog) : translateUncached(tokens, *catalog);
    if (out.isEmpty()) throw error::OracleError::make(900, error::Kind::Failed, QStringLiteral("invalid SQL statement"));
    // A text holding a password is never kept; DDL changed the catalog and is not worth keeping.
    if (mentionsPassword(tokens) || catalog->generation() != before) return out;
    cache.insert(key, before, out);
    return out;
}

} // namespace

QList<Statement> translate(const QString& oracleSql, const std::shared_ptr<SchemaCatalog>& catalog)
{
    return translateText(oracleSql, catalog, false);
}

QList<Statement> translateRoutineBody(const QString& body, const std::shared_ptr<SchemaCatalog>& catalog)
{
    return translateText(body, catalog, true);
}

QStringList parameterNames(const QString& oracleSql)
{
    try {
        if (parseSetRole(oracleSql)) return {};  // a ':' in a password names no parameter
    } catch (const DatabaseError&) {
        return {};  // refused when run
    }
    QStringList names;
    for (const Token& t : Tokenizer::tokenize(oracleSql)) {
        if (t.kind != Token::Kind::Parameter) continue;
        const QString name = t.text.mid(1);
        if (!names.contains(name, Qt::CaseInsensitive)) names << name;
    }
    return names;
}

} // namespace data::dialect
