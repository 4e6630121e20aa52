// Printing to real CUPS queues from the host: the tests run under scripts/cups_scheduler.sh, a
// scheduler of their own with a raw queue "matricial" and a page queue "paginas" whose device
// keeps each job as a file. Without it (the plain offscreen run) they are skipped; CTest runs
// them under the scheduler (label cups).
#include "host/freight_bill_window.h"
#include "host/host_session.h"
#include "host/host_settings.h"
#include "host/printer_settings_dialog.h"

#include "host/database/database_creator.h"
#include "hostapi/host_interface.h"
#include "platform/data/connection.h"
#include "platform/matrix/preview_window.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/find_child.h"
#include "platform/ui/screenshot.h"
#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

// Failures show texts as texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Outcome = testsupport::HostOutcome;

// The root comes from the environment; with the variable unset the result would be just
// "/matricial", so callers rely on SetUp having skipped the test in that case.
QString jobsFolder(const QString& queue)
{
    return qEnvironmentVariable("ERP_TEST_CUPS_OUT") + QLatin1Char('/') + queue;
}

// Trimming turns output of nothing but white space into an empty string, which settledJobs takes
// to mean that nothing is pending. The wait is bounded at ten seconds.
QString lpstat(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The ASSERT macros need a function returning void. A failed one leaves this helper alone: the
// failure is recorded, but the calling test carries on.
void run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
}

// The job files of the queue once the scheduler has nothing left pending on it, oldest first.
QStringList settledJobs(const QString& queue)
{
    // Polls until lpstat lists no pending job. The deadline bounds the loop at about thirty
    // seconds, after which the files present are returned as they are and the caller's check on
    // their number decides.
    const QDeadlineTimer deadline(30000);
    while (!lpstat({QStringLiteral("-o"), queue}).isEmpty() && !deadline.hasExpired())
        QThread::msleep(50);
    QStringList jobs = QDir(jobsFolder(queue)).entryList({QStringLiteral("job-*")}, QDir::Files);
    // Compares the numbers after the four characters of "job-". By name "job-10" would sort before
    // "job-9"; as the integers 10 and 9 they come out in the order the scheduler numbered them.
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) { return a.mid(4).toInt() < b.mid(4).toInt(); });
    return jobs;
}

// A file that cannot be opened reads as empty, the same as an empty file, so tests first check
// that their reference bytes are there before comparing two results.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page count pdfinfo reads from a PDF; -1 when it is none.
int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    // The multiline option lets ^ match at the start of any line, since the page count stands
    // among other fields. A line "Pages:   3" captures "3" and gives 3.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// Runs `step` once on the first visible top-level window `match` takes, as soon as one shows: the
// windows' own modal loops run the polling. Real dialogs, no script.
void whenShown(const std::function<bool(QWidget*)>& match, const std::function<void(QWidget&)>& step)
{
    // The timer has no parent and outlives this call, so the lambda holds copies of both
    // functions. What those functions capture by reference must still exist when the window shows.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, match, step] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && match(window)) {
                // Stopped before the step runs, because the step may click a button that opens
                // another modal loop, where a running timer would fire again. Deletion is deferred
                // because this code runs inside the timer's own signal, and the lambda must
                // survive until the step returns.
                timer->stop();
                timer->deleteLater();
                step(*window);
                return;
            }
    });
    timer->start();
}

// A message box nobody expected would wait for ever: after a minute every modal window is
// closed and the test fails.
class Watchdog {
public:
    Watchdog()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            ADD_FAILURE() << "a window was left open";
            // Closes the modal windows one after another, starting with the active one, so that
            // nested loops unwind and the blocked click or call in the test returns. The timer is
            // a member, so leaving the scope in time cancels it.
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        timer_.start(60000);
    }

private:
    QTimer timer_;
};

// The suite shares one demo database and one session with the library loaded. Window tests work on
// that session in this process, while command-line tests go through host(), by default on the same
// database file. SetUp empties both queues' folders before each test, which is why the tests can
// demand an exact number of jobs.
class PrintQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without a scheduler SetUp skips each test, so the costly database and library are not
        // prepared. The session then stays null, and deleting it in the teardown does nothing.
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            return;
        // Static, because the settings and the demo database in this directory must outlast this
        // function and serve all the tests of the suite.
        static testsupport::TempDir dir;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        hostdb::CreateOptions options;
        options.path = dir.file(QStringLiteral("demo.db"));
        options.demo = true;
        demo_ = hostdb::DatabaseCreator::create(options).path;
        session_ = new host::HostSession(demo_);
        session_->loadLibrary();
        session_->writeParameters(session_->defaultParameters(1, 1));
        session_->dbSync();
    }
    static void TearDownTestSuite()
    {
        delete session_;
        session_ = nullptr;
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ERP_TEST_CUPS_OUT"))
            GTEST_SKIP() << "no scheduler of the tests' own (run under scripts/cups_scheduler.sh)";
        // Waits for pending jobs before deleting, so that a job from an earlier test cannot drop
        // its file into the folder later and be counted here. The skip above returns from SetUp,
        // so this is not reached without a scheduler.
        for (const QString& queue : {QStringLiteral("matricial"), QStringLiteral("paginas")})
            for (const QString& job : settledJobs(queue))
                QFile::remove(jobsFolder(queue) + QLatin1Char('/') + job);
    }

    // The arguments are taken by value because the database option is appended to them. An empty
    // database name selects the shared demo database.
    Outcome host(QStringList args, const QString& database = {}, const QStringList& environment = {})
    {
        args << QStringLiteral("--db") << (database.isEmpty() ? demo_ : database);
        return testsupport::runHost(args, environment);
    }

    // print-ctrc's ESC/P file of every bill of company 1 in a layout.
    QByteArray escpFile(int layout)
    {
        const QString path = dir_.file(QStringLiteral("reference%1.escp").arg(layout));
        const Outcome done = host({QStringLiteral("print-ctrc"), QStringLiteral("--layout"), QString::number(layout),
                                   QStringLiteral("--all"), QStringLiteral("--escp"), path});
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a failure the bytes may be empty, so the caller asserts that they are not.
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
        return readAll(path);
    }

    static QString demo_;
    static host::HostSession* session_;
    testsupport::TempDir dir_;
};

QString PrintQueueTest::demo_;
host::HostSession* PrintQueueTest::session_ = nullptr;

// One run is asked for both the file and the printer, so the job can be compared with the file
// byte for byte; the raw queue must pass the data on unchanged.
TEST_F(PrintQueueTest, PrintCtrcSpoolsTheBytesOfItsEscpFileAsOneRawJob)
{
    for (const int layout : {1, 2}) {
        SCOPED_TRACE(layout);
        const QString escp = dir_.file(QStringLiteral("ctrc%1.escp").arg(layout));
        const Outcome done = host({QStringLiteral("print-ctrc"), QStringLiteral("--layout"), QString::number(layout),
                                   QStringLiteral("--all"), QStringLiteral("--escp"), escp, QStringLiteral("--printer"),
                                   QStringLiteral("matricial")});
        ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
        const QStringList jobs = settledJobs(QStringLiteral("matricial"));
        ASSERT_EQ(jobs.size(), 1) << jobs.join(u' ').toStdString();
        // The number reported has to be the scheduler's own: for a file "job-12", mid(4) gives
        // "12" and the output must contain "printer: matricial (job 12)".
        EXPECT_TRUE(done.out.contains(QStringLiteral("  printer: matricial (job %1)\n").arg(jobs.front().mid(4))))
            << done.out.toStdString();
        const QByteArray bytes = readAll(escp);
        // Keeps the comparison below from passing on two empty arrays, which is what readAll gives
        // for files it cannot open.
        ASSERT_GT(bytes.size(), 1000);
        EXPECT_EQ(readAll(jobsFolder(QStringLiteral("matricial")) + QLatin1Char('/') + jobs.front()), bytes);
        // SetUp cleans up once per test, not per pass of this loop; without this the second layout
        // would find two jobs.
        QFile::remove(jobsFolder(QStringLiteral("matricial")) + QLatin1Char('/') + jobs.front());
    }
}

TEST_F(PrintQueueTest, AQueueThatCannotPrintIsSaidInPortugueseAndGetsNoJobNorFiles)
{
    struct Case {
        const char* queue;
        const char* off;  // what makes it refuse, and what undoes it
        const char* on;
        const char* message;
    };
    // The first two rows switch a real queue off and on again by command. The third needs no
    // commands, as its queue name is unknown to the scheduler.
    const Case cases[] = {
        {"matricial", "cupsdisable", "cupsenable", "a impressora \"matricial\" está parada"},
        {"matricial", "cupsreject", "cupsaccept", "a impressora \"matricial\" não está aceitando trabalhos"},
        {"nao-existe", nullptr, nullptr, "a impressora \"nao-existe\" não existe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.off)
            run(QLatin1String(c.off), {QLatin1String(c.queue)});
        const QString escp = dir_.file(QStringLiteral("refused.escp"));
        const Outcome done = host({QStringLiteral("print-ctrc"), QStringLiteral("--layout"), QStringLiteral("1"),
                                   QStringLiteral("--all"), QStringLiteral("--escp"), escp, QStringLiteral("--printer"),
                                   QLatin1String(c.queue)});
        // The queue is restored before any result is checked, so the next case and later tests
        // start from a working queue whatever the checks below find.
        if (c.on)
            run(QLatin1String(c.on), {QLatin1String(c.queue)});
        EXPECT_EQ(done.exitCode, 1);
        EXPECT_TRUE(done.err.contains(QString::fromUtf8(c.message) + QStringLiteral("; nada foi enviado à impressora")))
            << done.err.toStdString();
        // The run asked for a file as well as a printer; a refused queue must leave neither a job
        // nor that file.
        EXPECT_FALSE(QFile::exists(escp));
        EXPECT_TRUE(settledJobs(QStringLiteral("matricial")).isEmpty());
    }
}

TEST_F(PrintQueueTest, AJobThatFailsHalfWayNeverReachesTheQueue)
{
    // The export fails on a look-up of its billing types; the ESC/P file cannot be written whole.
    const QString broken = dir_.file(QStringLiteral("broken.db"));
    // The table is dropped from a copy, since the demo database is shared with the other tests.
    ASSERT_TRUE(QFile::copy(demo_, broken));
    {
        // The enclosing block ends the connection's life before the host is started on the same
        // file.
        data::Connection connection(broken, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
        connection.execute(QStringLiteral("DROP TABLE ORVEL_FIN__ESPECIE_COBRANCA"), {});
    }
    const struct {
        const char* name;
        QString database;
        QStringList environment;
    } cases[] = {
        {"the export fails", broken, {}},
        {"the disk is full", demo_, {QStringLiteral("ERP_FILE_WRITE_BUDGET=1000")}},
    };
    // Every job the scheduler was ever given, done or not.
    const QStringList everyJob{QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), QStringLiteral("matricial")};
    const QString before = lpstat(everyJob);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome done = host({QStringLiteral("print-ctrc"), QStringLiteral("--layout"), QStringLiteral("1"),
                                   QStringLiteral("--all"), QStringLiteral("--escp"), dir_.file(QStringLiteral("half.escp")),
                                   QStringLiteral("--printer"), QStringLiteral("matricial")},
                                  c.database, c.environment);
        EXPECT_EQ(done.exitCode, 1) << done.err.toStdString();
        EXPECT_FALSE(done.out.contains(QStringLiteral("printer:"))) << done.out.toStdString();
        EXPECT_TRUE(settledJobs(QStringLiteral("matricial")).isEmpty());
        // The full listing must be unchanged, which also catches a job that was created and then
        // cancelled. Such a job would no longer be pending and might leave no file, so the check
        // on settled jobs could miss it.
        EXPECT_EQ(lpstat(everyJob), before);
    }
}

TEST_F(PrintQueueTest, TheFreightWindowsImprimirSpoolsTheSameBytesToTheQueueOfTheSettings)
{
    host::HostSettings::setPrinters(QStringLiteral("matricial"), QString());
    // The reference comes from print-ctrc in layout 1 with all bills. The window below has to
    // select the same bills, hence the very wide period, all three statuses and selectAll.
    const QByteArray expected = escpFile(1);
    ASSERT_FALSE(expected.isEmpty());

    auto* window = host::FreightBillWindow::open(*session_);
    window->setPeriod(QDate(1900, 1, 1), QDate(9999, 12, 31));
    window->setStatuses(true, true, true);
    window->refresh();
    window->selectAll();
    // Unscripted: the progress, the preview's modal run and its buttons as a clerk has them.
    int previewed = 0;
    // Has to be armed before the print button is clicked: that click does not return until the
    // preview's modal loop ends, so nothing placed after it could operate the preview.
    whenShown([](QWidget* w) { return qobject_cast<matrix::PreviewWindow*>(w) != nullptr; }, [&](QWidget& preview) {
        // The count is checked after the click. Without it, a preview that never appeared would
        // leave the expectations in this handler unrun and unnoticed.
        ++previewed;
        EXPECT_EQ(static_cast<matrix::PreviewWindow&>(preview).pageCount(), window->selectedCount());
        ui::findChild<QToolButton>(&preview, QStringLiteral("btnImprimir"))->click();
        // Closing the preview ends its modal run and lets the click on the freight window's button
        // return.
        ui::findChild<QToolButton>(&preview, QStringLiteral("btnFechar"))->click();
    });
    {
        const Watchdog watchdog;
        window->findChild<QPushButton*>(QStringLiteral("B_ImprimeCorvelo"))->click();
    }
    EXPECT_EQ(previewed, 1);
    window->close();

    const QStringList jobs = settledJobs(QStringLiteral("matricial"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(readAll(jobsFolder(QStringLiteral("matricial")) + QLatin1Char('/') + jobs.front()), expected);
}

TEST_F(PrintQueueTest, TheRealPrintDialogOfTheDeliveryMapOpensOnThePagePrinterAndItsOkPrintsEveryPage)
{
    host::HostSettings::setPrinters(QString(), QStringLiteral("paginas"));
    // Carries the saved page printer over to the dialogs' default printer in this process, so that
    // the print dialog opens on it.
    host::PrinterSettingsDialog::applySaved();
    const QString pdf = dir_.file(QStringLiteral("mapa.pdf"));
    // Exports the same three days, 5 to 7 March 2024, through the command line, to give the page
    // count expected of the printed job.
    const Outcome exported = host({QStringLiteral("delivery-map"), QStringLiteral("--pdf"), pdf, QStringLiteral("--from"),
                                   QStringLiteral("05/03/2024"), QStringLiteral("--to"), QStringLiteral("07/03/2024")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

    // Nothing is scripted: the window, its progress and Qt's print dialog run as for a clerk.
    QString dialogPrinter;
    bool printed = false;
    whenShown([](QWidget* w) { return w->objectName() == QLatin1String("F_RMapaEntregas"); }, [&](QWidget& form) {
        ui::findChild<QLineEdit>(&form, QStringLiteral("edtDataInicial"))->setText(QStringLiteral("05/03/2024"));
        ui::findChild<QLineEdit>(&form, QStringLiteral("edtDataFinal"))->setText(QStringLiteral("07/03/2024"));
        // Armed from inside the form's handler, just before the click that opens the print dialog.
        // The printer's name is read first, while the dialog is still there, and accepting it lets
        // printing go on.
        whenShown([](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; }, [&](QWidget& dialog) {
            dialogPrinter = static_cast<QPrintDialog&>(dialog).printer()->printerName();
            static_cast<QPrintDialog&>(dialog).accept();
        });
        ui::findChild<QAbstractButton>(&form, QStringLiteral("B_Imprime"))->click();
        // Reached once the click has returned, so a true value shows that the handler got past the
        // printing step. The next click leaves the form and with it the exported call.
        printed = true;
        ui::findChild<QAbstractButton>(&form, QStringLiteral("B_Sair"))->click();
    });
    session_->setCurrentCompany(1);
    // The library's entry is resolved by name at run time, so the function type in the cast must
    // agree with what the library exports.
    auto open = reinterpret_cast<ExFRMapaEntregasFunction>(session_->resolve(library::kExFRMapaEntregas));
    QString raised;
    {
        const Watchdog watchdog;
        // Blocks while the form is open; the handlers armed above do the work from within its
        // event loop. The text returned is empty when the call raised nothing.
        raised = host::HostSession::callExport([&] { open(nullptr, 1); });
    }
    ASSERT_TRUE(raised.isEmpty()) << raised.toStdString();
    EXPECT_TRUE(printed);
    EXPECT_EQ(dialogPrinter, QStringLiteral("paginas"));

    const QStringList jobs = settledJobs(QStringLiteral("paginas"));
    ASSERT_EQ(jobs.size(), 1);
    // Page counts are compared rather than bytes, because the job has passed through the print
    // system while the reference was exported straight to a file.
    EXPECT_EQ(pdfPages(jobsFolder(QStringLiteral("paginas")) + QLatin1Char('/') + jobs.front()), pdfPages(pdf));
}

TEST_F(PrintQueueTest, ThePrinterDialogKeepsTheQueuesInTheSettings)
{
    host::HostSettings::setPrinters(QString(), QString());
    host::PrinterSettingsDialog dialog;
    // The scheduler's queues are offered.
    auto* matrix = dialog.findChild<QComboBox*>(QStringLiteral("FilaMatricial"));
    EXPECT_GE(matrix->findText(QStringLiteral("matricial")), 0);
    EXPECT_GE(matrix->findText(QStringLiteral("paginas")), 0);
    dialog.setMatrixQueue(QStringLiteral("matricial"));
    // The blanks around the name are deliberate: the settings and the default printer are expected
    // to hold "paginas" without them.
    dialog.setPagePrinter(QStringLiteral(" paginas "));
    // For people (and the manual) to look at.
    QDir().mkpath(testsupport::binaryDir() + QStringLiteral("/test-output/host"));
    ui::saveScreenshot(&dialog, testsupport::binaryDir() + QStringLiteral("/test-output/host/printer_settings.png"));
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(host::HostSettings::matrixPrinterQueue(), QStringLiteral("matricial"));
    EXPECT_EQ(host::HostSettings::pagePrinter(), QStringLiteral("paginas"));
    // Saving must take effect at once in the running program, not just in the settings: applySaved
    // has not been called in this test yet.
    EXPECT_EQ(ui::dialogs().defaultPrinter(), QStringLiteral("paginas"));
    EXPECT_EQ(host::PrinterSettingsDialog().matrixQueue(), QStringLiteral("matricial"));
    // The settings file and the default printer outlive this test, so both are emptied again;
    // applying the empty settings must also clear the default.
    host::HostSettings::setPrinters(QString(), QString());
    host::PrinterSettingsDialog::applySaved();
    EXPECT_TRUE(ui::dialogs().defaultPrinter().isEmpty());
}

} // namespace
