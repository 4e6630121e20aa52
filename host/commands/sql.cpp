// erp-host sql: runs statements on one connection through the library's data layer and dialect,
// printing the rows of queries and the row counts of everything else.
#include "host/command.h"
#include "host/default_database.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/deployment_settings.h"
#include "platform/data/query.h"
#include "platform/text/date_format.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

struct Arguments {
    QString database;
    QStringList statements;
};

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
        } else if (arg == QLatin1String("--")) {
            parsed.statements << args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option: %1").arg(arg);
            return std::nullopt;
        } else {
            parsed.statements << arg;
        }
    }
    if (parsed.statements.isEmpty()) {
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
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("database file not found: %1").arg(path);
    if (!info.isFile())
        return QStringLiteral("not a database file: %1").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the database file %1: %2").arg(path, file.errorString());
    const QByteArray header = file.read(16);
    if (!header.isEmpty() && header != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("not an SQLite database: %1").arg(path);
    return {};
}

// A statement that reads rows: its first word, after blanks, comments and parentheses.
bool isQuery(const QString& statement)
{
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        if (statement.at(i).isSpace() || statement.at(i) == u'(') {
            ++i;
        } else if (statement.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = statement.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (statement.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = statement.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && statement.at(end).isLetter())
        ++end;
    const QString word = statement.mid(i, end - i).toUpper();
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH");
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
        return value.toString();
    }
}

void printRows(data::Query& query, QTextStream& out)
{
    out << query.fieldNames().join(u'\t') << '\n';
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int c = 0; c < query.fieldCount(); ++c)
            cells << cellText(query.field(c).value());
        out << cells.join(u'\t') << '\n';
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
        for (const QString& statement : parsed->statements) {
            query.setSql({statement});
            if (isQuery(statement)) {
                query.open();
                printRows(query, out);
                query.close();
            } else {
                query.execSql();
                out << query.rowsAffected() << '\n';
            }
            out.flush();
        }
    } catch (const data::DatabaseError& e) {
        out.flush();
        err << e.message() << '\n';
        return host::ExitFailure;
    }
    return host::ExitOk;
}

host::CommandRegistrar reg{{QStringLiteral("sql"), QStringLiteral("[--db FILE] STATEMENT..."),
                            QStringLiteral("run SQL statements on the database and print their results"), &run}};

} // namespace
