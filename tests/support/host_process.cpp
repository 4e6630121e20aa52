/*
 * Runs the built host program as a child process and gathers its output and exit code. The child
 * gets an adjusted copy of this process's environment, then its whole input, and is killed if it
 * outlives the time limit. Failures are reported in the outcome, not thrown.
 */
#include "host_process.h"

#include "temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace testsupport {

QString hostProgram()
{
    return binaryDir() + QStringLiteral("/bin/erp-host");
}

HostOutcome runHost(const QStringList& args, const QStringList& environment, const QByteArray& input, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the first equals sign separates name from value: "A=b=c" sets A to "b=c".
    for (const QString& setting : environment) {
        if (setting.startsWith(u'-'))
            env.remove(setting.mid(1));
        else
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(hostProgram(), args);
    HostOutcome outcome;
    // A program that cannot start leaves exitCode at -1 and puts the reason in err.
    if (!process.waitForStarted()) {
        outcome.err = process.errorString();
        return outcome;
    }
    process.write(input);
    // Closing the channel gives the child end-of-file; without it, a child that reads its input to
    // the end would wait until the timeout.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        // Waits for the killed child to be gone, so that what it printed until then can still be
        // read below.
        process.waitForFinished();
    }
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    if (finished && process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    else if (!finished)
        outcome.err += QStringLiteral("\n(erp-host did not end within %1 ms)").arg(timeoutMs);
    return outcome;
}

} // namespace testsupport
