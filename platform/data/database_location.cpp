#include "platform/data/database_location.h"

#include <QRegularExpression>
#include <QUrl>

namespace data {

namespace {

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

bool DatabaseLocation::isServer(const QString& location)
{
    // A URL's scheme: a letter, then letters, digits, '+', '-' or '.', then "://".
    const qsizetype end = location.indexOf(QLatin1String("://"));
    if (end <= 0)
        return false;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = location[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    return true;
}

QString DatabaseLocation::masked(const QString& location)
{
    if (!isServer(location))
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
    if (!isServer(location))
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
