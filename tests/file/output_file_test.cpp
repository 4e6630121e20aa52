// file::OutputFile on its own: what reaches the target, its mode, the refused targets, the
// messages in each language and the partial files of killed runs.
#include "platform/file/file_messages.h"
#include "platform/file/output_file.h"
#include "platform/file/partial_files.h"
#include "platform/file/write_budget.h"
#include "platform/lang/translator.h"
#include "tests/support/dead_process.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks a writer that keeps new bytes beside the target until commit, by driving it in a
// temporary folder and then reading back the target's bytes, its mode and the names in the folder.
// Errors come by two routes: the constructor throws for a target it refuses, while a failed write
// returns -1 and is thrown as a FileError at commit. The write budget and the message language are
// static state shared between tests, so the fixture puts both back afterwards.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

mode_t modeOf(const QString& path)
{
    // Gives 0 when stat fails, which matches none of the modes expected here. The mask drops the
    // file type bits.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Everything in the folder but the given names: partial files left behind.
QStringList leftovers(const QString& dir, const QStringList& expected)
{
    // Hidden is needed because partial names begin with a dot. System adds pipes and dangling
    // links, which would otherwise go unseen.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

class OutputFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so a budget of 5 or language 3 cannot leak into tests
        // that expect the Portuguese texts.
        file::WriteBudget::clear();
        file::FileMessages::translator().setLanguage(1);
    }
    testsupport::TempDir dir;
};

TEST_F(OutputFileTest, TheTargetChangesOnlyAtCommitAndANewFileTakesTheUmask)
{
    const QString target = dir.file("mapa.txt");
    // 0666 & ~027 is 0640, the mode checked below. The umask belongs to the whole process, hence
    // the restore.
    const mode_t previous = ::umask(027);
    {
        file::OutputFile out(target);
        out.write("conteúdo novo");
        EXPECT_FALSE(QFile::exists(target));
        out.commit();
    }
    ::umask(previous);
    EXPECT_EQ(read(target), QByteArray("conteúdo novo"));
    EXPECT_EQ(modeOf(target), mode_t(0640));
    EXPECT_TRUE(leftovers(dir.path(), {"mapa.txt"}).isEmpty());
}

TEST_F(OutputFileTest, AnExistingTargetKeepsItsModeAndAnUncommittedFileLeavesItAlone)
{
    const QString target = dir.file("mapa.txt");
    put(target, "antigo");
    // 0604 is neither a private 0600 nor the common 0644, so finding it after the commit shows
    // that the mode was taken from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    {
        // Leaves scope without a commit. Its partial file has to go with it, which the leftovers
        // check at the end covers.
        file::OutputFile abandoned(target);
        abandoned.write("nunca gravado");
    }
    EXPECT_EQ(read(target), QByteArray("antigo"));
    file::OutputFile out(target);
    out.write("novo");
    out.commit();
    EXPECT_EQ(read(target), QByteArray("novo"));
    EXPECT_EQ(modeOf(target), mode_t(0604));
    EXPECT_TRUE(leftovers(dir.path(), {"mapa.txt"}).isEmpty());
}

TEST_F(OutputFileTest, AWriteFailingPartWayKeepsTheOldFileAndSaysTheDiskIsFull)
{
    const QString target = dir.file("mapa.txt");
    put(target, "antigo");
    // Ten bytes against a budget of 5 make the write below run out midway.
    file::WriteBudget::set(5);
    file::OutputFile out(target);
    EXPECT_EQ(out.write("0123456789"), -1);
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.write("x"), -1); // the failure stays
    try {
        out.commit();
        FAIL() << "committed a half-written file";
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::DiskFull);
        EXPECT_EQ(e.message(), QStringLiteral("Disco cheio: não foi possível gravar o arquivo \"%1\".").arg(target));
    }
    EXPECT_EQ(read(target), QByteArray("antigo"));
    // out is still alive here, so the partial file must be gone once commit has thrown, without
    // waiting for the destructor.
    EXPECT_TRUE(leftovers(dir.path(), {"mapa.txt"}).isEmpty());
}

TEST_F(OutputFileTest, MessagesFollowTheLanguage)
{
    file::FileMessages::translator().setLanguage(2);
    EXPECT_EQ(file::FileMessages::fromSystemError("/x/y.pdf", ENOSPC).message(),
              QStringLiteral("Disco lleno: no se pudo grabar el archivo \"/x/y.pdf\"."));
    file::FileMessages::translator().setLanguage(3);
    EXPECT_EQ(file::FileMessages::fromSystemError("/x/y.pdf", EACCES).message(),
              QStringLiteral("The folder \"/x\" cannot be written: the file \"/x/y.pdf\" could not be written."));
}

TEST_F(OutputFileTest, RefusesEveryTargetThatIsNotARegularFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    // alvo is not created, so the link dangles: a check that followed it would see a missing file
    // and accept the target.
    ASSERT_TRUE(QFile::link(dir.file("alvo"), dir.file("link.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe")).constData(), 0600), 0);
    struct stat before;
    // For root, a rename could turn /dev/null into a plain file, so its type and device number are
    // compared before and after.
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    for (const QString& target : {QStringLiteral("/dev/null"), dir.file("pasta"), dir.file("link.txt"), dir.file("pipe")}) {
        try {
            file::OutputFile out(target);
            FAIL() << "accepted " << target.toStdString();
        } catch (const file::FileError& e) {
            EXPECT_EQ(e.reason(), file::FileError::Reason::NotRegularFile) << target.toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("não é um arquivo comum"))) << e.what();
        }
    }
    struct stat after;
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_TRUE(leftovers(dir.path(), {"pasta", "link.txt", "pipe"}).isEmpty());
    EXPECT_TRUE(leftovers("/dev", {}).filter(QStringLiteral(".part")).isEmpty());
}

TEST_F(OutputFileTest, AFolderThatCannotBeWrittenOrIsMissingIsSaid)
{
    try {
        file::OutputFile out(dir.file("falta/x.txt"));
        FAIL();
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::FolderMissing);
    }
    // Root bypasses permission bits. The skip stands after the missing-folder check so that root
    // still runs that part.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes any folder";
    ASSERT_TRUE(QDir(dir.path()).mkdir("fechada"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("fechada")).constData(), 0500), 0);
    try {
        file::OutputFile out(dir.file("fechada/x.txt"));
        FAIL();
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::FolderNotWritable);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Sem permissão para gravar na pasta"))) << e.what();
    }
    ::chmod(QFile::encodeName(dir.file("fechada")).constData(), 0700);
}

TEST_F(OutputFileTest, ATargetThatAppearedMeanwhileIsNotReplacedWhenAskedSo)
{
    const QString target = dir.file("erp.db");
    // The target is absent now and appears before commit, so a check made only on construction
    // would miss it.
    file::OutputFile out(target, file::OutputFile::Replace::IfAbsent);
    out.write("novo");
    put(target, "outro");
    try {
        out.commit();
        FAIL();
    } catch (const file::FileError& e) {
        EXPECT_EQ(e.reason(), file::FileError::Reason::Exists);
    }
    EXPECT_EQ(read(target), QByteArray("outro"));
    EXPECT_TRUE(leftovers(dir.path(), {"erp.db"}).isEmpty());
}

TEST_F(OutputFileTest, ANewOutputClearsOnlyThePartialFilesOfEndedProcesses)
{
    const QString dead = QString::number(testsupport::deadProcessId());
    const QString own = QString::number(::getpid());
    const QStringList gone{".mapa.pdf." + dead + ".Ab12Cd.part", ".mapa.pdf." + dead + ".part",
                           ".erp.db." + dead + ".Xy34Zw.part-journal"};
    // Each name misses one condition: process 1 is running, our own process is running, .bak
    // follows the .part ending, and the last lacks the leading dot.
    const QStringList kept{".mapa.pdf.1.Ab12Cd.part", ".mapa.pdf." + own + ".Ab12Cd.part",
                           ".mapa.pdf." + dead + ".Ab12Cd.part.bak", "mapa.pdf." + dead + ".Ab12Cd.part"};
    for (const QString& name : gone + kept)
        put(dir.file(name), "x");
    // A folder with a matching name must survive as well.
    ASSERT_TRUE(QDir(dir.path()).mkdir(".pasta." + dead + ".Ab12Cd.part"));

    // Construction alone triggers the clearing, and it covers partial files of other targets than
    // outro.txt.
    file::OutputFile out(dir.file("outro.txt"));
    QStringList left = leftovers(dir.path(), {});
    // out is still open, so its own partial file is in the folder and must not count as a
    // leftover.
    left.removeAll(QFileInfo(out.partialPath()).fileName());
    left.sort();
    QStringList expected = kept + QStringList{".pasta." + dead + ".Ab12Cd.part"};
    expected.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
