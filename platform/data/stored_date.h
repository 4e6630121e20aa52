#pragma once

#include "platform/data/data_export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

// Dates as the database stores them: ISO text "yyyy-MM-dd HH:mm:ss", which sorts and compares as
// text; a date alone is stored at midnight. Every conversion between a date and its stored text
// goes through here.
class ERP_DATA_EXPORT StoredDate {
public:
    static QString toText(const QDateTime& value);
    static QString toText(const QDate& value);
    // "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd"; an invalid QDateTime for anything else.
    static QDateTime fromText(const QString& text);
    // A value as the engine receives it: QDate and QDateTime as stored text, the rest unchanged.
    static QVariant engineValue(const QVariant& value);
};

} // namespace data
