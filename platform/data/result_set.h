#pragma once

#include "platform/data/data_export.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace data {

// The rows one statement returned, values as the engine holds them: qint64, double, QString,
// QByteArray or a null QVariant.
struct ERP_DATA_EXPORT ResultSet {
    QStringList columns;
    QStringList declaredTypes; // the column's declared type in its table, empty for expressions
    QList<QVariantList> rows;
};

} // namespace data
