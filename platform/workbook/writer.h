#pragma once

#include "platform/workbook/workbook_export.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace workbook {

// Writes one .xlsx file. Cells go to libxlsxwriter in batches, written by a second thread while
// the caller makes the next ones (CellQueue); in constant-memory mode (the default) each sheet's
// rows are written in order and only the current row and a few batches are held in memory, so a
// sheet of any length costs the same memory. The file is built beside its target
// (file::OutputFile) and renamed into place by save(); a writer destroyed unsaved, or a failed
// save, leaves nothing behind and the target untouched, with its mode.
//
//   workbook::Writer out("/tmp/x.xlsx");
//   int sheet = out.addSheet("Relatório");
//   out.writeText(sheet, 0, 0, "NOME");
//   out.writeNumber(sheet, 1, 0, 12.5);
//   out.save();
class ERP_WORKBOOK_EXPORT Writer {
public:
    struct Options {
        bool constantMemory = true;
    };

    // Throws file::FileError when the target is refused or its folder cannot be written.
    explicit Writer(const QString& path, Options options);
    explicit Writer(const QString& path) : Writer(path, Options()) {}
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    const QString& path() const;

    // Sheet names: 1 to 31 characters, none of []:*?/\, not starting or ending with an
    // apostrophe, unique without regard to case. The reason a name is refused, or empty.
    static QString sheetNameProblem(const QString& name);

    // Adds a sheet after the others; its index. Throws WorkbookError for a refused name.
    int addSheet(const QString& name);
    int sheetCount() const;

    // Cells, rows and columns from 0. In constant-memory mode a row before the sheet's current
    // one is refused. Text longer than a cell holds (32,767 characters) is refused; an empty
    // text leaves the cell empty. These refusals come at once; a cell the library itself then
    // fails to take (out of memory) is reported by a later write or by save().
    void writeText(int sheet, int row, int column, const QString& text);
    void writeNumber(int sheet, int row, int column, double value);
    void writeInteger(int sheet, int row, int column, qint64 value);
    // A date-time with a date number format ("dd/mm/yyyy", with " hh:mm:ss" when it has a
    // time), so a spreadsheet shows a date. An invalid one is the date value 0.
    void writeDateTime(int sheet, int row, int column, const QDateTime& value);
    // The same from the platform's floating-point date-time (days since 1899-12-30).
    void writeDateTimeValue(int sheet, int row, int column, double value);

    // Width in characters of the default font; 8.43 until set.
    void setColumnWidth(int sheet, int column, double width);
    double columnWidth(int sheet, int column) const;

    // Writes the file and renames it into place; throws WorkbookError, or file::FileError when
    // the file could not be written (nothing left behind).
    // The writer takes no more cells afterwards.
    void save();

    static constexpr double kDefaultColumnWidth = 8.43;
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxTextLength = 32767;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace workbook
