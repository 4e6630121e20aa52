// Raw jobs on a real CUPS queue: the tests run under scripts/cups_scheduler.sh, which starts a
// scheduler of their own with a raw queue ("matricial") whose device keeps each job as a file.
// Without it (the plain offscreen run) they are skipped; CTest runs them under the scheduler.
#include "platform/matrix/print_component.h"
#include "platform/matrix/raw_print_device.h"
#include "platform/ui/abort.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/progress.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace matrix;

namespace {

QString jobsFolder()
{
    return qEnvironmentVariable("ERP_TEST_CUPS_OUT") + QStringLiteral("/matricial");
}

// What the scheduler still knows of the queue's jobs, done or not.
QString jobsOf(const QString& queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    lpstat.waitForFinished(10000);
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
}

QString jobsOfPending()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("matricial")});
    lpstat.waitForFinished(10000);
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
}

void run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
}

// The bytes the device wrote for job `id`, once the backend has put the whole file down.
QByteArray printedJob(int id)
{
    const QString path = jobsFolder() + QStringLiteral("/job-%1").arg(id);
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(50);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The job files of the queue once the scheduler has nothing left pending on it.
QStringList printedJobs()
{
    const QDeadlineTimer deadline(20000);
    while (!jobsOfPending().isEmpty() && !deadline.hasExpired())
        QThread::msleep(50);
    return QDir(jobsFolder()).entryList({QStringLiteral("job-*")}, QDir::Files);
}

class PrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ERP_TEST_CUPS_OUT"))
            GTEST_SKIP() << "no scheduler of the tests' own (run under scripts/cups_scheduler.sh)";
    }

    // The same job the freight bills make, in small: 3 forms of positioned text.
    static void printForms(PrintComponent& rd, int forms)
    {
        rd.setTamanhoQteLPP(Seis);
        rd.setFonteTamanhoPadrao(S17cpp);
        rd.setTamanhoQteLinhas(36);
        rd.setTamanhoQteColunas(140);
        rd.Abrir();
        try {
            for (int i = 1; i <= forms; ++i) {
                if (i > 1)
                    rd.Novapagina();
                rd.ImpF(2, 5, QStringLiteral("CONHECIMENTO %1 · São Paulo").arg(i));
                rd.ImpD(30, 120, QStringLiteral("1.234,%1").arg(i, 2, 10, QLatin1Char('0')));
            }
        } catch (...) {
            rd.Fechar();
            throw;
        }
        rd.Fechar();
    }

    ui::DialogScript script;
};

TEST_F(PrintQueueTest, TheQueueGetsExactlyTheBytesOfTheFileAsOneJob)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    PrintComponent toFile;
    toFile.setOutputDevice(&file);
    printForms(toFile, 3);

    PrintComponent toQueue;
    toQueue.setPrinterQueue(QStringLiteral("matricial"));
    toQueue.setTitle(QStringLiteral("Conhecimentos"));
    printForms(toQueue, 3);
    EXPECT_TRUE(script.messageTexts().isEmpty()) << script.messageTexts().join('\n').toStdString();

    const QStringList jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1);
    const int id = jobs.front().mid(4).toInt();
    ASSERT_FALSE(file.data().isEmpty());
    EXPECT_EQ(printedJob(id), file.data());
    QFile::remove(jobsFolder() + QLatin1Char('/') + jobs.front());
}

TEST_F(PrintQueueTest, AStoppedOrMissingQueueIsSaidInPortugueseAndGetsNoJob)
{
    run(QStringLiteral("cupsdisable"), {QStringLiteral("matricial")});
    struct Case { const char* queue; const char* message; };
    const Case cases[] = {
        {"matricial", "a impressora \"matricial\" está parada"},
        {"nao-existe", "a impressora \"nao-existe\" não existe"},
    };
    const QString before = jobsOf(QStringLiteral("matricial"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        script.clear();
        PrintComponent rd;
        rd.setPrinterQueue(QString::fromUtf8(c.queue));
        printForms(rd, 2);
        ASSERT_FALSE(script.messageTexts().isEmpty());
        EXPECT_TRUE(script.messageTexts().front().contains(QString::fromUtf8(c.message)))
            << script.messageTexts().front().toStdString();
    }
    run(QStringLiteral("cupsenable"), {QStringLiteral("matricial")});
    EXPECT_EQ(jobsOf(QStringLiteral("matricial")), before);
}

TEST_F(PrintQueueTest, AnAbandonedJobNeverReachesTheQueue)
{
    const QString before = jobsOf(QStringLiteral("matricial"));
    {
        RawPrintDevice job(QStringLiteral("matricial"), QStringLiteral("meio trabalho"));
        ASSERT_TRUE(job.open(QIODevice::WriteOnly)) << job.errorString().toStdString();
        ASSERT_EQ(job.write("\x1b@half a form"), 13);
        // Destroyed without finish(): an error or a crash of the producer half-way.
    }
    EXPECT_EQ(jobsOf(QStringLiteral("matricial")), before);

    RawPrintDevice whole(QStringLiteral("matricial"), QStringLiteral("trabalho inteiro"));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write("\x1b@whole\x0c");
    ASSERT_TRUE(whole.finish()) << whole.errorString().toStdString();
    EXPECT_EQ(printedJob(whole.jobId()), QByteArray("\x1b@whole\x0c"));
    QFile::remove(jobsFolder() + QStringLiteral("/job-%1").arg(whole.jobId()));
}

} // namespace
