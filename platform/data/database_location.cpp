#include "platform/data/database_location.h"

#include <QUrl>

namespace data {

namespace {

bool hasScheme(const QString& location, QLatin1String scheme)
{
    return location.startsWith(scheme, Qt::CaseInsensitive);
}

// The password as written between "user:" and "@" of the authority, or empty.
QString writtenPassword(const QString& location)
{
    const qsizetype start = location.indexOf(QLatin1String("://"));
    if (start < 0)
        return {};
    const qsizetype authorityEnd = [&] {
        const qsizetype slash = location.indexOf(u'/', start + 3);
        return slash < 0 ? location.size() : slash;
    }();
    const qsizetype at = location.lastIndexOf(u'@', authorityEnd - 1);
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
    for (const QString& secret : std::as_const(secrets)) {
        if (secret.isEmpty())
            continue;
        out.replace(secret, QStringLiteral("***"));
        out.replace(QUrl::fromPercentEncoding(secret.toUtf8()), QStringLiteral("***"));
    }
    return out;
}

} // namespace data
