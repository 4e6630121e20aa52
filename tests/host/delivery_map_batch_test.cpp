// The delivery map's headless batch (erp-host delivery-map) with a progress: it counts the pages
// printed, and a cancel (what Ctrl+C does on the command line) stops the report after the page it
// was making and leaves every output as it was.
#include "host/delivery_map_batch.h"
#include "host/host_session.h"

#include "host/database/database_creator.h"
#include "platform/ui/progress.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing output fails a comparison with
// its old bytes just as a changed one does.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DeliveryMapBatch, CountsThePagesAndACancelLeavesTheOutputsAsTheyWere)
{
    // Declared before the session, so it is destroyed after it: the folder must outlive the
    // session that has its database open there.
    testsupport::TempDir dir;
    hostdb::CreateOptions options;
    options.path = dir.file(QStringLiteral("demo.db"));
    options.demo = true;
    host::HostSession session(hostdb::DatabaseCreator::create(options).path);
    session.loadLibrary();
    session.writeParameters(session.defaultParameters(1, 1));
    session.dbSync();

    host::DeliveryMapBatch::Request request;
    request.company = 0; // every company: the demo's manifests give several pages
    request.from = QDate(2024, 3, 5);
    request.to = QDate(2024, 3, 7);
    request.pdfPath = dir.file(QStringLiteral("mapa.pdf"));
    request.itemsPath = dir.file(QStringLiteral("mapa.tsv"));
    std::vector<int> counted;
    // The callback keeps each page count in order; the last one must equal the total the result
    // reports.
    ui::Progress counting([&](int done, int, const QString&) { counted.push_back(done); });
    request.progress = &counting;
    const host::DeliveryMapBatch::Result whole = host::DeliveryMapBatch::run(session, request);
    ASSERT_TRUE(whole.printed()) << whole.error.toStdString() << whole.messages.join(u'|').toStdString();
    // With a single page, a cancel after page 1 would stop nothing, and the second half of the
    // test would prove nothing.
    ASSERT_GT(whole.pages, 1);
    EXPECT_EQ(counted.back(), whole.pages);
    const QByteArray pdf = contents(request.pdfPath);
    const QByteArray items = contents(request.itemsPath);
    // Taken after the complete run, so the database and the two outputs are already in it; a file
    // the cancelled run leaves, hidden ones included, makes the later listing differ.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    // The callback captures the very object being constructed. That works because it runs only
    // once the batch reports a page, when the object is complete.
    ui::Progress cancelling([&](int done, int, const QString&) {
        if (done == 1)
            cancelling.cancel();
    });
    request.progress = &cancelling;
    // The same paths as the first run, so the bytes read above are what the cancelled run has to
    // leave in place.
    const host::DeliveryMapBatch::Result stopped = host::DeliveryMapBatch::run(session, request);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.printed());
    EXPECT_EQ(stopped.pages, 1) << "stopped after the first page";
    EXPECT_EQ(contents(request.pdfPath), pdf);
    EXPECT_EQ(contents(request.itemsPath), items);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files) << "no half-written file left";
}

// The names holding ".part" anywhere. QDir leaves out names starting with a dot unless Hidden is
// asked for, so without that flag a hidden partial file would go unnoticed.
QStringList partialFiles(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral(".part"));
}

// Replaces what the file held, since WriteOnly truncates; the bytes are on file once the QFile
// closes at the end. A failed ASSERT leaves only this helper, which is why it returns void, and
// the calling test goes on.
void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The old files are replaced, never written over: a hard link to each still reads its old bytes
// (a writer that opened its target directly would have changed them) while the paths hold the
// new report, items list and workbook.
TEST(DeliveryMapBatch, ReplacesEveryOutputInOneStep)
{
    testsupport::TempDir dir;
    hostdb::CreateOptions options;
    options.path = dir.file(QStringLiteral("demo.db"));
    options.demo = true;
    host::HostSession session(hostdb::DatabaseCreator::create(options).path);
    session.loadLibrary();
    session.writeParameters(session.defaultParameters(1, 1));
    session.dbSync();

    host::DeliveryMapBatch::Request request;
    request.company = 0;
    request.from = QDate(2024, 3, 5);
    request.to = QDate(2024, 3, 7);
    request.pdfPath = dir.file(QStringLiteral("mapa.pdf"));
    request.itemsPath = dir.file(QStringLiteral("mapa.tsv"));
    request.xlsxPath = dir.file(QStringLiteral("mapa.xlsx"));
    for (const QString& path : {request.pdfPath, request.itemsPath, request.xlsxPath}) {
        // Each file holds its own path, so a mix-up between the three outputs would show as well
        // as an overwrite.
        put(path, "old " + path.toUtf8());
        // The link is a second name for the same file, "mapa.pdf.old" for "mapa.pdf". Putting a
        // new file at the path leaves the link on the old one, whereas writing into the old file
        // would show through both names.
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".old").constData()), 0);
    }
    const host::DeliveryMapBatch::Result result = host::DeliveryMapBatch::run(session, request);
    ASSERT_TRUE(result.printed()) << result.error.toStdString() << result.messages.join(u'|').toStdString();
    for (const QString& path : {request.pdfPath, request.itemsPath, request.xlsxPath}) {
        EXPECT_EQ(contents(path + ".old"), "old " + path.toUtf8()) << "written over " << path.toStdString();
        // The old content was one short line with the path, so more than 1000 bytes means a new
        // file stands there.
        EXPECT_GT(contents(path).size(), 1000) << path.toStdString();
    }
    EXPECT_EQ(contents(request.pdfPath).left(5), QByteArray("%PDF-"));
    EXPECT_TRUE(partialFiles(dir.path()).isEmpty());
}

// erp-host delivery-map when its files cannot be written: a disk that fills up part-way, a device
// as a target, a run killed half-way. The old files stay, nothing partial is left behind (a
// killed run's files go with the next run in the folder), and the command says why.
class DeliveryMapCommand : public ::testing::Test {
protected:
    // googletest runs this once before the suite's first test, so the larger database is built a
    // single time. The folder is a static local because the database must last through every test
    // of the suite.
    static void SetUpTestSuite()
    {
        static testsupport::TempDir databaseDir;
        hostdb::CreateOptions options;
        options.path = databaseDir.file(QStringLiteral("scale.db"));
        options.demo = true;
        options.scale = 5; // a few seconds of printing: long enough to be killed in the middle
        database_ = hostdb::DatabaseCreator::create(options).path;
    }

    // The command line of a run that writes name.pdf, name.tsv and name.xlsx into this test's
    // folder, for company 0 and a period wide enough to take in the demo's manifests. Each option
    // is directly followed by its value, which lets a test find an option and replace the entry
    // after it.
    QStringList arguments(const QString& name) const
    {
        return {QStringLiteral("delivery-map"), QStringLiteral("--db"), database_, QStringLiteral("--company"),
                QStringLiteral("0"), QStringLiteral("--from"), QStringLiteral("01/01/2000"), QStringLiteral("--to"),
                QStringLiteral("31/12/2030"), QStringLiteral("--pdf"), dir.file(name + ".pdf"), QStringLiteral("--items"),
                dir.file(name + ".tsv"), QStringLiteral("--xlsx"), dir.file(name + ".xlsx"), QStringLiteral("--quiet")};
    }

    // Starts erp-host with a copy of this process's environment, so a budget reaches that one
    // child and no later run. An empty budget leaves the variable as inherited. A failed start
    // ends only this helper; the caller still goes on to its own wait.
    void start(QProcess& process, const QStringList& args, const QString& budget = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!budget.isEmpty())
            env.insert(QStringLiteral("ERP_FILE_WRITE_BUDGET"), budget);
        process.setProcessEnvironment(env);
        process.start(testsupport::binaryDir() + QStringLiteral("/bin/erp-host"), args);
        ASSERT_TRUE(process.waitForStarted());
    }

    void putOldFiles()
    {
        // Each file holds its own name, "old mapa.pdf" for example, which expectOldFiles compares
        // byte for byte.
        for (const char* name : {"mapa.pdf", "mapa.tsv", "mapa.xlsx"})
            put(dir.file(name), QByteArray("old ") + name);
    }

    void expectOldFiles(const char* when)
    {
        for (const char* name : {"mapa.pdf", "mapa.tsv", "mapa.xlsx"})
            EXPECT_EQ(contents(dir.file(name)), QByteArray("old ") + name) << when << ": " << name;
    }

    static QString database_;
    // Not static, unlike the database: googletest makes a new fixture object for each test, so
    // each starts with an empty folder and sees only its own partial files.
    testsupport::TempDir dir;
};

QString DeliveryMapCommand::database_;

TEST_F(DeliveryMapCommand, AFullDiskOrADeviceKeepsTheOldFilesAndSaysWhy)
{
    putOldFiles();
    QProcess full;
    // The budget makes the writing fail part-way, after the run has begun its files, which is the
    // case that could leave partial ones.
    start(full, arguments(QStringLiteral("mapa")), QStringLiteral("200000"));
    ASSERT_TRUE(full.waitForFinished(120000));
    const QString fullErr = QString::fromUtf8(full.readAllStandardError());
    EXPECT_EQ(full.exitCode(), 1) << fullErr.toStdString();
    // The path is matched only up to the folder, with the quote left open, because any of the
    // three outputs may be the one that runs out first.
    EXPECT_TRUE(fullErr.contains(QStringLiteral("Disco cheio: não foi possível gravar o arquivo \"%1").arg(dir.path())))
        << fullErr.toStdString();
    EXPECT_TRUE(full.readAllStandardOutput().isEmpty()) << "claimed a map it did not write";
    expectOldFiles("disk full");
    EXPECT_TRUE(partialFiles(dir.path()).isEmpty());

    struct stat before, after;
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    QStringList args = arguments(QStringLiteral("mapa"));
    // indexOf finds the option and the entry after it is its value. Only the PDF goes to the
    // device; the items list and workbook still name the old files, so they must survive a refusal
    // caused by another output.
    args[args.indexOf(QStringLiteral("--pdf")) + 1] = QStringLiteral("/dev/null");
    QProcess device;
    start(device, args);
    ASSERT_TRUE(device.waitForFinished(120000));
    const QString deviceErr = QString::fromUtf8(device.readAllStandardError());
    // A refused target ends with 2, a failure while writing with 1 as above.
    EXPECT_EQ(device.exitCode(), 2) << deviceErr.toStdString();
    EXPECT_TRUE(deviceErr.contains(QStringLiteral("\"/dev/null\" não é um arquivo comum"))) << deviceErr.toStdString();
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    // Replacing the target by a rename would leave a regular file at /dev/null. Still being a
    // character device with the same device number shows that the node was not replaced.
    EXPECT_TRUE(S_ISCHR(after.st_mode) && after.st_rdev == before.st_rdev);
    expectOldFiles("device");
    EXPECT_TRUE(partialFiles(dir.path()).isEmpty());

    // The reason comes in the language the library was bound with.
    QProcess english;
    // The operator appends to args itself, which still names /dev/null, so the same refusal is met
    // with another language.
    start(english, args << QStringLiteral("--language") << QStringLiteral("3"));
    ASSERT_TRUE(english.waitForFinished(120000));
    EXPECT_EQ(english.exitCode(), 2);
    EXPECT_TRUE(english.readAllStandardError().contains("\"/dev/null\" is not a regular file"));
}

TEST_F(DeliveryMapCommand, AKilledRunLeavesTheOldFilesAndTheNextRunClearsWhatItLeft)
{
    putOldFiles();
    QProcess killed;
    start(killed, arguments(QStringLiteral("mapa")));
    // Killed once its items list has grown well into the run.
    QElapsedTimer waited;
    waited.start();
    qint64 grown = 0;
    // Looks every 20 ms until some partial file reaches 200000 bytes, giving up after 60 seconds
    // or when the process is no longer running. The largest size seen is kept, so a file that
    // vanishes between the listing and the size check does not set it back.
    while (grown < 200000 && waited.elapsed() < 60000 && killed.state() == QProcess::Running) {
        QThread::msleep(20);
        for (const QString& name : partialFiles(dir.path()))
            grown = std::max(grown, QFileInfo(dir.file(name)).size());
    }
    ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it could be killed";
    // SIGKILL cannot be caught, so the run gets no chance to tidy up; Qt reports a process ended
    // by a signal as CrashExit.
    ASSERT_EQ(::kill(pid_t(killed.processId()), SIGKILL), 0);
    ASSERT_TRUE(killed.waitForFinished(10000));
    EXPECT_EQ(killed.exitStatus(), QProcess::CrashExit);
    expectOldFiles("killed");
    // Without a leftover here, finding none after the next run would prove nothing.
    ASSERT_FALSE(partialFiles(dir.path()).isEmpty()) << "the killed run left nothing to clear";

    QProcess next;
    // Other output names in the same folder: the leftovers must be cleared although they belong to
    // different targets, and the old mapa files must stay untouched.
    start(next, arguments(QStringLiteral("outro")));
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    EXPECT_EQ(partialFiles(dir.path()), QStringList()) << "the killed run's partial files are still there";
    expectOldFiles("after the next run");
    EXPECT_EQ(contents(dir.file("outro.pdf")).left(5), QByteArray("%PDF-"));
}

} // namespace
