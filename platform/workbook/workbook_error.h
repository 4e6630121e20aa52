#pragma once

#include "platform/workbook/workbook_export.h"

#include <QString>

#include <stdexcept>

namespace workbook {

// A workbook that cannot be written as asked: a bad sheet name, a cell out of the sheet's range
// or out of row order, a folder that cannot be written, a file another program holds open.
class ERP_WORKBOOK_EXPORT WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace workbook
