/*
 * Turns bound QVariants into the parallel arrays libpq takes, and result cells back into QVariants
 * with column names and declared types. On the way in, a type OID is set where the value's kind
 * settles it and left 0 elsewhere; typeUnknownAsText() can later replace those zeros. On the way
 * back, a column's OID is mapped once to a Reading, and the cells are parsed by it. The parsing
 * expects results in text format, with null cells sorted out beforehand.
 */
#include "platform/data/postgres/postgres_values.h"

#include "platform/data/bound_value.h"
#include "platform/data/database_location.h"
#include "platform/data/postgres/postgres_errors.h"
#include "platform/data/stored_date.h"

#include <libpq-fe.h>

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

namespace data {

namespace {

// Type OIDs of PostgreSQL's built-in types (pg_type.dat); they never change.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
    kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
    kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};

bool isText(Oid type) { return type == kText || type == kVarchar || type == kBpchar; }

// How a column's text is read, chosen once per result from the column's type.
enum class Reading { Integer, Boolean, Real, Numeric, Bytes, ZonedTime, Text };

// Types without a case of their own read as text. That includes date and plain timestamp, while
// timestamptz has its own reading because its zone has to be cut off.
Reading readingOf(Oid type)
{
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return Reading::Integer;
    case kBool:
        return Reading::Boolean;
    case kFloat4:
    case kFloat8:
        return Reading::Real;
    case kNumeric:
        return Reading::Numeric;
    case kBytea:
        return Reading::Bytes;
    case kTimestampTz:
        return Reading::ZonedTime;
    default:
        return Reading::Text;
    }
}

// Held in place for the usual widths: a result read a row at a time asks for them per row.
using Readings = QVarLengthArray<Reading, 128>;

Readings readingsOf(const pg_result* result)
{
    Readings readings(PQnfields(result));
    for (qsizetype c = 0; c < readings.size(); ++c)
        readings[c] = readingOf(PQftype(result, int(c)));
    return readings;
}

// numeric as text: an integral value reads as qint64 (as SQLite stores 25.00 in a NUMBER
// column), any other as double. Read in place, without a copy of the text.
QVariant numericValue(const char* text, int length)
{
    const char* end = text + length;
    const char* point = std::find(text, end, '.');
    // Without a point, an exponent marks a number as not integral. With one, the next test
    // replaces this answer, and an 'e' fails it too, not being '0'.
    bool integral = std::find_if(text, end, [](char ch) { return ch == 'e' || ch == 'E'; }) == end;
    if (point != end)
        integral = std::all_of(point + 1, end, [](char ch) { return ch == '0'; });
    if (integral) {
        qint64 n = 0;
        // Parsing stops at the point, so 25.00 gives 25, while 25.50 was already ruled out. A
        // number beyond qint64, such as 9223372036854775808, reports an error and falls through to
        // double. NaN has neither point nor exponent, so it gets this far and fails here as well.
        const auto [last, failed] = std::from_chars(text, point, n);
        if (failed == std::errc() && last == point)
            return QVariant(n);
    }
    if (QByteArrayView(text, length) == "NaN")
        return QVariant(qQNaN());
    return QVariant(QByteArray::fromRawData(text, length).toDouble());
}

QVariant valueOf(Reading reading, const char* text, int length)
{
    switch (reading) {
    case Reading::Integer:
        return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case Reading::Boolean:
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case Reading::Real:
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case Reading::Numeric:
        return numericValue(text, length);
    case Reading::Bytes: {
        size_t size = 0;
        // libpq allocates the decoded bytes, so they are copied before PQfreemem releases them.
        // The explicit size keeps zero bytes inside the data.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    case Reading::ZonedTime: // the same stored form as a date: local time, no zone
        // Nineteen characters end at the seconds: 2024-03-05 14:07:09.25+02 becomes 2024-03-05
        // 14:07:09. Shorter text is taken whole.
        return QVariant(QString::fromUtf8(text, qMin(length, 19)));
    case Reading::Text:
        break;
    }
    return QVariant(QString::fromUtf8(text, length));
}

// A list repeats many texts from row to row (the company, the city, the status): a text equal
// to the one above it shares that one's string instead of making its own.
QVariant textSharedWith(const char* text, int length, const QVariant* above)
{
    // The cell above may be null or of another type, so its type is checked before the unchecked
    // cast. Returning the variant shares the string through Qt's implicit sharing.
    if (above && above->typeId() == QMetaType::QString
        && QAnyStringView::equal(QUtf8StringView(text, length), *static_cast<const QString*>(above->constData())))
        return *above;
    return QVariant(QString::fromUtf8(text, length));
}

QString numberType(int modifier)
{
    if (modifier < 4)
        return QStringLiteral("NUMBER");
    // The modifier is (precision << 16 | scale) + 4, and -1 when none was declared. For
    // NUMBER(15,2) it is 983046: less 4 that is 983042, whose high half is 15 and low half 2. A
    // scale of 0 is left out.
    const int precision = ((modifier - 4) >> 16) & 0xffff;
    const int scale = (modifier - 4) & 0xffff;
    return scale ? QStringLiteral("NUMBER(%1,%2)").arg(precision).arg(scale) : QStringLiteral("NUMBER(%1)").arg(precision);
}

} // namespace

void PostgresValues::Parameters::typeUnknownAsText()
{
    // Covers what the constructor left at 0. A null becomes text as well, so afterwards no value
    // depends on the server to infer its type.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == 0 && values[i])
            types[i] = StoredDate::fromText(QString::fromUtf8(storage[i])).isValid() ? kTimestamp : kText;
        else if (types[i] == 0)
            types[i] = kText;
}

int PostgresValues::Parameters::textValued(const QByteArray& value) const
{
    if (value.isEmpty())
        return -1;
    // The first match wins. Numbers, dates and texts already typed as timestamps are passed over
    // by the type test, nulls by the pointer test.
    for (size_t i = 0; i < types.size(); ++i)
        if ((types[i] == 0 || types[i] == kText) && values[i] && storage[i] == value)
            return int(i);
    return -1;
}

void PostgresValues::Parameters::setNumber(int index, const QByteArray& text)
{
    const auto i = size_t(index);
    storage[i] = text;
    // The new text has its own memory, so pointer and length are taken again. The format is left
    // alone, so the slot must already be a text one, as those found by textValued() are.
    values[i] = storage[i].constData();
    lengths[i] = int(storage[i].size());
    types[i] = kNumeric;
}

PostgresValues::Parameters::Parameters(const QVariantList& list)
{
    const auto n = size_t(list.size());
    // The slots start as untyped nulls in text format, so a value skipped below goes out as null.
    // `values` points into `storage`, which must stay unchanged until libpq has read the arrays.
    storage.resize(n);
    values.resize(n, nullptr);
    lengths.resize(n, 0);
    formats.resize(n, 0);
    types.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const BoundValue bound(list.at(qsizetype(i)));
        switch (bound.kind()) {
        case BoundValue::Kind::Null:
            continue;
        case BoundValue::Kind::Integer:
            storage[i] = QByteArray::number(bound.integer());
            types[i] = kInt8;
            break;
        case BoundValue::Kind::Real:
            // Seventeen significant digits bring back the same double: 0.1 goes out as
            // 0.10000000000000001.
            storage[i] = QByteArray::number(bound.real(), 'g', 17);
            types[i] = kNumeric;
            break;
        case BoundValue::Kind::Blob:
            storage[i] = bound.bytes();
            types[i] = kBytea;
            formats[i] = 1;
            break;
        case BoundValue::Kind::Date:
            storage[i] = bound.bytes();
            types[i] = kTimestamp;
            break;
        case BoundValue::Kind::Text:
            storage[i] = bound.bytes();
            if (storage[i].isEmpty()) // Oracle's empty text is null
                continue;
            // The server infers the type from where the value stands (a DATE column takes the
            // text by the session's date style).
            types[i] = 0;
            break;
        }
        // An empty blob still gets a non-null pointer, with length 0, which keeps it distinct from
        // null.
        values[i] = storage[i].constData();
        lengths[i] = int(storage[i].size());
    }
}

QString PostgresValues::declaredType(unsigned int typeOid, int modifier, bool tableColumn)
{
    switch (typeOid) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kBool:
        return QStringLiteral("INTEGER");
    case kFloat4:
    case kFloat8:
        return QStringLiteral("FLOAT");
    case kNumeric:
        return numberType(modifier);
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return QStringLiteral("DATE");
    case kBytea:
        return QStringLiteral("BLOB");
    default:
        // An expression of some other type gets no name, while a table column of that type is
        // called VARCHAR2. The modifier of a char or varchar column is its length plus 4: 44 gives
        // VARCHAR2(40), and -1, for no limit, leaves the length out.
        if (!tableColumn)
            return {};
        return isText(typeOid) && modifier > 4 ? QStringLiteral("VARCHAR2(%1)").arg(modifier - 4)
                                               : QStringLiteral("VARCHAR2");
    }
}

void PostgresValues::describe(const pg_result* result, ResultSet& header)
{
    const int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c) {
        // order_no becomes ORDER_NO, while a name with a capital, such as Total, must have been
        // quoted and stays as it is.
        QString name = QString::fromUtf8(PQfname(result, c));
        // Unquoted names fold to lower case here and to upper case in Oracle.
        if (name == name.toLower())
            name = name.toUpper();
        header.columns << name;
        header.declaredTypes << declaredType(PQftype(result, c), PQfmod(result, c), PQftable(result, c) != InvalidOid);
    }
}

void PostgresValues::appendRows(const pg_result* result, int first, int count, RowBuffer& rows)
{
    const Readings readings = readingsOf(result);
    const int columns = int(readings.size());
    for (int row = first; row < first + count; ++row) {
        // Taken before the new cells are appended, this is the last finished row, possibly from an
        // earlier call. It is -1 for an empty buffer, where there is nothing to share.
        const int above = rows.rowCount() - 1;
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, row, c)) {
                rows.append(QVariant());
                continue;
            }
            const char* text = PQgetvalue(result, row, c);
            const int length = PQgetlength(result, row, c);
            if (readings[c] == Reading::Text)
                rows.append(textSharedWith(text, length, above >= 0 ? &rows.at(above, c) : nullptr));
            else
                rows.append(valueOf(readings[c], text, length));
        }
        rows.endRow();
    }
}

void PostgresValues::appendRows(const pg_result* result, QList<QVariantList>& rows)
{
    const Readings readings = readingsOf(result);
    const int columns = int(readings.size());
    const int count = PQntuples(result);
    rows.reserve(rows.size() + count);
    for (int row = 0; row < count; ++row) {
        QVariantList out;
        out.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, row, c))
                out << QVariant();
            else
                out << valueOf(readings[c], PQgetvalue(result, row, c), PQgetlength(result, row, c));
        }
        rows << std::move(out);
    }
}

DatabaseError PostgresValues::error(const pg_result* result, const pg_conn* connection, const QString& location)
{
    QString message;
    QByteArray state;
    if (result) {
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
        if (detail)
            message += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail));
        state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (message.isEmpty())
            message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    }
    if (message.isEmpty() && connection)
        message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    if (message.isEmpty())
        message = QStringLiteral("The PostgreSQL server gave no result");
    // A lost connection may leave no SQLSTATE, so 08006, connection failure, stands in for it. A
    // state the server did send is kept.
    if (connection && PQstatus(connection) != CONNECTION_OK && state.isEmpty())
        state = "08006";
    // Masking comes after the mapping, so it covers the final message whichever source its text
    // came from.
    const DatabaseError mapped = PostgresErrors::of(state, message);
    return DatabaseError(DatabaseLocation::maskedMessage(mapped.message(), location), mapped.kind(), mapped.nativeCode());
}

} // namespace data
