/*
 * Loads the embedded SQL scripts and cuts them up for SchemaBuilder, in two ways. Plain DDL is
 * split by tokens at each ';'. Routine bodies may hold ';' themselves, so that script is read by
 * lines, from a header comment to a line with only '/'.
 */
#include "host/database/sql_script.h"

#include "platform/data/dialect/tokenizer.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace hostdb {

QString SqlScript::resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("embedded SQL script missing: " + path).toStdString());
    return QString::fromUtf8(file.readAll());
}

QStringList SqlScript::statements(const QString& script)
{
    // The dialect's tokenizer knows literals, quoted names and comments: a ';' inside them
    // splits nothing.
    QStringList result;
    QString piece;
    // Set once a piece holds a significant token. Pieces without one are dropped, so "A;;B" gives
    // two statements and not an empty third.
    bool hasCode = false;
    auto flush = [&] {
        if (hasCode)
            result << piece.trimmed();
        piece.clear();
        hasCode = false;
    };
    for (const data::dialect::Token& token : data::dialect::Tokenizer::tokenize(script)) {
        if (token.isSymbol(";")) {
            flush();
            continue;
        }
        // Tokens that are not significant are kept in the text as well; they just do not make a
        // piece count as a statement.
        piece += token.text;
        hasCode = hasCode || token.significant();
    }
    // The last statement may lack its ';'.
    flush();
    return result;
}

QList<RoutineDefinition> SqlScript::routines(const QString& script)
{
    // "-- routine f_x function 2" gives the name F_X, the kind FUNCTION and 2 arguments.
    static const QRegularExpression header(
        QStringLiteral(R"(^--\s*ROUTINE\s+(\S+)\s+(FUNCTION|PROCEDURE)\s+(\d+)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<RoutineDefinition> result;
    RoutineDefinition* open = nullptr;
    QStringList body;
    const QStringList lines = script.split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (!open) {
            // Looser than header on purpose of the check below: a line that starts like a header
            // but does not parse raises an error, where a single strict pattern would skip the
            // routine unnoticed.
            static const QRegularExpression marker(QStringLiteral(R"(^--\s*ROUTINE\s)"),
                                                   QRegularExpression::CaseInsensitiveOption);
            if (!marker.match(line).hasMatch())
                continue;
            const auto match = header.match(line);
            if (!match.hasMatch())
                throw std::runtime_error(("malformed routine header: " + line).toStdString());
            result.append({match.captured(1).toUpper(), match.captured(2).toUpper(),
                           match.captured(3).toInt(), {}});
            // The pointer stays valid because the list grows only while no routine is open.
            open = &result.last();
            body.clear();
            continue;
        }
        // A '/' inside a longer line, such as a division, does not end the body. Body lines are
        // added untrimmed, which keeps their indentation.
        if (line == u'/') {
            open->body = body.join(u'\n').trimmed();
            open = nullptr;
            continue;
        }
        body << raw;
    }
    if (open)
        throw std::runtime_error(("routine without its closing '/': " + open->name).toStdString());
    return result;
}

} // namespace hostdb
