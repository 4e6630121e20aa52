// Every platform writer that renames its file into place, through one table: the old file is
// replaced, never written over (a hard link to it still reads the old bytes); a write failing
// part-way keeps it and says the disk is full; a device is refused and left alone; the target's
// mode is kept.
#include "platform/file/file_error.h"
#include "platform/file/write_budget.h"
#include "platform/matrix/preview_window.h"
#include "platform/report/archive_device.h"
#include "platform/report/pdf_device.h"
#include "platform/workbook/writer.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts several file writers through the same tests by way of a table whose rows hold a name, a
// target file name and a function that writes to a given path. The fixture lays down an old file
// under the row's name, the test calls the function, and the outcome is judged from the disk and
// from the FileError that comes out. Shortage of space is produced either by the static write
// budget or by a tiny mounted file system. A new writer joins all the tests by getting a row.
report::Page reportPage()
{
    report::Page page;
    page.number = 1;
    page.size = QSizeF(210, 297);
    return page;
}

// Takes the base class so that both report devices get the same job. The page has to fall between
// beginJob and endJob.
void writeReport(report::Device& device)
{
    device.beginJob(QStringLiteral("Mapa"));
    device.addPage(reportPage());
    device.endJob();
}

// Serves three rows that differ only in the extension of the path. A FileError from saveTo passes
// through to the test, while a false result fails the ASSERT.
void savePreview(const QString& path)
{
    matrix::Page page;
    // Twenty items of about 30 characters come to roughly 600, far beyond the budget of 16 used
    // below.
    for (int line = 1; line <= 20; ++line)
        page.add(matrix::Item{line, 1, QStringLiteral("Conhecimento de frete, linha %1").arg(line)});
    matrix::PreviewWindow preview({page}, matrix::PageSetup{}, QStringLiteral("Conhecimentos"));
    ASSERT_TRUE(preview.saveTo(path));
}

struct Writer {
    const char* name;
    const char* file;
    std::function<void(const QString&)> write;
};

// googletest finds this by argument-dependent lookup, so it must stay in Writer's namespace.
// Failures then show the row's name instead of raw bytes.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

// Each function builds its writer as a local object, so it is destroyed, even on a throw, before
// the test looks at the folder.
const Writer kWriters[] = {
    {"pdf device", "mapa.pdf", [](const QString& path) { report::PdfDevice pdf(path); writeReport(pdf); }},
    {"archive device", "mapa.rpa", [](const QString& path) { report::ArchiveDevice archive(path); writeReport(archive); }},
    {"workbook", "mapa.xlsx",
     [](const QString& path) {
         workbook::Writer book(path);
         const int sheet = book.addSheet(QStringLiteral("Relatório"));
         for (int row = 0; row < 50; ++row)
             book.writeText(sheet, row, 0, QStringLiteral("linha %1").arg(row));
         book.save();
     }},
    {"matrix preview pdf", "ctrc.pdf", savePreview},
    {"matrix preview text", "ctrc.txt", savePreview},
    {"matrix preview escp", "ctrc.prn", savePreview},
};

QByteArray read(const QString& path)
{
    // The placeholder differs from oldBytes, so a lost old file fails the comparison instead of
    // passing as empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList names(const QString& dir)
{
    QStringList list = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    list.sort();
    return list;
}

class WritersTest : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override
    {
        target = dir.file(QString::fromLatin1(GetParam().file));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldBytes);
        // Closing flushes the buffered bytes, so the old file is complete on disk before a writer
        // meets it.
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    }
    void TearDown() override { file::WriteBudget::clear(); }

    testsupport::TempDir dir;
    QString target;
    const QByteArray oldBytes = QByteArray("o arquivo antigo, que ninguém deve perder");
};

TEST_P(WritersTest, ReplacesTheOldFileInOneStepAndKeepsItsMode)
{
    const QString link = dir.file("antigo.link");
    // Both names now share one inode. A rename gives only the target a new one, whereas truncating
    // and rewriting would change the bytes seen through both.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    GetParam().write(target);
    EXPECT_EQ(read(link), oldBytes) << "written over the old file instead of beside it";
    const QByteArray now = read(target);
    EXPECT_NE(now, oldBytes);
    EXPECT_GT(now.size(), 0);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    QStringList expected{QStringLiteral("antigo.link"), QString::fromLatin1(GetParam().file)};
    expected.sort();
    // The exact list also proves that no partial file stayed behind.
    EXPECT_EQ(names(dir.path()), expected);
}

TEST_P(WritersTest, AWriteFailingPartWayKeepsTheOldFileAndLeavesNoPartialFile)
{
    // Set after SetUp has written the old file. The error must leave the writer's ordinary calls,
    // since a throw from a destructor would by default end the program.
    file::WriteBudget::set(16);
    try {
        GetParam().write(target);
        FAIL() << "a failed write was reported as done";
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::DiskFull) << e.what();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Disco cheio"))) << e.what();
    }
    // TearDown does this too, for the case where FAIL returns early.
    file::WriteBudget::clear();
    EXPECT_EQ(read(target), oldBytes);
    EXPECT_EQ(names(dir.path()), QStringList{QString::fromLatin1(GetParam().file)});
}

TEST_P(WritersTest, ADeviceIsRefusedAndLeftAlone)
{
    struct stat before, after;
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    try {
        // The path has no extension, yet the refusal is expected from every row, whatever format
        // the writer would have chosen.
        GetParam().write(QStringLiteral("/dev/null"));
        FAIL() << "wrote onto /dev/null";
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::NotRegularFile) << e.what();
    }
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

// A small file system mounted for the test (root only; without root the write budget above stands
// in for it), filled up before the writer runs, so the disk really is full. Unmounted whatever
// happens.
class FullFileSystem {
public:
    explicit FullFileSystem(const QString& folder) : folder_(QFile::encodeName(folder))
    {
        // Without root the mount is not attempted, and a root that may not mount gets false as
        // well. Both cases end in a skipped test.
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;
    bool mounted() const { return mounted_; }

    // Takes every free block.
    void fill() const
    {
        QFile filler(QFile::decodeName(folder_) + QStringLiteral("/filler"));
        // Unbuffered, so each write reaches the file system and a shortage shows in its result at
        // once.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, 'f');
        // Ends on a short count or -1. With 64k there is room for at most 65536 / 512 = 128
        // blocks.
        while (filler.write(block) == block.size()) {
        }
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

TEST_P(WritersTest, OnAFullFileSystemTheOldFileStays)
{
    testsupport::TempDir mountPoint;
    // Declared after mountPoint, so it is destroyed first: the unmount comes before the temporary
    // folder is removed.
    const FullFileSystem full(mountPoint.path());
    if (!full.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const QString onFull = mountPoint.file(QString::fromLatin1(GetParam().file));
    {
        QFile old(onFull);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldBytes);
    }
    full.fill();
    try {
        GetParam().write(onFull);
        FAIL() << "a write on a full disk was reported as done";
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::DiskFull) << e.what();
    }
    EXPECT_EQ(read(onFull), oldBytes);
    QStringList expected{QStringLiteral("filler"), QString::fromLatin1(GetParam().file)};
    expected.sort();
    // filler is still there, so the disk is full to the end and removing the partial file cannot
    // have depended on free space.
    EXPECT_EQ(names(mountPoint.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WritersTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             // Spaces are not allowed in test names, so "pdf device" becomes
                             // pdf_device. The results must stay unique across the table.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
