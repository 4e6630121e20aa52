#pragma once

#include "platform/data/data_export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

class Query;

// One column of an open query, read at the query's current record. Values are QVariant: qint64,
// double, QString, QByteArray, QDateTime (for dates) or null.
class ERP_DATA_EXPORT Field {
public:
    enum class Type { String, Integer, Float, DateTime, Blob };

    const QString& name() const { return name_; }
    int index() const { return index_; }
    Type type() const { return type_; }
    // The type the column was declared with in its table, empty for expressions.
    const QString& declaredType() const { return declaredType_; }

    QVariant value() const;
    bool isNull() const;
    // Conversions as a report or form expects them: null reads as "", 0, 0.0 or an invalid
    // date-time; text that is not a number or a date raises DatabaseError.
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    // Text for grids and reports, by the regional settings: dates "dd/mm/yyyy", with
    // " hh:nn:ss" when not midnight; numbers with the regional decimal separator ("12,5").
    QString displayText() const;

    // Edits of the current record; the query must be in edit state.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    static QString displayTextOf(const QVariant& value);
    // A number as plain decimal text, no exponent and no group separator ("25", "12.5").
    static QString plainNumber(double value, QChar decimalPoint = u'.');

private:
    friend class Query;
    Field(Query& query, int index, const QString& name, const QString& declaredType, Type type);

    Query* query_;
    int index_;
    QString name_;
    QString declaredType_;
    Type type_;
};

} // namespace data
