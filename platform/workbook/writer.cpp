/*
 * Turns checked cell writes into an .xlsx file through libxlsxwriter, with two threads taking
 * turns on one workbook. A cell call validates its place on the caller's thread and queues the
 * value; Private::write() later passes whole batches to the library. Adding a sheet or saving
 * touches the workbook from the caller's side, so both flush the queue first. save() then applies
 * the column widths, closes the book and commits the file, after which the null book makes later
 * cell and sheet calls throw. The destructor and failed saves go through discard(), which takes
 * down queue, book and file in that order.
 */
#include "platform/workbook/writer.h"

#include "platform/file/output_file.h"
#include "platform/workbook/cell_queue.h"
#include "platform/text/date_time_value.h"
#include "platform/workbook/workbook_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace workbook {

namespace {

QString lxwMessage(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// The lock file a spreadsheet program (LibreOffice, OpenOffice) leaves beside a file it has
// open: writing over that file would lose what the user is editing.
QString lockFileOf(const QString& path)
{
    // For "/tmp/x.xlsx" this gives "/tmp/.~lock.x.xlsx#".
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + u'#');
}

// libxlsxwriter prints its own "[ERROR]" lines on standard error: the caller gets the reason in
// the user's language instead, so those lines are kept off the terminal while it writes.
class QuietStandardError {
public:
    QuietStandardError()
    {
        // Text already buffered belongs on the real standard error, so it is flushed before the
        // switch. The descriptor is the whole process's: what other threads print there meanwhile
        // is dropped too.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without a saved copy the switch could not be undone, so it is not made.
        if (saved_ >= 0 && sink >= 0)
            ::dup2(sink, STDERR_FILENO);
        if (sink >= 0)
            ::close(sink);
    }
    ~QuietStandardError()
    {
        // Flushed while the sink is still in place, so that buffered library lines do not reach
        // the terminal after the restore.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// The system's reason for a failed close, when libxlsxwriter's error is one of writing a file.
int systemErrorOf(lxw_error error, int systemError)
{
    // For the other errors errno says nothing about the cause, so 0 is returned rather than an
    // unrelated reason.
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return systemError;
    default:
        return 0;
    }
}

struct Sheet {
    lxw_worksheet* sheet = nullptr;
    QString name;
    // The last row accepted, -1 before the first cell, so that row 0 passes the order check.
    int currentRow = -1;
    std::map<int, double> widths;
};

} // namespace

struct Writer::Private {
    QString path;
    std::unique_ptr<file::OutputFile> file;
    Options options;
    // Null once the workbook is closed or discarded; this is also the test for whether the writer
    // still takes sheets and cells.
    lxw_workbook* book = nullptr;
    lxw_format* dateFormat = nullptr;
    lxw_format* dateTimeFormat = nullptr;
    std::vector<Sheet> sheets;
    QByteArray temporaryName; // libxlsxwriter keeps the pointer until close
    // The cells go to the library through the queue: the formats and the worksheets' cells are
    // the queue's thread's while it runs, the rest of the workbook the caller's after a flush.
    std::unique_ptr<CellQueue> queue;

    Sheet& sheetAt(int index)
    {
        if (!book)
            throw WorkbookError(QStringLiteral("The workbook %1 was saved already").arg(path));
        if (index < 0 || index >= int(sheets.size()))
            throw WorkbookError(QStringLiteral("The workbook %1 has no sheet %2").arg(path).arg(index));
        return sheets[size_t(index)];
    }

    // Checks a cell's place and keeps the row order constant-memory mode needs.
    Sheet& cell(int index, int row, int column)
    {
        // The order rule is per sheet and lets a row repeat: after row 5, another cell in row 5 is
        // accepted in any column order, while row 4 is refused. Without constant memory any order
        // passes.
        Sheet& s = sheetAt(index);
        if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
            throw WorkbookError(QStringLiteral("Cell (row %1, column %2) is outside a worksheet").arg(row).arg(column));
        if (options.constantMemory && row < s.currentRow)
            throw WorkbookError(QStringLiteral("Row %1 of sheet \"%2\" comes after row %3: rows are written in order")
                                    .arg(row)
                                    .arg(s.name)
                                    .arg(s.currentRow));
        s.currentRow = row;
        return s;
    }

    void check(lxw_error error, int row, int column)
    {
        // Thrown from write(), this is caught by the queue, which raises the message again on the
        // caller's thread at a later add or flush.
        if (error != LXW_NO_ERROR)
            throw WorkbookError(QStringLiteral("Cannot write cell (row %1, column %2): %3")
                                    .arg(row)
                                    .arg(column)
                                    .arg(lxwMessage(error)));
    }

    // On the queue's thread: the cells into the library, in the order they were added.
    void write(const CellQueue::Batch& batch)
    {
        // The sheets vector is read without a lock. That holds because addSheet() flushes before
        // growing it, and while batches are written the caller changes only currentRow and widths,
        // not the sheet pointer read here.
        for (const CellQueue::Cell& cell : batch.cells) {
            lxw_worksheet* sheet = sheets[size_t(cell.sheet)].sheet;
            const auto row = lxw_row_t(cell.row);
            const auto column = lxw_col_t(cell.column);
            switch (cell.kind) {
            case CellQueue::Cell::Kind::Text:
                check(worksheet_write_string(sheet, row, column, batch.textOf(cell), nullptr), cell.row, cell.column);
                break;
            case CellQueue::Cell::Kind::Number:
                check(worksheet_write_number(sheet, row, column, cell.number, nullptr), cell.row, cell.column);
                break;
            case CellQueue::Cell::Kind::DateTime:
                // A whole number of days has no time part. 45000 shows as 15/03/2023, while
                // 45000.5 shows as 15/03/2023 12:00:00.
                check(worksheet_write_number(sheet, row, column, cell.number,
                                             format(cell.number != std::floor(cell.number))),
                      cell.row, cell.column);
                break;
            }
        }
    }

    lxw_format* format(bool withTime)
    {
        // The reference lets the new format be stored in the member it was chosen from, so each of
        // the two is created at its first use and shared by all the sheets.
        lxw_format*& slot = withTime ? dateTimeFormat : dateFormat;
        if (!slot) {
            slot = workbook_add_format(book);
            if (!slot)
                throw WorkbookError(QStringLiteral("Cannot add a date format to %1").arg(path));
            format_set_num_format(slot, withTime ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
        }
        return slot;
    }

    void discard()
    {
        // The queue goes first: its destructor joins the writing thread, which may still be using
        // the book freed next. Each step leaves its member null, so a second call does nothing.
        queue.reset();
        if (book) {
            lxw_workbook_free(book);
            book = nullptr;
        }
        file.reset();
    }
};

Writer::Writer(const QString& path, Options options) : d(std::make_unique<Private>())
{
    d->path = path;
    d->options = options;
    // A path ending in a slash has an empty file name and is refused here, before any file is
    // made.
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        throw WorkbookError(QStringLiteral("No file name for the workbook: \"%1\"").arg(path));
    // Beside the target; file::FileError for a refused target or a folder that cannot be written.
    d->file = std::make_unique<file::OutputFile>(path);
    d->temporaryName = QFile::encodeName(d->file->partialPath());

    lxw_workbook_options lxwOptions{};
    lxwOptions.constant_memory = options.constantMemory ? LXW_TRUE : LXW_FALSE;
    lxwOptions.tmpdir = nullptr;
    lxwOptions.use_zip64 = LXW_FALSE;
    d->book = workbook_new_opt(d->temporaryName.constData(), &lxwOptions);
    if (!d->book) {
        d->discard();
        throw WorkbookError(QStringLiteral("Cannot start the workbook %1 (out of memory)").arg(path));
    }
    // Made last, since write() needs the book. The raw pointer stays valid because Private owns
    // the queue and discard() ends it before Private goes.
    d->queue = std::make_unique<CellQueue>([p = d.get()](const CellQueue::Batch& batch) { p->write(batch); });
}

Writer::~Writer()
{
    // The book is a plain pointer that destroying Private would not free, so discard() has to run
    // here.
    d->discard();
}

const QString& Writer::path() const
{
    return d->path;
}

QString Writer::sheetNameProblem(const QString& name)
{
    // Counted in code points, not QChars: a character outside the basic plane, such as an emoji,
    // takes two QChars but counts as one of the 31.
    const qsizetype length = name.toUcs4().size();
    if (length == 0)
        return QStringLiteral("A sheet name cannot be empty");
    if (length > 31)
        return QStringLiteral("The sheet name \"%1\" is longer than 31 characters").arg(name);
    // Both arguments go into one arg() call, so a "%2" inside the name itself is not taken for the
    // second place.
    for (QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        if (name.contains(c))
            return QStringLiteral("The sheet name \"%1\" holds the character %2").arg(name, c);
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return QStringLiteral("The sheet name \"%1\" starts or ends with an apostrophe").arg(name);
    return {};
}

int Writer::addSheet(const QString& name)
{
    if (!d->book)
        throw WorkbookError(QStringLiteral("The workbook %1 was saved already").arg(d->path));
    const QString problem = sheetNameProblem(name);
    if (!problem.isEmpty())
        throw WorkbookError(problem);
    for (const Sheet& s : d->sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            throw WorkbookError(QStringLiteral("The workbook has a sheet named \"%1\" already").arg(name));
    // The new worksheet changes the workbook, and push_back() may move the Sheet entries write()
    // reads, so the queue must be idle. A cell that failed earlier is therefore reported here too.
    d->queue->flush();
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(d->book, utf8.constData());
    if (!sheet)
        throw WorkbookError(QStringLiteral("Cannot add the sheet \"%1\"").arg(name));
    d->sheets.push_back(Sheet{sheet, name, -1, {}});
    return int(d->sheets.size()) - 1;
}

int Writer::sheetCount() const
{
    return int(d->sheets.size());
}

void Writer::writeText(int sheet, int row, int column, const QString& text)
{
    // The place is checked before queueing, so a bad index is refused at once and write() can use
    // the stored numbers unchecked.
    d->cell(sheet, row, column);
    // size() counts UTF-16 units, so a character outside the basic plane counts as two here.
    if (text.size() > kMaxTextLength)
        throw WorkbookError(QStringLiteral("The text of cell (row %1, column %2) is longer than %3 characters")
                                .arg(row)
                                .arg(column)
                                .arg(kMaxTextLength));
    d->queue->addText(sheet, row, column, text);
}

void Writer::writeNumber(int sheet, int row, int column, double value)
{
    d->cell(sheet, row, column);
    d->queue->addNumber(sheet, row, column, value);
}

void Writer::writeInteger(int sheet, int row, int column, qint64 value)
{
    // A double holds every integer exactly only up to 2^53; 9007199254740993, for one, is stored
    // as 9007199254740992.
    writeNumber(sheet, row, column, double(value));
}

void Writer::writeDateTime(int sheet, int row, int column, const QDateTime& value)
{
    // The 0.0 for an invalid value is a whole number, so it gets the format without a time.
    writeDateTimeValue(sheet, row, column, value.isValid() ? text::toDateTimeValue(value) : 0.0);
}

void Writer::writeDateTimeValue(int sheet, int row, int column, double value)
{
    d->cell(sheet, row, column);
    d->queue->addDateTime(sheet, row, column, value);
}

void Writer::setColumnWidth(int sheet, int column, double width)
{
    Sheet& s = d->sheetAt(sheet);
    if (column < 0 || column >= kMaxColumns)
        throw WorkbookError(QStringLiteral("Column %1 is outside a worksheet").arg(column));
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(width >= 0 && width <= 255))
        throw WorkbookError(QStringLiteral("A column width of %1 characters is outside 0 to 255").arg(width));
    // Only recorded here; save() passes it to the library. No flush is needed, and the last width
    // set for a column wins.
    s.widths[column] = width;
}

double Writer::columnWidth(int sheet, int column) const
{
    const Sheet& s = d->sheetAt(sheet);
    const auto found = s.widths.find(column);
    return found == s.widths.end() ? kDefaultColumnWidth : found->second;
}

void Writer::save()
{
    if (!d->book)
        throw WorkbookError(QStringLiteral("The workbook %1 was saved already").arg(d->path));
    // Checked before the remaining cells are written out. The refusal discards the book, so
    // another try needs a new Writer.
    if (QFileInfo::exists(lockFileOf(d->path))) {
        d->discard();
        throw WorkbookError(QStringLiteral("The file %1 is open in another program; close it and try again")
                                .arg(QDir::toNativeSeparators(d->path)));
    }
    try {
        // Also writes a batch that is only partly filled. Once it returns the queue is idle, and
        // this thread may use the library for the widths and the close.
        d->queue->flush();
    } catch (...) {
        d->discard();
        throw;
    }
    for (const Sheet& s : d->sheets)
        for (const auto& [column, width] : s.widths) {
            const lxw_error error = worksheet_set_column(s.sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
            if (error != LXW_NO_ERROR) {
                d->discard();
                throw WorkbookError(QStringLiteral("Cannot set the width of column %1: %2").arg(column).arg(lxwMessage(error)));
            }
        }
    // Closing writes the file and frees the workbook, whatever it returns.
    errno = 0;
    lxw_error closed;
    {
        // The block limits the redirection to the close: standard error is restored before any
        // failure is handled.
        QuietStandardError quiet;
        closed = workbook_close(d->book);
    }
    const int systemError = errno;
    // Cleared because the close has freed it: discard() would otherwise free it again, and later
    // writes would reach a dead workbook.
    d->book = nullptr;
    if (closed != LXW_NO_ERROR)
        d->file->fail(systemErrorOf(closed, systemError));
    try {
        // The target is replaced only here, after the library has closed the partial file.
        d->file->commit();
    } catch (...) {
        d->discard();
        throw;
    }
}

} // namespace workbook
