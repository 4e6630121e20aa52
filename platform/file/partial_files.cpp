/*
 * Names the partial files and removes those of ended processes. The process id that nameFor() puts
 * in is read back by clearStale() through the name pattern, so the two formats must change
 * together.
 */
#include "platform/file/partial_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace file {

namespace {

// ".<name>.<pid>.<random>.part" and its companions; also ".<name>.<pid>.part", the name the
// delivery map's files had before.
const QRegularExpression& partialName()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.(\\d{1,10})(\\.[A-Za-z0-9]{6})?\\.part(-journal|-wal|-shm)?$"));
    return pattern;
}

bool isRegularFile(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QString PartialFiles::nameFor(const QString& target, const QString& random)
{
    const QFileInfo info(target);
    // For "/tmp/mapa.txt", process 4242 and "aB3dE9" this gives "/tmp/.mapa.txt.4242.aB3dE9.part".
    return info.absolutePath() + QStringLiteral("/.%1.%2.%3.part").arg(info.fileName()).arg(::getpid()).arg(random);
}

bool PartialFiles::processGone(qint64 pid)
{
    // Zero and negative ids address process groups in kill(), and ten digits can exceed pid_t;
    // such ids count as not gone, so their files stay.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only tests for existence; EPERM would mean the process lives but belongs to another
    // user.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

int PartialFiles::clearStale(const QString& folder)
{
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = partialName().match(name);
        if (!match.hasMatch() || match.captured(1).toLongLong() == ::getpid() || !processGone(match.captured(1).toLongLong()))
            continue;
        const QString path = dir.filePath(name);
        if (isRegularFile(path) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

} // namespace file
