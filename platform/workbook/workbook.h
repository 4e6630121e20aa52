#pragma once

#include "platform/workbook/workbook_export.h"

#include "platform/workbook/writer.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace workbook {

// A workbook as a form keeps it between exports: its file name and its worksheets' names. It
// starts with one worksheet, "Sheet1"; appended ones get the next free "SheetN". It holds no
// cells: open() starts a Writer on the file name with these worksheets, in order, and the
// cells are written through it.
class ERP_WORKBOOK_EXPORT Workbook {
public:
    Workbook();

    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }

    int sheetCount() const { return int(sheets_.size()); }
    const QStringList& sheetNames() const { return sheets_; }
    QString sheetName(int index) const;
    // Throws WorkbookError for a refused name (Writer::sheetNameProblem) or a bad index.
    void setSheetName(int index, const QString& name);
    // Appends a worksheet under the next free default name; its index.
    int addSheet();
    // Empties a worksheet. The cells live in the writer only, so there is nothing to drop; the
    // index is checked.
    void clearSheet(int index);

    // A writer on fileName() holding the worksheets; throws WorkbookError.
    std::unique_ptr<Writer> open(Writer::Options options = {}) const;

private:
    void checkIndex(int index) const;

    QString fileName_;
    QStringList sheets_;
};

} // namespace workbook
