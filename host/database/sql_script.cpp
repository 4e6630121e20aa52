#include "host/database/sql_script.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace hostdb {

namespace {

// Length of the literal, quoted identifier or comment starting at i, or 0 when none starts there.
qsizetype skippedLength(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < text.size()) {
            if (text.at(j) == c) {
                // A doubled quote stands for itself inside the literal.
                if (j + 1 < text.size() && text.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return text.size() - i;
    }
    if (c == u'-' && next == u'-') {
        const qsizetype end = text.indexOf(u'\n', i);
        return (end < 0 ? text.size() : end) - i;
    }
    if (c == u'/' && next == u'*') {
        const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
        return (end < 0 ? text.size() : end + 2) - i;
    }
    return 0;
}

// True when the piece holds something besides blanks and comments.
bool hasCode(const QString& piece)
{
    for (qsizetype i = 0; i < piece.size();) {
        const QChar c = piece.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const bool quote = c == u'\'' || c == u'"';
        if (const qsizetype skip = quote ? 0 : skippedLength(piece, i)) {
            i += skip;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

QString SqlScript::resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("embedded SQL script missing: " + path).toStdString());
    return QString::fromUtf8(file.readAll());
}

QStringList SqlScript::statements(const QString& script)
{
    QStringList result;
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        const QString piece = script.mid(start, end - start).trimmed();
        if (hasCode(piece))
            result << piece;
    };
    for (qsizetype i = 0; i < script.size();) {
        if (const qsizetype skip = skippedLength(script, i)) {
            i += skip;
            continue;
        }
        if (script.at(i) == u';') {
            flush(i);
            start = i + 1;
        }
        ++i;
    }
    flush(script.size());
    return result;
}

QList<RoutineDefinition> SqlScript::routines(const QString& script)
{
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
            static const QRegularExpression marker(QStringLiteral(R"(^--\s*ROUTINE\s)"),
                                                   QRegularExpression::CaseInsensitiveOption);
            if (!marker.match(line).hasMatch())
                continue;
            const auto match = header.match(line);
            if (!match.hasMatch())
                throw std::runtime_error(("malformed routine header: " + line).toStdString());
            result.append({match.captured(1).toUpper(), match.captured(2).toUpper(),
                           match.captured(3).toInt(), {}});
            open = &result.last();
            body.clear();
            continue;
        }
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
