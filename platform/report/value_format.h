#pragma once

#include "platform/report/report_export.h"

#include <QString>
#include <QVariant>

namespace report {

// A field value as a report prints it: numbers by the display format (the regional number
// masks) or in general notation without one; dates by the display format or as the short
// date, with the time when it is not midnight; null as empty text.
ERP_REPORT_EXPORT QString formatValue(const QVariant& value, const QString& displayFormat);

} // namespace report
