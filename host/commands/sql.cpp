// erp-host sql: runs statements on one connection through the library's data layer and dialect,
// printing the rows of queries and the row counts of everything else.
#include "host/command.h"
#include "host/default_database.h"
#include "host/oracle_transaction.h"
#include "host/sql_script_splitter.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/error/database_error.h"
#include "platform/data/deployment_settings.h"
#include "platform/data/dialect/result_columns.h"
#include "platform/data/dialect/tokenizer.h"
#include "platform/data/query.h"
#include "platform/text/date_format.h"

#include <QFile>
#include "platform/data/database_location.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace {

struct Arguments {
    QString database;
    QStringList statements;
    bool hasScript = false;  // a script file may hold no statement at all
};

// The text of a script file ("-": standard input), or nullopt with the reason in error.
std::optional<QString> readScript(const QString& name, QString& error)
{
    QFile file;
    const bool opened = name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = QStringLiteral("cannot read the script %1: %2").arg(name, file.errorString());
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

// "--name" or "--name=value" on one line. Anything else that starts with "--" is a statement
// opening with a comment ("-- totals\nSELECT ...").
bool looksLikeOption(const QString& arg)
{
    static const QRegularExpression option(QStringLiteral("^--[A-Za-z][A-Za-z0-9-]*(=[^\n]*)?$"));
    return option.match(arg).hasMatch();
}

// The arguments, or an error message for the user.
std::optional<Arguments> parse(const QStringList& args, QString& error)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--db")) {
            if (++i == args.size()) {
                error = QStringLiteral("--db needs a file name");
                return std::nullopt;
            }
            parsed.database = args.at(i);
        } else if (arg.startsWith(QLatin1String("--db="))) {
            parsed.database = arg.mid(5);
        } else if (arg == QLatin1String("--file") || arg.startsWith(QLatin1String("--file="))) {
            QString name = arg.mid(7);
            if (arg == QLatin1String("--file")) {
                if (++i == args.size()) {
                    error = QStringLiteral("--file needs a file name");
                    return std::nullopt;
                }
                name = args.at(i);
            }
            const std::optional<QString> script = readScript(name, error);
            if (!script)
                return std::nullopt;
            parsed.statements << host::SqlScriptSplitter::statements(*script);
            parsed.hasScript = true;
        } else if (arg == QLatin1String("--")) {
            parsed.statements << args.mid(i + 1);
            break;
        } else if (looksLikeOption(arg)) {
            error = QStringLiteral("unknown option: %1").arg(arg);
            return std::nullopt;
        } else {
            parsed.statements << arg;
        }
    }
    if (parsed.statements.isEmpty() && !parsed.hasScript) {
        error = QStringLiteral("no statement given");
        return std::nullopt;
    }
    if (parsed.database.isEmpty())
        parsed.database = host::defaultDatabasePath();
    return parsed;
}

// Empty when the file can serve as a database; otherwise why not.
QString checkDatabaseFile(const QString& path)
{
    if (data::DatabaseLocation::isServer(path))
        return {}; // a server: the connection says what is wrong with it
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("database file not found: %1").arg(path);
    if (!info.isFile())
        return QStringLiteral("not a database file: %1").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the database file %1: %2").arg(path, file.errorString());
    const QByteArray header = file.read(16);
    if (header.isEmpty())
        return QStringLiteral("empty file, not a database: %1").arg(path);
    if (header != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("not an SQLite database: %1").arg(path);
    return {};
}

// A statement that reads rows: its first word, after blanks, comments and parentheses.
bool isQuery(const QString& statement)
{
    for (const data::dialect::Token& token : data::dialect::Tokenizer::tokenize(statement)) {
        if (!token.significant() || token.isSymbol("("))
            continue;
        return token.isWord("SELECT") || token.isWord("WITH");
    }
    return false;
}

// One row stays one line: a backslash, tab, line break or carriage return inside a value is
// written as \\, \t, \n or \r.
QString escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString cellText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return data::Field::plainNumber(value.toDouble());
    case QMetaType::QDateTime: // "dd/mm/yyyy hh:nn:ss", the time left out at midnight
        return text::dateTimeToText(value.toDateTime(), text::RegionalSettings::brazilian());
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB %1 bytes)").arg(value.toByteArray().size());
    default:
        return escaped(value.toString());
    }
}

// A text result stays the text the statement wrote, even in the form dates are kept in
// (TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS')), which the data layer reads as a date.
QString textCell(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return cellText(value);
}

void printRows(data::Query& query, const QList<bool>& textColumns, QTextStream& out)
{
    QStringList names;
    for (const QString& name : query.fieldNames())
        names << escaped(name);
    out << names.join(u'\t') << '\n';
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int c = 0; c < query.fieldCount(); ++c)
            cells << (textColumns.value(c) ? textCell(query.field(c).value()) : cellText(query.field(c).value()));
        out << cells.join(u'\t') << '\n';
    }
}

void runStatement(data::Query& query, const QString& statement, QTextStream& out)
{
    query.setSql({statement});
    if (isQuery(statement)) {
        query.open();
        printRows(query, data::dialect::ResultColumns::textByExpression(statement), out);
        query.close();
    } else {
        query.execSql();
        out << query.rowsAffected() << '\n';
    }
}

int run(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const std::optional<Arguments> parsed = parse(args, error);
    if (parsed)
        error = checkDatabaseFile(parsed->database);
    if (!error.isEmpty()) {
        err << "erp-host sql: " << error << '\n';
        return host::ExitUsage;
    }
    try {
        const data::dialect::ConnectionSettings settings{host::defaultUserName()};
        data::Connection connection(parsed->database, settings);
        data::Database database(QStringLiteral("erp-host sql"));
        database.attach(&connection);
        data::Query query;
        query.setDatabaseName(database.name());
        // One run is one transaction, as an Oracle session's: what it did not commit when a
        // statement fails is rolled back; a run that ends normally commits.
        host::OracleTransaction transaction(connection);
        for (const QString& statement : parsed->statements) {
            if (transaction.control(statement)) {
                out << 0 << '\n';
            } else if (host::OracleTransaction::isDefinition(statement)) {
                transaction.commit();
                runStatement(query, statement, out);
                transaction.commit();
            } else {
                runStatement(query, statement, out);
            }
            out.flush();
        }
        transaction.finish();
    } catch (const data::DatabaseError& e) {
        out.flush();
        err << e.message() << '\n';
        return host::ExitFailure;
    }
    return host::ExitOk;
}

host::CommandRegistrar reg{{QStringLiteral("sql"), QStringLiteral("[--db FILE] [--file SCRIPT] STATEMENT..."),
                            QStringLiteral("run SQL statements on the database and print their results"), &run}};

} // namespace
