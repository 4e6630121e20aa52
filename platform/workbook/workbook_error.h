#pragma once

#include "platform/workbook/workbook_export.h"

#include "platform/error/error.h"

#include <QString>

namespace workbook {

// A workbook that cannot be written as asked: a bad sheet name, a cell out of the sheet's range
// or out of row order, a folder that cannot be written, a file another program holds open.
class ERP_WORKBOOK_EXPORT WorkbookError : public error::Error {
public:
    explicit WorkbookError(const QString& message, error::Kind kind = error::Kind::Failed) : error::Error(message, kind) {}
};

} // namespace workbook
