#pragma once

#include "platform/text/text_export.h"

#include <QDateTime>

namespace text {

// The platform's floating-point date-time: whole days since 1899-12-30, the fraction the time
// of day. For days before that date the fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00). Wall-clock values: no time zone is applied.
ERP_TEXT_EXPORT double toDateTimeValue(const QDateTime& value);
ERP_TEXT_EXPORT QDateTime fromDateTimeValue(double value);

} // namespace text
