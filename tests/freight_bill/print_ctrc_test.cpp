// erp-host print-ctrc end to end: the host program loads the library, opens its freight bill
// window headless on a small demo database, selects bills and calls the layout's export; the
// ESC/P it writes is read back.
#include "host/database/database_creator.h"
#include "platform/data/connection.h"
#include "platform/matrix/escp_decoder.h"
#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = testsupport::HostOutcome;

// Runs the print-ctrc command and judges it by its exit code, its messages and the files it
// leaves. All tests share one demo database, created before the first of them, while each test has
// its own temporary folder for inputs and outputs; a test that has to damage the database works on
// a copy. ESC/P output goes from read through EscpDecoder to find, which looks an item up by its
// text. The exit codes expected are 0 for a finished job, 2 for input that is refused and 1 for a
// job that fails while it runs.
class PrintCtrc : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, so that the folder object lasts until the program ends: demo_ keeps only a path
        // into it, and every later test opens the file there.
        static testsupport::TempDir demoDir;
        hostdb::CreateOptions options;
        options.path = demoDir.file(QStringLiteral("demo.db"));
        options.demo = true;
        demo_ = hostdb::DatabaseCreator::create(options).path;
    }

    // An empty database means the shared demo one. The environment entries are passed on to the
    // host program for this run, which is how one test makes the disk fill up.
    Outcome run(QStringList args, const QString& database = {}, const QByteArray& input = {},
                const QStringList& environment = {})
    {
        args.prepend(QStringLiteral("print-ctrc"));
        args << QStringLiteral("--db") << (database.isEmpty() ? demo_ : database);
        return testsupport::runHost(args, environment, input);
    }

    // A failed ASSERT_TRUE returns from this helper only; the failure is recorded but the calling
    // test goes on. The file is closed when the QFile goes out of scope, so the bytes are there
    // before the host program starts.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir_.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that is missing or cannot be opened reads as an empty array, just like an empty file.
    // Where that matters the tests check existence or size as well.
    QByteArray read(const QString& name) const
    {
        QFile file(dir_.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The decoded item whose text is `text` on a page.
    static const matrix::DecodedItem* find(const matrix::DecodedPage& page, const QString& text)
    {
        // Takes the first item whose whole text matches after trimming; "05" does not find
        // "05/03/2024". The pointer leads into the page, so it is good only as long as the decoded
        // job is kept.
        for (const matrix::DecodedItem& item : page.items)
            if (item.text.trimmed() == text)
                return &item;
        return nullptr;
    }

    static QString demo_;
    testsupport::TempDir dir_;
};

QString PrintCtrc::demo_;

TEST_F(PrintCtrc, FirstLayoutWritesEscpItemsAndTextInTheOrderGiven)
{
    // The numbers are deliberately not ascending: the pages must follow the order given, not the
    // order of the list.
    const Outcome r = run({"--layout", "1", "--bills", "1242,1234,1236", "--escp", dir_.file("a.escp"), "--items",
                       dir_.file("a.tsv"), "--text", dir_.file("a.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("3 bill(s), 3 page(s)"))) << r.out.toStdString();

    const matrix::DecodedJob job = matrix::EscpDecoder::decode(read("a.escp"));
    ASSERT_EQ(job.pages.size(), 3);
    EXPECT_EQ(job.formLengthLines, 36);
    EXPECT_EQ(job.linesPerInch, 6);
    const char* const bills[] = {"001242", "001234", "001236"};
    for (int page = 0; page < 3; ++page) {
        const matrix::DecodedItem* number = find(job.pages[page], QLatin1String(bills[page]));
        ASSERT_TRUE(number) << page;
        EXPECT_EQ(number->line, 3);
        // Columns of a decoded item are counted here at 17 characters per inch, the layout's
        // default pitch, so they can be compared with the form's columns.
        EXPECT_EQ(number->column(17), 120);
        EXPECT_EQ(number->cpi, 17);
    }
    EXPECT_TRUE(find(job.pages[0], QStringLiteral("1234567")));  // a seven-digit carried invoice stays whole
    // Right-aligned: "12,0" ends at column 119.
    const matrix::DecodedItem* rate = find(job.pages[1], QStringLiteral("12,0"));
    ASSERT_TRUE(rate);
    // column gives the start of the text: the four characters of "12,0" stand in columns 116, 117,
    // 118 and 119.
    EXPECT_EQ(rate->column(17), 116);

    const QStringList items = QString::fromUtf8(read("a.tsv")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(items.size(), 3);
    EXPECT_EQ(items[0], QStringLiteral("page\tline\tcolumn\talign\tpitch\ttext"));
    EXPECT_EQ(items[1], QStringLiteral("1\t3\t120\tleft\tdefault\t001242"));
    // The items file records the place as the layout asked for it, column 119 and right, while the
    // decoded ESC/P above shows the resulting start, 116.
    EXPECT_TRUE(items.contains(QStringLiteral("2\t20\t119\tright\tdefault\t12,0")));
    EXPECT_TRUE(items.contains(QStringLiteral("3\t9\t12\tleft\tdefault\tSÍTIO BOA ESPERANÇA")));

    const QString text = QString::fromUtf8(read("a.txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("--- página 3 ---")));
    EXPECT_TRUE(text.contains(QStringLiteral("BOVINOS VIVOS")));
}

TEST_F(PrintCtrc, BillsComeFromAFileStandardInputOrTheWholeList)
{
    ASSERT_EQ(run({"--layout", "1", "--bills", "1242,1234,1236", "--items", dir_.file("given.tsv")}).exitCode, 0);
    // Line breaks, commas and tabs all separate numbers, and several in a row, such as a comma
    // with a tab or a blank line, count as one separator.
    writeFile("bills.txt", "1242\n1234,\t1236\n\n");
    const Outcome fromFile = run({"--layout", "1", "--bills-file", dir_.file("bills.txt"), "--items", dir_.file("file.tsv")});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    // A dash as the file name reads the numbers from standard input, here separated and surrounded
    // by spaces.
    const Outcome fromInput = run({"--layout", "1", "--bills-file", "-", "--items", dir_.file("stdin.tsv")}, {},
                                  " 1242 1234 1236 ");
    ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err.toStdString();
    // Without this the two comparisons below would also hold if no run had written anything, since
    // read gives an empty array for a missing file.
    EXPECT_FALSE(read("given.tsv").isEmpty());
    EXPECT_EQ(read("file.tsv"), read("given.tsv"));
    EXPECT_EQ(read("stdin.tsv"), read("given.tsv"));

    // --all: every bill listed for the company and period, in the list's order.
    const Outcome all = run({"--layout", "1", "--from", "05/03/2024", "--to", "05/03/2024", "--all", "--items",
                             dir_.file("all.tsv")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // The same day printed by explicit numbers serves as the yardstick for --all: equal files mean
    // the same five bills in the same order.
    const Outcome day = run({"--layout", "1", "--from", "05/03/2024", "--to", "05/03/2024", "--bills",
                             "1234,1235,1236,1237,1238", "--items", dir_.file("day.tsv")});
    ASSERT_EQ(day.exitCode, 0) << day.err.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("5 bill(s), 5 page(s)"))) << all.out.toStdString();
    EXPECT_EQ(read("all.tsv"), read("day.tsv"));
}

TEST_F(PrintCtrc, SecondLayoutMixesPitchesWherePaperExpectsThem)
{
    const Outcome r = run({"--layout", "2", "--from", "05/03/2024", "--to", "05/03/2024", "--bills", "1234", "--escp",
                       dir_.file("b.escp")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const matrix::DecodedJob job = matrix::EscpDecoder::decode(read("b.escp"));
    ASSERT_EQ(job.pages.size(), 1);
    EXPECT_EQ(job.formLengthLines, 48);
    // Items at 10 and 17 characters per inch share the page, so the printer has to be switched in
    // between.
    EXPECT_GT(job.pitchSwitches, 0);
    const matrix::DecodedItem* day = find(job.pages[0], QStringLiteral("05"));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->line, 8);
    EXPECT_EQ(day->cpi, 10);
    EXPECT_EQ(day->column(17), 83);  // columns count in the condensed default pitch
    const matrix::DecodedItem* toll = find(job.pages[0], QStringLiteral("7,50"));
    ASSERT_TRUE(toll);
    EXPECT_EQ(toll->cpi, 17);
    // "7,50" is right-aligned at column 67 and takes four condensed columns, 64 to 67.
    EXPECT_EQ(toll->column(17), 64);
}

TEST_F(PrintCtrc, RefusesWhatItCannotPrint)
{
    // Only separators: the file can be read but yields no number, which must be told apart from a
    // file that cannot be read.
    writeFile("blank.txt", " \n,\n");
    writeFile("twice.txt", "1234\n1236\n1234\n");
    // 4294967297 is 2^32 + 1 and would turn into company 1 if it were cut to 32 bits, so the range
    // has to be checked on the full number. 31/02/2024 has the right form but is no day of the
    // calendar. Bill 1234 exists but lies outside the period given, and is refused like an unknown
    // one.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--layout", "3", "--bills", "1234"}, "unknown layout"},
        {{"--layout", "1"}, "--bills"},
        {{"--layout", "1", "--bills", "1234,x"}, "not a number"},
        {{"--layout", "1", "--bills", "1234,1234"}, "twice"},
        {{"--layout", "1", "--all", "--bills", "1234"}, "only one"},
        {{"--layout", "1", "--bills-file", dir_.file("missing.txt")}, "cannot read"},
        {{"--layout", "1", "--bills-file", dir_.file("blank.txt")}, "no bill numbers"},
        {{"--layout", "1", "--bills-file", dir_.file("twice.txt")}, "1234 is given twice"},
        {{"--layout", "1", "--bills", "9999"}, "9999 is not listed"},
        {{"--layout", "1", "--company", "2", "--bills", "1235"}, "1235 is not listed"},
        {{"--layout", "1", "--company", "77", "--bills", "1234"}, "unknown company 77"},
        {{"--layout", "1", "--from", "31/02/2024", "--bills", "1234"}, "not a date"},
        {{"--layout", "1", "--from", "06/03/2024", "--to", "07/03/2024", "--bills", "1234"}, "not listed"},
        {{"--layout", "1", "--bogus", "1"}, "unknown option"},
        {{"--layout", "1", "--bills", "1234", "--printer", ""}, "the queue's name is empty"},
        {{"--layout", "1", "--company", "4294967297", "--bills", "1234"}, "company out of range"},
        {{"--layout", "1", "--company", "0", "--bills", "1234"}, "company out of range"},
        {{"--layout", "1", "--bills", "1234", "--text", dir_.file("refused.escp")}, "name the same file"},
        {{"--layout", "1", "--bills", "1234", "--items", dir_.file("./refused.escp")}, "name the same file"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        // Every case also asks for this output. It is what the two "same file" cases collide with,
        // and the ./ spelling shows that files are compared, not just the text of their paths.
        args << QStringLiteral("--escp") << dir_.file("refused.escp");
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        // The refusal must come before any output is created, not after an empty file has been
        // left behind.
        EXPECT_FALSE(QFile::exists(dir_.file("refused.escp"))) << c.message;
    }
    EXPECT_EQ(run({"--layout", "1", "--bills", "1234"}, dir_.file("missing.db")).exitCode, 2);
    // A file that holds no database is bad input too, told by the error's kind.
    writeFile("empty.db", {});
    const Outcome empty = run({"--layout", "1", "--bills", "1234"}, dir_.file("empty.db"));
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("not a database"))) << empty.err.toStdString();
}

TEST_F(PrintCtrc, ARefusedRunLeavesEarlierFilesUntouched)
{
    writeFile("keep.escp", "earlier job");
    const Outcome r = run({"--layout", "2", "--bills", "1234", "--escp", dir_.file("keep.escp"), "--text",
                           "/nonexistent/t.txt"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("/nonexistent/t.txt"))) << r.err.toStdString();
    EXPECT_EQ(read("keep.escp"), QByteArray("earlier job"));
    // Hidden files are listed too, so a temporary file left beside the target would be noticed
    // whatever its name.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("keep.escp")}));
}

// Every output is written beside its target and renamed in whole: the old file is replaced, not
// written over (a hard link to it keeps the old bytes); a disk that fills up part-way, or a
// device given as an output, leaves every old file as it was, with the reason and a non-zero exit.
TEST_F(PrintCtrc, OutputsAreWrittenWholeOrNotAtAll)
{
    // The two lists run in parallel: outputs[i] is the value given to options[i].
    const QStringList outputs{"c.escp", "c.tsv", "c.txt"};
    const QStringList options{"--escp", "--items", "--text"};
    QStringList args{"--layout", "1", "--all"};
    for (int i = 0; i < outputs.size(); ++i) {
        writeFile(outputs[i], "old " + outputs[i].toUtf8());
        // The link is a second name for the same file. Writing in place would change what both
        // names show; renaming a new file over the target leaves the old bytes under the .old
        // name.
        ASSERT_EQ(::link(QFile::encodeName(dir_.file(outputs[i])).constData(),
                         QFile::encodeName(dir_.file(outputs[i] + ".old")).constData()), 0);
        args << options[i] << dir_.file(outputs[i]);
    }
    const auto expectOldFilesOnly = [&](const char* when) {
        for (const QString& output : outputs)
            EXPECT_EQ(read(output), "old " + output.toUtf8()) << when << ": " << output.toStdString();
        // Three outputs and their three links make six; a seventh entry would be a temporary file
        // left over.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 6) << when;
    };

    // Exit code 1, not 2: the arguments are in order and the job fails only while it is writing.
    const Outcome full = run(args, {}, {}, {"ERP_FILE_WRITE_BUDGET=5000"});
    EXPECT_EQ(full.exitCode, 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("Disco cheio: não foi possível gravar o arquivo"))) << full.err.toStdString();
    expectOldFilesOnly("disk full");

    struct stat before, after;
    // Remembered so that the device can be compared afterwards. Renaming a finished file over
    // /dev/null, where permissions allow it, would replace the device by an ordinary file.
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    QStringList onDevice = args;
    onDevice[onDevice.indexOf("--escp") + 1] = "/dev/null";
    const Outcome device = run(onDevice);
    EXPECT_EQ(device.exitCode, 2);
    EXPECT_TRUE(device.err.contains(QStringLiteral("\"/dev/null\" não é um arquivo comum"))) << device.err.toStdString();
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode) && after.st_rdev == before.st_rdev);
    expectOldFilesOnly("device");

    const Outcome whole = run(args);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    for (const QString& output : outputs) {
        // The .old link must still show the old bytes, which proves the replacement; the size test
        // below proves new content, as the old text has only about ten bytes.
        EXPECT_EQ(read(output + ".old"), "old " + output.toUtf8()) << "written over " << output.toStdString();
        EXPECT_GT(read(output).size(), 100) << output.toStdString();
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 6);
}

TEST_F(PrintCtrc, AFailureOfTheExportIsReportedAfterTheJobIsClosed)
{
    const QString broken = dir_.file("broken.db");
    // The copy keeps the shared demo database whole for the other tests, whatever order they run
    // in.
    ASSERT_TRUE(QFile::copy(demo_, broken));
    {
        // The inner block ends this connection before the host program opens the same file.
        data::Connection connection(broken, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
        // The first layout needs this table to look up billing types, so the job starts normally
        // and fails during the export.
        connection.execute(QStringLiteral("DROP TABLE ORVEL_FIN__ESPECIE_COBRANCA"), {});
    }
    // A file from an earlier job stays as it was; a new one is not created.
    writeFile("c.escp", "earlier job");
    const Outcome r = run({"--layout", "1", "--bills", "1234,1235", "--escp", dir_.file("c.escp"), "--text",
                           dir_.file("c.txt")}, broken);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ESPECIE_COBRANCA"), Qt::CaseInsensitive)) << r.err.toStdString();
    EXPECT_EQ(read("c.escp"), QByteArray("earlier job"));
    EXPECT_FALSE(QFile::exists(dir_.file("c.txt")));
    // The filter counts names that contain "c.": only c.escp may match, and broken.db does not.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("c.")).size(), 1)
        << "no temporary file left";
    // The other layout does not look billing types up.
    EXPECT_EQ(run({"--layout", "2", "--bills", "1234,1235"}, broken).exitCode, 0);
}

} // namespace
