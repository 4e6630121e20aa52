#pragma once

#include "platform/data/data_export.h"

#include <QByteArray>
#include <QVariant>

namespace data {

// What a value bound to a statement is, decided once for every engine: each driver writes the
// kind in its engine's terms (SQLite's integer, real, text and blob; PostgreSQL's int8, numeric,
// timestamp and bytea). Booleans and characters are integers; dates are the stored date text
// (StoredDate), typed as a date where the engine has the type.
class ERP_DATA_EXPORT BoundValue {
public:
    enum class Kind { Null, Integer, Real, Text, Blob, Date };

    explicit BoundValue(const QVariant& value);

    Kind kind() const { return kind_; }
    qint64 integer() const { return integer_; }
    double real() const { return real_; }
    // Text and dates as UTF-8 (dates as "yyyy-MM-dd HH:mm:ss"), blobs as their bytes.
    const QByteArray& bytes() const { return bytes_; }

    static Kind kindOf(const QVariant& value);

private:
    Kind kind_;
    qint64 integer_ = 0;
    double real_ = 0;
    QByteArray bytes_;
};

} // namespace data
