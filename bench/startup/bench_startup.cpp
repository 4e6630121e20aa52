// How much the library costs the host at start-up: `erp-host sync-check --db DB` (open the
// database, load libexpedicao.so, write the parameters, DBSync, read the session rows, LibExit,
// unload) against `erp-host help` (Qt, the platform layers and the host's command table, no
// database and no library). The two run alternately as child processes, so that both see the
// same machine load; the medians of their wall-clock times give the ratio, and the medians of
// their peak resident memory (the child's rusage) the memory the library adds.
//
//   bench_startup [runs (30)] [database (a demo database made for the run)] [erp-host to measure]
#include "bench/support/paired_runs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Sample {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

// Runs the program with its output thrown away; exits the benchmark when the child fails, since
// a failing command measures nothing.
Sample runOnce(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench_startup: cannot run %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: %s %s failed\n", argv[0], argv[1]);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const int runs = args.size() > 0 ? std::max(1, args.at(0).toInt()) : 30;
    // Another build's erp-host (an older one, to compare) may be named third.
    const std::string host = args.size() > 2 ? args.at(2).toStdString()
                                             : QDir(QStringLiteral(ERP_BINARY_DIR)).filePath(QStringLiteral("bin/erp-host")).toStdString();
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir scratch;
    QString database = args.value(1);
    if (database.isEmpty()) {
        database = scratch.filePath(QStringLiteral("demo.db"));
        runOnce({host, "init-db", "--db", database.toStdString(), "--demo", "--quiet"});
    }
    if (!QFileInfo(database).isFile()) {
        std::fprintf(stderr, "bench_startup: no database %s\n", qPrintable(database));
        return 1;
    }
    const std::vector<std::string> help = {host, "help"};
    const std::vector<std::string> syncCheck = {host, "sync-check", "--db", database.toStdString()};

    // One warm-up of each: the first run pays for the page cache.
    runOnce(help);
    runOnce(syncCheck);
    std::vector<double> helpTimes, syncTimes;
    std::vector<long> helpPeaks, syncPeaks;
    for (int i = 0; i < runs; ++i) {
        const Sample h = runOnce(help);
        const Sample s = runOnce(syncCheck);
        helpTimes.push_back(h.milliseconds);
        syncTimes.push_back(s.milliseconds);
        helpPeaks.push_back(h.peakKilobytes);
        syncPeaks.push_back(s.peakKilobytes);
    }
    const double helpMs = median(helpTimes);
    const double syncMs = median(syncTimes);
    const long helpKb = median(helpPeaks);
    const long syncKb = median(syncPeaks);
    out << "runs: " << runs << " of each, alternating, medians; " << benchsupport::machineLoad() << "\n";
    out << QStringLiteral("help:        %1 ms, peak %2 MB\n").arg(helpMs, 0, 'f', 1).arg(helpKb / 1024.0, 0, 'f', 1);
    out << QStringLiteral("sync-check:  %1 ms, peak %2 MB\n").arg(syncMs, 0, 'f', 1).arg(syncKb / 1024.0, 0, 'f', 1);
    out << QStringLiteral("sync-check / help: %1x (+%2 ms, +%3 MB)\n")
               .arg(syncMs / helpMs, 0, 'f', 2)
               .arg(syncMs - helpMs, 0, 'f', 1)
               .arg((syncKb - helpKb) / 1024.0, 0, 'f', 1);
    return 0;
}
