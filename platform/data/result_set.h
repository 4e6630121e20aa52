#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace data {

// The rows one statement returned, values as the engine holds them: qint64, double, QString,
// QByteArray or a null QVariant.
struct ResultSet {
    QStringList columns;
    QStringList declaredTypes; // the column's declared type in its table, empty for expressions
    QList<QVariantList> rows;
};

} // namespace data
