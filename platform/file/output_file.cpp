/*
 * Writes an output under a partial name beside its target and renames it into place only when
 * whole. The constructor checks the target, clears stale partial files and creates the new one;
 * writeData() fills it, and the first failure is kept and stops further writes. commit() runs
 * finish(), which syncs and closes, then moveIntoPlace(). Failures in those steps go through
 * failNow(), which removes the partial file before it throws; the destructor removes it too when
 * nothing was committed.
 */
#include "platform/file/output_file.h"

#include "platform/file/file_messages.h"
#include "platform/file/partial_files.h"
#include "platform/file/write_budget.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString randomPart()
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    // sizeof counts the closing NUL, so minus 1 leaves 62 characters, and bounded() picks an index
    // from 0 to 61.
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(digits[QRandomGenerator::global()->bounded(int(sizeof digits) - 1)]);
    return text;
}

// The mode of an existing regular target, to carry over; none when there is no target.
std::optional<mode_t> targetMode(const QString& target)
{
    struct stat st;
    if (::lstat(native(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st.st_mode & 07777;
}

int closeChecked(int fd)
{
    // Linux frees the descriptor even when close() reports EINTR; a second close could hit a
    // descriptor another thread has just been given.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// The folder's entry for the renamed file reaches the disk too. A file system that cannot sync
// a folder (EINVAL) has nothing more to do; the file is in place whatever this answers.
void syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void OutputFile::checkTarget(const QString& target)
{
    const QFileInfo info(target);
    struct stat st;
    // A path ending in a slash has no file name: "/tmp/out/" can only mean a folder.
    if (info.fileName().isEmpty())
        throw FileMessages::notRegularFile(target);
    // lstat looks at a link itself, so a link to a regular file is refused too; the folder check
    // below uses stat, so a linked folder passes.
    if (::lstat(native(info.absoluteFilePath()).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw FileMessages::notRegularFile(target);
        return;
    }
    if (errno != ENOENT)
        throw FileMessages::fromSystemError(target, errno);
    if (::stat(native(info.absolutePath()).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw FileMessages::error(FileError::Reason::FolderMissing, target);
}

OutputFile::OutputFile(const QString& target, Replace replace)
    : target_(QFileInfo(target).absoluteFilePath()), replace_(replace)
{
    checkTarget(target);
    PartialFiles::clearStale(QFileInfo(target_).absolutePath());
    // A name already taken gives EEXIST and a new random part is tried, up to 102 opens; a
    // different error ends the loop at once.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        partial_ = PartialFiles::nameFor(target_, randomPart());
        // 0666: the umask decides a new file's mode, as for any file the user creates.
        fd_ = ::open(native(partial_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            partial_.clear();
            throw FileMessages::fromSystemError(target_, error);
        }
    }
    // syncFile() compares this identity to tell whether the path still names the file created
    // here.
    struct stat st;
    if (::fstat(fd_, &st) == 0)
        created_ = {quint64(st.st_dev), quint64(st.st_ino)};
    // Unbuffered, so each write reaches writeData() at once and a failure shows in that write's
    // own result.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

OutputFile::~OutputFile()
{
    if (!committed_)
        discard();
}

void OutputFile::fail(int systemError)
{
    recordFailure(systemError ? FileMessages::fromSystemError(target_, systemError)
                              : FileMessages::error(FileError::Reason::Failed, target_, EIO));
}

void OutputFile::recordFailure(const FileError& error)
{
    if (!failure_)
        failure_ = error;
    setErrorString(failure_->message());
}

void OutputFile::failNow(const FileError& error)
{
    recordFailure(error);
    // With an earlier failure on record, that one is thrown and not the one passed in.
    const FileError first = *failure_;
    discard();
    throw first;
}

qint64 OutputFile::writeData(const char* data, qint64 length)
{
    if (failure_ || fd_ < 0)
        return -1;
    const qint64 allowed = WriteBudget::take(length);
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd_, data + done, size_t(allowed - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(errno);
            return -1;
        }
        done += n;
    }
    written_ += done;
    // With 100 bytes asked and 60 allowed, 60 are written and the write then fails as on a full
    // disk.
    if (allowed < length) {
        fail(ENOSPC);
        return -1;
    }
    return length;
}

qint64 OutputFile::size() const
{
    struct stat st;
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
}

bool OutputFile::seek(qint64 pos)
{
    if (fd_ < 0 || ::lseek(fd_, off_t(pos), SEEK_SET) < 0)
        return false;
    return QIODevice::seek(pos);
}

void OutputFile::syncFile()
{
    // The file as the path names it now: a library writing by path may have renamed its own
    // file in (QSaveFile does), and what it wrote in place counts against the test budget.
    const int fd = ::open(native(partial_).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        failNow(FileMessages::fromSystemError(target_, errno));
    struct stat now;
    int error = ::fstat(fd, &now) == 0 ? 0 : errno;
    if (!error && !S_ISREG(now.st_mode))
        error = EINVAL;
    const bool inPlace = created_ == std::pair{quint64(now.st_dev), quint64(now.st_ino)};
    // Bytes sent through writeData() were charged there. A count of 0 in the same file leaves only
    // what a library wrote by path, so the size is checked here.
    if (!error && inPlace && written_ == 0 && !WriteBudget::fits(now.st_size))
        error = ENOSPC;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // Set before the rename, so a replaced target's mode is already in force when the new file
    // appears under its name.
    if (const std::optional<mode_t> mode = targetMode(target_); !error && mode && ::fchmod(fd, *mode) != 0)
        error = errno;
    const int closed = closeChecked(fd);
    if (!error)
        error = closed;
    if (error)
        failNow(FileMessages::fromSystemError(target_, error));
}

void OutputFile::finish()
{
    if (finished_)
        return;
    if (failure_)
        failNow(*failure_);
    if (fd_ >= 0) {
        const int synced = ::fsync(fd_) == 0 ? 0 : errno;
        const int closed = closeChecked(fd_);
        // Cleared before failNow(), whose discard() would otherwise close the same number again.
        fd_ = -1;
        if (synced || closed)
            failNow(FileMessages::fromSystemError(target_, synced ? synced : closed));
    }
    QIODevice::close();
    syncFile();
    finished_ = true;
}

void OutputFile::moveIntoPlace()
{
    // Checked again: the target may have become a device or a link while the file was written.
    struct stat st;
    if (::lstat(native(target_).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        failNow(FileMessages::notRegularFile(target_));
    const QByteArray from = native(partial_);
    const QByteArray to = native(target_);
    if (replace_ == Replace::Always) {
        if (::rename(from.constData(), to.constData()) != 0)
            failNow(FileMessages::fromSystemError(target_, errno));
        return;
    }
    // The kernel checks and renames in one step, so a target that another process creates
    // meanwhile is not overwritten.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without renameat2's flags: a hard link fails just as well on an existing name.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return;
        }
        error = errno;
    }
    failNow(error == EEXIST ? FileMessages::exists(target_) : FileMessages::fromSystemError(target_, error));
}

void OutputFile::commit()
{
    if (committed_)
        return;
    finish();
    moveIntoPlace();
    // From here on the destructor leaves the file alone, and a further commit() does nothing.
    committed_ = true;
    syncFolder(QFileInfo(target_).absolutePath());
}

void OutputFile::commitAll(std::initializer_list<OutputFile*> files)
{
    // Write and sync failures, such as a full disk, surface in this first pass, before this call
    // renames a target; commit() below finds finish() already done.
    for (OutputFile* file : files)
        if (file)
            file->finish();
    for (OutputFile* file : files)
        if (file)
            file->commit();
}

void OutputFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (isOpen())
        QIODevice::close();
    if (!partial_.isEmpty() && !committed_)
        ::unlink(native(partial_).constData());
    partial_.clear();
}

} // namespace file
