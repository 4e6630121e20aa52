#pragma once

#include "platform/data/result_set.h"
#include "platform/data/row_buffer.h"
#include "platform/error/database_error.h"

#include <QByteArray>
#include <QVariantList>

#include <vector>

struct pg_conn;
struct pg_result;

namespace data {

// Values between the data layer and libpq: bound values go out as text (or bytes), typed where
// the type is certain; rows come back as the same kinds SQLite gives (qint64, double, QString,
// QByteArray, null), dates as ISO text, with Oracle's declared type names so that fields are
// typed alike on both backends.
class PostgresValues {
public:
    // The arrays PQexecParams takes for a list of values. Oracle reads an empty text as null.
    struct Parameters {
        explicit Parameters(const QVariantList& values);
        int count() const { return int(values.size()); }
        // Values the server could not type from where they stand (":v IS NULL") go as text, or as
        // a date when they hold a stored date.
        void typeUnknownAsText();
        // The index of a text value (untyped, or typed as text) holding exactly `value`; -1 when
        // there is none.
        int textValued(const QByteArray& value) const;
        // Makes value `index` the number written in `text` (with a decimal point).
        void setNumber(int index, const QByteArray& text);
        std::vector<QByteArray> storage;
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        std::vector<unsigned int> types;
    };

    static void describe(const pg_result* result, ResultSet& header);
    // Rows `first` to `first + count - 1` of a result, each value read by its column's type.
    static void appendRows(const pg_result* result, int first, int count, RowBuffer& rows);
    // Every row of a result, one list each.
    static void appendRows(const pg_result* result, QList<QVariantList>& rows);
    // The declared type name for a column's type and modifier ("NUMBER(15,2)", "DATE",
    // "VARCHAR2(40)"); empty for text computed by an expression.
    static QString declaredType(unsigned int typeOid, int modifier, bool tableColumn);

    // A failed result or connection as a DatabaseError (PostgresErrors): the server's primary
    // message with its detail, the location's password masked.
    static DatabaseError error(const pg_result* result, const pg_conn* connection, const QString& location);
};

} // namespace data
