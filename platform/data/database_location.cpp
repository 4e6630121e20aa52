#include "platform/data/database_location.h"

#include <QRegularExpression>
#include <QUrl>

namespace data {

namespace {

bool hasScheme(const QString& location, QLatin1String scheme)
{
    return location.startsWith(scheme, Qt::CaseInsensitive);
}

// The password as written between "user:" and "@", or empty. A password may hold any character,
// "/", "@" and "?" included, so it runs to the last "@": masking too much is harmless, too little
// is not.
QString writtenPassword(const QString& location)
{
    const qsizetype start = location.indexOf(QLatin1String("://"));
    if (start < 0)
        return {};
    const qsizetype at = location.lastIndexOf(u'@');
    if (at < start + 3)
        return {};
    const qsizetype colon = location.indexOf(u':', start + 3);
    if (colon < 0 || colon > at)
        return {};
    return location.mid(colon + 1, at - colon - 1);
}

} // namespace

DatabaseLocation::Backend DatabaseLocation::backendOf(const QString& location)
{
    return hasScheme(location, QLatin1String("postgresql://")) || hasScheme(location, QLatin1String("postgres://"))
        ? Backend::Postgres
        : Backend::Sqlite;
}

QString DatabaseLocation::sqlitePath(const QString& location)
{
    return hasScheme(location, QLatin1String("sqlite:")) ? location.mid(7) : location;
}

QString DatabaseLocation::masked(const QString& location)
{
    if (!isPostgres(location))
        return location;
    QString out = location;
    const QString password = writtenPassword(location);
    if (!password.isEmpty()) {
        const qsizetype colon = location.indexOf(u':', location.indexOf(QLatin1String("://")) + 3);
        out.replace(colon + 1, password.size(), QStringLiteral("***"));
    }
    // A password may also be given as a query parameter (?password=...).
    const qsizetype query = out.indexOf(u'?');
    if (query >= 0) {
        QStringList items = out.mid(query + 1).split(u'&');
        for (QString& item : items)
            if (item.startsWith(QLatin1String("password="), Qt::CaseInsensitive))
                item = QStringLiteral("password=***");
        out = out.left(query + 1) + items.join(u'&');
    }
    return out;
}

QString DatabaseLocation::maskedMessage(const QString& message, const QString& location)
{
    QString out = message;
    if (!isPostgres(location))
        return out;
    out.replace(location, masked(location));
    QStringList secrets{writtenPassword(location)};
    const qsizetype query = location.indexOf(u'?');
    if (query >= 0)
        for (const QString& item : location.mid(query + 1).split(u'&'))
            if (item.startsWith(QLatin1String("password="), Qt::CaseInsensitive))
                secrets << item.mid(9);
    // libpq may have split a password holding '/', '@' or ':' as if it were the host or port and
    // quote a piece of it: the pieces are masked too (the longest first).
    const QStringList whole = secrets;
    for (const QString& secret : whole)
        for (const QString& piece : secret.split(QRegularExpression(QStringLiteral("[/@:?#]")), Qt::SkipEmptyParts))
            if (piece.size() >= 3 && piece != secret)
                secrets << piece;
    for (const QString& secret : std::as_const(secrets)) {
        if (secret.isEmpty())
            continue;
        out.replace(secret, QStringLiteral("***"));
        out.replace(QUrl::fromPercentEncoding(secret.toUtf8()), QStringLiteral("***"));
    }
    return out;
}

} // namespace data
