#pragma once

#include "platform/text/text_export.h"

#include <QString>

namespace text {

// Upper-cases the letters a to z only; accented letters and everything else stay as they are
// ("ação" → "AçãO"), as the database's own comparisons expect.
ERP_TEXT_EXPORT QString upperAscii(const QString& value);

} // namespace text
