// The host's commands on a PostgreSQL server: the demo writes the same report items as on a
// SQLite file, parameter rows stay private to the connection that wrote them, and reports run at
// the same moment write what they write alone.
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString hostPath() { return QDir(testsupport::binaryDir()).filePath(QStringLiteral("bin/erp-host")); }

struct HostRun {
    // Stays at -1 when the host does not finish in time, so a timeout can never pass for a
    // successful exit.
    int exitCode = -1;
    QString out;
    QString err;
};

QProcessEnvironment hostEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passed through the environment, so it does not appear among the arguments; the demo test
    // searches the output to see that it is not printed there.
    env.insert(QStringLiteral("ERP_ROLE_PASSWORD"), QStringLiteral("s3nha-do-perfil"));
    return env;
}

// Returns without waiting, which lets several hosts run at once. Each process started here needs a
// later finish to collect its result.
void start(QProcess& host, const QStringList& args, const QString& folder)
{
    host.setProcessEnvironment(hostEnvironment());
    // The demo on a server writes its files under the working directory, so a folder for each run
    // keeps their outputs apart.
    host.setWorkingDirectory(folder);
    host.start(hostPath(), args);
}

HostRun finish(QProcess& host)
{
    HostRun run;
    // The limit is five minutes; past it the result keeps its initial values and nothing is read.
    if (!host.waitForFinished(300000)) return run;
    run.exitCode = host.exitCode();
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    run.err = QString::fromUtf8(host.readAllStandardError());
    return run;
}

HostRun runHost(const QStringList& args, const QString& folder)
{
    QProcess host;
    start(host, args, folder);
    return finish(host);
}

// A file the demo wrote, with the moment of printing (today, to the second) masked: it is the
// only thing two runs may differ in.
QString demoOutput(const QString& path)
{
    QFile file(path);
    // The marker takes the place of the text, so a failed comparison names the absent file.
    // Callers look for this prefix in the reference output before they compare.
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing %1>").arg(path);
    QString text = QString::fromUtf8(file.readAll());
    // Only today's date followed by a time is masked. Other dates in a report, such as 05/03/2024,
    // are still compared.
    const QString today = QRegularExpression::escape(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    text.replace(QRegularExpression(today + QStringLiteral(R"( \d\d:\d\d:\d\d)")), QStringLiteral("<printed>"));
    return text;
}

// Asks for a fresh database on each call and fills it with the demo data, so a test does not meet
// the rows of another. A failure is thrown because the fatal assertions of GoogleTest can only be
// used in functions returning void.
QString serverDemoDatabase()
{
    const QString location = testsupport::TestServer::freshDatabase();
    const HostRun created = runHost({"init-db", "--db", location, "--demo", "--quiet"}, QDir::tempPath());
    if (created.exitCode != 0) throw std::runtime_error(("init-db: " + created.err).toStdString());
    return location;
}

TEST(ServerHost, TheDemoWritesTheSameItemsAsOnSQLite)
{
    // Checked before anything asks for a database, so a run without a server skips the test
    // instead of failing.
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_library.postgres registration";
    // The server's database is filled by init-db beforehand, while the run on a file gets a path
    // in a new, empty folder.
    const QString location = serverDemoDatabase();
    testsupport::TempDir onServer;
    testsupport::TempDir onFile;

    const HostRun server = runHost({"demo", "--db", location}, onServer.path());
    ASSERT_EQ(server.exitCode, 0) << server.out.toStdString() << server.err.toStdString();
    EXPECT_FALSE(server.out.contains(QStringLiteral("s3nha"))) << server.out.toStdString();
    const HostRun file = runHost({"demo", "--db", onFile.file("erp.db")}, onFile.path());
    ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();

    for (const char* output : {"delivery-map/delivery-map.tsv", "freight-bills/ctrc-layout1.tsv",
                               "freight-bills/ctrc-layout2.tsv", "freight-bills/ctrc-layout1.txt",
                               "freight-bills/ctrc-layout2.txt"}) {
        const QString expected = demoOutput(onFile.file(QLatin1String(output)));
        // The SQLite run is the reference, so its file has to exist before a comparison means
        // anything.
        EXPECT_FALSE(expected.startsWith(QStringLiteral("<missing"))) << output;
        EXPECT_EQ(demoOutput(onServer.file(QLatin1String(output))), expected) << output;
    }
}

// Two sync-check runs at the same time, while a third connection holds "*BDE*" rows of its own:
// each run hands over only its rows and takes its own language.
TEST(ServerHost, ParameterRowsArePrivateToEachConnection)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_library.postgres registration";
    const QString location = serverDemoDatabase();

    // This connection holds a row with language 3 through both runs. If it leaked, a run would
    // report 3 or list the row in its table, and the exact outputs expected below would not match.
    data::Connection other(location, QStringLiteral("ORVEL"));
    data::Database database(QStringLiteral("server host test"));
    // The queries know only a database name, and attaching the connection here is what leads them
    // to it. The count at the end has to use the same connection, since another one would not see
    // the row.
    database.attach(&other);
    data::Query insert;
    insert.setDatabaseName(database.name());
    insert.setSql({QStringLiteral("insert into orvel.orvel_session (name, c_value, n_value) "
                                  "values ('*BDE*LANGUAGE', '3', 1)")});
    insert.execSql();

    testsupport::TempDir dir;
    QProcess first;
    QProcess second;
    start(first, {"sync-check", "--db", location, "--param", "LANGUAGE=1", "--param", "DEFAULT COMPANY=1"}, dir.path());
    // Both hosts are started before either is waited for, so that they can overlap, and their
    // different languages make a mix-up visible.
    start(second, {"sync-check", "--db", location, "--param", "LANGUAGE=2", "--param", "DEFAULT COMPANY=2"}, dir.path());
    const HostRun one = finish(first);
    const HostRun two = finish(second);
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    EXPECT_EQ(one.out, QStringLiteral("name\tc_value\tn_value\nlanguage\t1\n"));
    EXPECT_EQ(two.out, QStringLiteral("name\tc_value\tn_value\nlanguage\t2\n"));

    data::Query left;
    left.setDatabaseName(database.name());
    left.setSql({QStringLiteral("select count(*) ROWS_LEFT from orvel.orvel_session where name like '*BDE*%'")});
    left.open();
    // Exactly 1 also rules out that the parameter rows of the two runs became visible here.
    EXPECT_EQ(left.fieldByName(QStringLiteral("ROWS_LEFT")).asInteger(), 1) << "the third connection keeps its row";
}

// A freight bill batch and a delivery map on one server, each twice and all four at once: every
// run writes the items it writes alone.
TEST(ServerHost, ReportsRunSideBySideWriteWhatTheyWriteAlone)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_library.postgres registration";
    const QString location = serverDemoDatabase();
    testsupport::TempDir dir;
    // Only the output name changes between calls, so every run does the same work but writes to a
    // file of its own.
    const auto freightBills = [&](const QString& items) {
        return QStringList{"print-ctrc", "--db", location, "--layout", "1", "--all", "--items", dir.file(items)};
    };
    const auto deliveryMap = [&](const QString& items) {
        return QStringList{"delivery-map", "--db", location, "--company", "0", "--from", "05/03/2024", "--to",
                           "07/03/2024", "--pdf", dir.file(items + QStringLiteral(".pdf")), "--items", dir.file(items)};
    };
    // These two run one after the other, with nothing beside them, and give the reference texts.
    for (const QStringList& alone : {freightBills(QStringLiteral("bills.tsv")), deliveryMap(QStringLiteral("map.tsv"))}) {
        const HostRun run = runHost(alone, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }

    const QStringList together[] = {freightBills(QStringLiteral("bills-a.tsv")), deliveryMap(QStringLiteral("map-a.tsv")),
                                    freightBills(QStringLiteral("bills-b.tsv")), deliveryMap(QStringLiteral("map-b.tsv"))};
    // A QProcess can be neither copied nor moved, so the four are created in place.
    QProcess hosts[4];
    // Starting and waiting are separate loops on purpose: in a single loop each host would finish
    // before the next began, and nothing would run side by side.
    for (int k = 0; k < 4; ++k) start(hosts[k], together[k], dir.path());
    for (int k = 0; k < 4; ++k) {
        const HostRun run = finish(hosts[k]);
        EXPECT_EQ(run.exitCode, 0) << together[k].first().toStdString() << ": " << run.err.toStdString();
    }

    const QString bills = demoOutput(dir.file(QStringLiteral("bills.tsv")));
    const QString map = demoOutput(dir.file(QStringLiteral("map.tsv")));
    // Both references have to exist before the copies are held against them.
    ASSERT_FALSE(bills.startsWith(QStringLiteral("<missing")) || map.startsWith(QStringLiteral("<missing")));
    for (const char* copy : {"bills-a.tsv", "bills-b.tsv"})
        EXPECT_EQ(demoOutput(dir.file(QLatin1String(copy))), bills) << copy;
    // Maps are compared only with the map that ran alone, as the bills were with theirs; the
    // masking in demoOutput removes the differing print times.
    for (const char* copy : {"map-a.tsv", "map-b.tsv"})
        EXPECT_EQ(demoOutput(dir.file(QLatin1String(copy))), map) << copy;
}

} // namespace
