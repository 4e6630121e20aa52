/*
 * Converts the current record's value of one query column to the type a caller asks for, and
 * formats values as text. A Field stores no value: it asks its Query again on each read, so
 * results follow the current record and the Query must outlive the Field. Text is first read in
 * its stored form and then by the regional settings; what neither accepts raises an error.
 */
#include "platform/data/field.h"

#include "platform/data/stored_date.h"

#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/text/date_format.h"
#include "platform/text/number_format.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace data {

namespace {

DatabaseError notValid(const QVariant& value, const char* what)
{
    return DatabaseError(QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), QLatin1String(what)));
}

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

// Numbers the engine wrote use a point; numbers a user typed, the regional separator.
double parseFloat(const QString& text, bool* ok)
{
    const QString trimmed = text.trimmed();
    // Text the C locale accepts never reaches the regional parser, so "12.5" is 12.5 under any
    // settings, while "12,5" falls through to the regional reading below.
    double v = QLocale::c().toDouble(trimmed, ok);
    if (*ok)
        return v;
    const std::optional<double> regional = text::tryParseNumber(trimmed);
    *ok = regional.has_value();
    return regional.value_or(0.0);
}

} // namespace

Field::Field(Query& query, int index, const QString& name, const QString& declaredType, Type type)
    : query_(&query), index_(index), name_(name), declaredType_(declaredType), type_(type)
{
}

QVariant Field::value() const { return query_->currentValue(index_); }

bool Field::isNull() const { return value().isNull(); }

QString Field::asString() const
{
    const QVariant v = value();
    if (isText(v))
        return v.toString();
    // Bytes are decoded as UTF-8 here, whereas displayText shows only a placeholder for them.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return displayTextOf(v);
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        // A stored double is rounded, so 2.5 gives 3, while the text "2.5" raises an error below.
        return qRound64(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        const double d = parseFloat(v.toString(), &ok);
        // Text with a decimal part passes only when that part is zero: "12.0" gives 12, "12.5" is
        // refused rather than rounded.
        if (ok && d == std::floor(d))
            return qint64(d);
        throw notValid(v, "integer");
    }
    // Bytes and date-times are refused too; only null reads as 0 without being a number.
    default:
        throw notValid(v, "integer");
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double d = parseFloat(v.toString(), &ok);
        if (ok)
            return d;
        throw notValid(v, "floating point");
    }
    default:
        throw notValid(v, "floating point");
    }
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (isText(v)) {
        const QString value = v.toString().trimmed();
        // The stored form goes first, so a date the database wrote does not depend on the regional
        // settings.
        if (const QDateTime stored = StoredDate::fromText(value); stored.isValid())
            return stored;
        if (const std::optional<QDateTime> regional = text::tryParseDateTime(value))
            return *regional;
    }
    throw notValid(v, "date and time");
}

QString Field::displayText() const { return displayTextOf(value()); }

void Field::setValue(const QVariant& value) { query_->setCurrentValue(index_, value); }

QString Field::displayTextOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return text::dateTimeToText(value.toDateTime());
    case QMetaType::QDate:
        return text::dateToText(value.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return text::formatGeneral(value.toDouble());
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QString Field::plainNumber(double value, QChar decimalPoint)
{
    // Infinity and NaN have no decimal digits, and the logarithm below could not give them an
    // exponent.
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits hide binary noise (0.1 + 0.2 prints 0.3).
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e')) {
        // Rewrites exponent notation as plain digits, still with fifteen significant ones. For
        // 0.00001234 the exponent is -5, so 19 decimals are printed and the trailing zeros
        // trimmed. Zero never gets here, since it prints without an 'e', so the logarithm is
        // finite.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        text = QString::number(value, 'f', qMax(0, 14 - exponent));
        // Zeros are trimmed only after a point; without this test 1e20, printed with no decimals,
        // would shrink to "1".
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // The separator is swapped last because the trimming above looks for a point.
    if (decimalPoint != u'.')
        text.replace(u'.', decimalPoint);
    return text;
}

} // namespace data
