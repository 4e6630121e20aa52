// The workbook writer: typed cells read back from the file, sheet names, widths, and files that
// are whole or not there at all.
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_error.h"
#include "platform/file/file_error.h"
#include "platform/workbook/writer.h"
#include "tests/support/temp_dir.h"
#include "tests/workbook/fixture/xlsx_reader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

using xlsxtest::Cell;

// Hidden files are included so that a leftover beginning with a dot would be noticed, as the lock
// file is. Folders are left out, and QDir sorts by name, so the lists can be compared directly.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class WriterTest : public ::testing::TestWithParam<bool> {
protected:
    testsupport::TempDir dir;
    // The parameter fills the first option: true is the constant memory mode and false the
    // in-memory one, as the suite's names at the end of its tests say.
    workbook::Writer::Options options() const { return {GetParam()}; }
};

TEST_P(WriterTest, TypedCellsSheetsAndWidthsReadBack)
{
    const QString path = dir.file("saida.xlsx");
    {
        // The inner block destroys the writer before the file is read, so the checks see only what
        // save() left on disk.
        workbook::Writer out(path, options());
        EXPECT_EQ(out.addSheet(QString::fromUtf8("Relatório")), 0);
        EXPECT_EQ(out.addSheet("Sheet2"), 1);
        out.writeText(0, 0, 0, "NOME");
        out.writeText(0, 0, 1, "VALOR");
        out.writeText(0, 1, 0, QString::fromUtf8("Açúcar & \"cia\" <ltda>"));
        out.writeNumber(0, 1, 1, 12.5);
        // Too large for 32 bits but well below 2^53, so the double read back can hold it exactly.
        out.writeInteger(0, 1, 2, 1234567890123LL);
        out.writeDateTime(0, 1, 3, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        out.writeDateTime(0, 1, 4, QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
        out.writeDateTime(0, 1, 5, QDateTime());
        out.writeText(0, 1, 6, "");
        // XML 1.0 does not allow the characters 0x01 and 0x0C, so writing them unchanged would
        // make the sheet unreadable. The checks below fix only the text around them, not what
        // takes their place.
        out.writeText(0, 1, 7, QString::fromUtf8("linha 1\r\nlinha 2\tfim\x01\x0c"));
        // The width is set after cells of that column were written, which has to work in both
        // modes.
        out.setColumnWidth(0, 0, 20);
        EXPECT_DOUBLE_EQ(out.columnWidth(0, 0), 20);
        EXPECT_DOUBLE_EQ(out.columnWidth(0, 1), workbook::Writer::kDefaultColumnWidth);
        out.save();
    }
    const QList<xlsxtest::Sheet> sheets = xlsxtest::readWorkbook(path);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].name, QString::fromUtf8("Relatório"));
    EXPECT_EQ(sheets[1].name, "Sheet2");
    EXPECT_TRUE(sheets[1].cells.isEmpty());
    const xlsxtest::Sheet& s = sheets[0];
    EXPECT_EQ(s.at(0, 0).text, "NOME");
    EXPECT_EQ(s.at(1, 0).type, Cell::Type::Text);
    EXPECT_EQ(s.at(1, 0).text, QString::fromUtf8("Açúcar & \"cia\" <ltda>"));
    EXPECT_EQ(s.at(1, 1).type, Cell::Type::Number);
    EXPECT_DOUBLE_EQ(s.at(1, 1).number, 12.5);
    EXPECT_EQ(s.at(1, 1).format, "");
    EXPECT_DOUBLE_EQ(s.at(1, 2).number, 1234567890123.0);
    // Dates are stored as day numbers: 1 January 2024 is 45292, and 64 days later 5 March is
    // 45356. The time is the fraction of a day, so 18:00 adds 0.75. Midnight gets the format
    // without a time.
    EXPECT_DOUBLE_EQ(s.at(1, 3).number, 45356);
    EXPECT_EQ(s.at(1, 3).format, "dd/mm/yyyy");
    EXPECT_DOUBLE_EQ(s.at(1, 4).number, 45356.75);
    EXPECT_EQ(s.at(1, 4).format, "dd/mm/yyyy hh:mm:ss");
    EXPECT_DOUBLE_EQ(s.at(1, 5).number, 0);
    EXPECT_EQ(s.at(1, 5).format, "dd/mm/yyyy") << "an invalid date is the date value 0";
    EXPECT_EQ(s.at(1, 6).type, Cell::Type::Missing) << "an empty text leaves the cell empty";
    EXPECT_TRUE(s.at(1, 7).text.startsWith("linha 1")) << "control characters keep the XML valid";
    EXPECT_TRUE(s.at(1, 7).text.contains("linha 2\tfim"));
    EXPECT_DOUBLE_EQ(s.widths.value(0), 20.0 + 0.7109375) << "the file stores the width with its padding";
    EXPECT_EQ(filesIn(dir.path()), QStringList{"saida.xlsx"});
}

// Enough cells for several of the batches a second thread writes, with a sheet added while
// cells are on their way: every cell comes back in its place, with its type and format.
TEST_P(WriterTest, ManyRowsComeBackInTheirPlaces)
{
    const QString path = dir.file("muitas.xlsx");
    constexpr int kRows = 12000;
    // Every seventh row, starting at 0, has letters outside ASCII, so texts whose byte and
    // character lengths differ are mixed with plain ones.
    const auto text = [](int row) {
        return row % 7 ? QStringLiteral("linha %1").arg(row) : QString::fromUtf8("ação nº %1").arg(row);
    };
    // Odd rows get a quarter of a day, which is 06:00: row 401 gives 45000 + 1 + 0.25 = 45001.25.
    // A quarter is exact in binary, so nothing is lost to rounding.
    const auto date = [](int row) { return 45000.0 + row % 400 + (row % 2 ? 0.25 : 0.0); };
    {
        workbook::Writer out(path, options());
        out.addSheet("Dados");
        for (int row = 0; row < kRows; ++row) {
            out.writeText(0, row, 0, text(row));
            out.writeNumber(0, row, 1, row * 1.5);
            out.writeDateTimeValue(0, row, 2, date(row));
            // Row 6000 of the first sheet is already handed over here and 5999 rows are still to
            // come, so the new sheet must not disturb the order or the place of either part.
            if (row == kRows / 2) {
                EXPECT_EQ(out.addSheet("Outra"), 1);
                out.writeInteger(1, 0, 0, 7);
            }
        }
        out.save();
    }
    const QList<xlsxtest::Sheet> sheets = xlsxtest::readWorkbook(path);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_DOUBLE_EQ(sheets[1].at(0, 0).number, 7);
    const xlsxtest::Sheet& s = sheets[0];
    ASSERT_EQ(s.rowCount(), kRows);
    // Exactly 36000 cells: none lost, and none added to the sheet by mistake.
    ASSERT_EQ(s.cells.size(), 3 * kRows);
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        // ASSERT rather than EXPECT, so a shift in the rows stops at the first wrong one instead
        // of reporting thousands.
        ASSERT_EQ(s.at(row, 0).text, text(row));
        ASSERT_DOUBLE_EQ(s.at(row, 1).number, row * 1.5);
        ASSERT_DOUBLE_EQ(s.at(row, 2).number, date(row));
        ASSERT_EQ(s.at(row, 2).format, row % 2 ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, WriterTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ConstantMemory" : "InMemory"; });

TEST(WorkbookWriter, RefusedSheetNamesAndCells)
{
    testsupport::TempDir dir;
    workbook::Writer out(dir.file("x.xlsx"));
    // The second name has 32 characters, one over the limit. The others are empty, hold a
    // forbidden character, or begin or end with an apostrophe.
    const QString refused[] = {"", "1234567890123456789012345678901X", "a[b", "a]b", "a:b", "a*b", "a?b",
                               "a/b", "a\\b", "'inicio", "fim'"};
    for (const QString& name : refused)
        EXPECT_THROW(out.addSheet(name), workbook::WorkbookError) << name.toStdString();
    out.addSheet(QString::fromUtf8("Relatório"));
    // Only the ASCII letters change case here; the accented one is the same in both names. The
    // comparison must therefore ignore case.
    EXPECT_THROW(out.addSheet(QString::fromUtf8("RELATóRIO")), workbook::WorkbookError) << "names are unique";
    // Index 1 also shows that the refused names took no place in the numbering.
    EXPECT_EQ(out.addSheet("1234567890123456789012345678901"), 1) << "31 characters fit";

    // Sheets 0 and 1 exist, so 2 is the first index outside. In the same way kMaxRows and
    // kMaxColumns are counts, and as zero-based indexes they are the first ones refused.
    EXPECT_THROW(out.writeNumber(2, 0, 0, 1), workbook::WorkbookError) << "no such sheet";
    EXPECT_THROW(out.writeNumber(0, workbook::Writer::kMaxRows, 0, 1), workbook::WorkbookError);
    EXPECT_THROW(out.writeNumber(0, 0, workbook::Writer::kMaxColumns, 1), workbook::WorkbookError);
    EXPECT_THROW(out.writeText(0, 0, 0, QString(workbook::Writer::kMaxTextLength + 1, u'x')), workbook::WorkbookError);
    // Accepted although row kMaxRows was tried above: a refused cell must not move the writer's
    // current row forward.
    out.writeNumber(0, 5, 0, 1);
    EXPECT_THROW(out.writeNumber(0, 4, 0, 1), workbook::WorkbookError) << "rows are streamed in order";
    // Going back is refused only for rows; another cell in the current row is still welcome.
    out.writeNumber(0, 5, 1, 1);
}

TEST(WorkbookWriter, AFailedOrAbandonedSaveLeavesTheTargetAsItWas)
{
    testsupport::TempDir dir;
    // A folder that does not exist: refused at once.
    EXPECT_THROW(workbook::Writer(dir.file("falta/x.xlsx")), file::FileError);

    const QString path = dir.file("aberto.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("conteudo anterior");
    old.close();
    // Abandoned, small and while its cells are still being written (as a cancelled export).
    for (const int rows : {1, 40000}) {
        // Destroyed at the end of each round without save(). With 40000 rows there are 80000
        // cells, enough for a second thread to be still at work when the destructor has to drop
        // everything.
        workbook::Writer abandoned(path);
        abandoned.addSheet("Sheet1");
        for (int row = 0; row < rows; ++row) {
            abandoned.writeText(0, row, 0, "nunca salvo");
            abandoned.writeNumber(0, row, 1, row);
        }
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{"aberto.xlsx"});
    // Another program holds the file open (its lock file beside it).
    QFile lock(dir.file(".~lock.aberto.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    {
        // Creating the writer and adding a sheet are outside the try, so they must succeed despite
        // the lock. It is save() that has to refuse.
        workbook::Writer out(path);
        out.addSheet("Sheet1");
        try {
            out.save();
            ADD_FAILURE() << "saved over an open file";
        } catch (const workbook::WorkbookError& e) {
            EXPECT_TRUE(e.message().contains("open in another program")) << e.what();
        }
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "conteudo anterior");
    old.close();
    EXPECT_EQ(filesIn(dir.path()), QStringList({".~lock.aberto.xlsx#", "aberto.xlsx"}));

    // A folder in the target's place is refused before anything is written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta.xlsx"));
    EXPECT_THROW(workbook::Writer(dir.file("pasta.xlsx")), file::FileError);
    // Still the lock file and the old workbook; the folder itself is not counted by filesIn().
    EXPECT_EQ(filesIn(dir.path()).size(), 2);
}

// libxlsxwriter's own failure, without root: a file size limit makes its writes fail as a full
// disk would. Its "[ERROR]" lines stay off the terminal; the reason comes in Portuguese.
TEST(WorkbookWriter, ALibraryWriteFailureKeepsTheOldFileAndSaysWhyQuietly)
{
    testsupport::TempDir dir;
    const QString path = dir.file("mapa.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("conteudo anterior");
    old.close();

    workbook::Writer out(path);
    const int sheet = out.addSheet("Sheet1");
    // The multiplier makes every text different, so the data written is far larger than the 4096
    // bytes allowed below.
    for (int row = 0; row < 3000; ++row)
        out.writeText(sheet, row, 0, QStringLiteral("linha %1 de um mapa que não cabe").arg(row * 7919));
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. When it is ignored, the write beyond the
    // limit fails with an error that the library can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, which is what makes the restore after save() possible.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    QString message;
    try {
        out.save();
    } catch (const file::FileError& e) {
        // If save() does not throw, the message stays empty and the check of its wording fails.
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit is already restored here, before the captured text is read and before any
    // assertion can leave the test early.
    const std::string printed = testing::internal::GetCapturedStderr();
    std::signal(SIGXFSZ, previous);

    // Either wording is accepted: one names the size as the reason, the other only says that the
    // file could not be written.
    EXPECT_TRUE(message.startsWith(QStringLiteral("O arquivo \"%1\" passou do tamanho").arg(path))
                || message.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(path)))
        << message.toStdString();
    EXPECT_EQ(printed.find("[ERROR]"), std::string::npos) << printed;
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "conteudo anterior");
    // The writer is still alive at this point, so the failed save() itself must have removed its
    // partial files, not the destructor.
    EXPECT_EQ(filesIn(dir.path()), QStringList({"mapa.xlsx"}));
}

TEST(WorkbookComponent, KeepsSheetNamesBetweenWrites)
{
    testsupport::TempDir dir;
    workbook::Workbook book;
    // A new book already has one sheet, which is why the first addSheet() returns 1.
    EXPECT_EQ(book.sheetNames(), QStringList{"Sheet1"});
    EXPECT_EQ(book.addSheet(), 1);
    book.setSheetName(0, QString::fromUtf8("Relatório"));
    // The new name follows the number of sheets: the third one is "Sheet3", even though "Sheet1"
    // has been renamed and is free again.
    EXPECT_EQ(book.addSheet(), 2);
    EXPECT_EQ(book.sheetNames(), QStringList({QString::fromUtf8("Relatório"), "Sheet2", "Sheet3"}));
    EXPECT_THROW(book.setSheetName(1, ""), workbook::WorkbookError);
    // Differs from the existing "Sheet3" only in case, so it counts as a duplicate, as it does in
    // the writer.
    EXPECT_THROW(book.setSheetName(1, "sheet3"), workbook::WorkbookError);
    EXPECT_THROW(book.clearSheet(3), workbook::WorkbookError);

    book.setFileName(dir.file("livro.xlsx"));
    // The writer comes with the book's three sheets already added, so index 0 can be written
    // without calling addSheet().
    auto out = book.open();
    out->writeText(0, 0, 0, "A");
    out->save();
    const auto sheets = xlsxtest::readWorkbook(dir.file("livro.xlsx"));
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[2].name, "Sheet3");
    EXPECT_EQ(sheets[0].at(0, 0).text, "A");
}

} // namespace
