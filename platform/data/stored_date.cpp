#include "platform/data/stored_date.h"

namespace data {

namespace {
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDate = QStringLiteral("yyyy-MM-dd");
} // namespace

QString StoredDate::toText(const QDateTime& value) { return value.toString(kDateTime); }

QString StoredDate::toText(const QDate& value) { return QDateTime(value, QTime(0, 0)).toString(kDateTime); }

QDateTime StoredDate::fromText(const QString& text)
{
    QDateTime parsed = QDateTime::fromString(text, kDateTime);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, kDate);
    return parsed;
}

QVariant StoredDate::engineValue(const QVariant& value)
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return toText(value.toDate());
    case QMetaType::QDateTime:
        return toText(value.toDateTime());
    default:
        return value;
    }
}

} // namespace data
