#include "host/database/database_creator.h"
#include "host/database/server_database_creator.h"
#include "platform/data/database_location.h"

#include "host/database/demo_data.h"
#include "host/database/role_password.h"
#include "host/database/schema_builder.h"
#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostdb {

namespace {

const QString builderUser = QStringLiteral("ORVEL");

std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Absent or a regular file: never a device, a symbolic link (the rename would replace the link,
// not what it points to), a pipe or a socket.
bool targetUsable(const QString& path)
{
    struct stat st;
    if (::lstat(nativePath(path).c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// The file being built: ".<name>.XXXXXX" beside the target, locked (flock) for as long as this
// run lives, so that another run can tell a live build from what a killed one left behind.
class BuildFile {
public:
    explicit BuildFile(const QFileInfo& target)
    {
        QByteArray pattern = QFile::encodeName(prefixFor(target) + QStringLiteral("XXXXXX"));
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0)
            throw std::runtime_error(("cannot create a file in " + target.absolutePath() + ": " +
                                      QString::fromLocal8Bit(std::strerror(errno))).toStdString());
        path_ = QFile::decodeName(pattern);
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            removeWithCompanions(path_);
            ::close(fd_);
            throw std::runtime_error(("cannot lock " + path_).toStdString());
        }
    }
    ~BuildFile()
    {
        if (!kept_)
            removeWithCompanions(path_);
        ::close(fd_);
    }
    BuildFile(const BuildFile&) = delete;
    BuildFile& operator=(const BuildFile&) = delete;

    const QString& path() const { return path_; }
    void keep() { kept_ = true; }

    static QString prefixFor(const QFileInfo& target)
    {
        return target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.';
    }

    static void removeWithCompanions(const QString& path)
    {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
    }

    // Removes the build files (and their journals) of earlier runs for this target that nobody
    // holds any more: a run that was killed never removed its own.
    static void removeAbandoned(const QFileInfo& target)
    {
        const QString prefix = QStringLiteral(".") + target.fileName() + u'.';
        const QDir folder = target.absoluteDir();
        // Names are compared as text: the target's name may hold wildcard characters.
        const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        const qsizetype buildLength = prefix.size() + 6;
        for (const QString& name : names) {
            if (name.size() != buildLength || !name.startsWith(prefix))
                continue;
            const QString path = folder.filePath(name);
            const int fd = ::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                removeWithCompanions(path);
            ::close(fd);
        }
        // A journal whose database file is gone belongs to nobody either.
        for (const QString& name : names) {
            if (name.size() <= buildLength || !name.startsWith(prefix) || name.at(buildLength) != u'-')
                continue;
            const QString suffix = name.mid(buildLength);
            if ((suffix == QLatin1String("-journal") || suffix == QLatin1String("-wal") || suffix == QLatin1String("-shm"))
                && !folder.exists(name.left(buildLength)))
                QFile::remove(folder.filePath(name));
        }
    }

private:
    QString path_;
    int fd_ = -1;
    bool kept_ = false;
};

// Moves the finished file onto the target. Without force an existing target is never replaced,
// not even one that appeared while this run was building (another init-db at the same moment).
void moveIntoPlace(const QString& building, const QString& target, bool force)
{
    const std::string from = nativePath(building);
    const std::string to = nativePath(target);
    if (force) {
        // Checked again: the target may have changed while this run was building.
        if (!targetUsable(target))
            throw DatabaseCreator::Refused((target + " is not a regular file (a device, link, pipe or socket); refused")
                                               .toStdString());
        if (::rename(from.c_str(), to.c_str()) != 0)
            throw std::runtime_error(("cannot move the new database into place: " +
                                      QString::fromLocal8Bit(std::strerror(errno))).toStdString());
        return;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without renameat2's flags: a hard link fails just as well on an existing name.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return;
        }
        error = errno;
    }
    if (error == EEXIST)
        throw DatabaseCreator::Refused(
            (target + " appeared while the database was being built (use --force to replace it)").toStdString());
    throw std::runtime_error(("cannot move the new database into place: " + QString::fromLocal8Bit(std::strerror(error)))
                                 .toStdString());
}

void checkRequest(const CreateOptions& options, const QFileInfo& target)
{
    if (options.path.isEmpty())
        throw DatabaseCreator::Refused("no database file given");
    if (options.scale < 1)
        throw DatabaseCreator::Refused("the scale must be a whole number of at least 1");
    if (target.isDir())
        throw DatabaseCreator::Refused((target.filePath() + " is a folder").toStdString());
    if (!targetUsable(target.absoluteFilePath()))
        throw DatabaseCreator::Refused(
            (target.filePath() + " is not a regular file (a device, link, pipe or socket); refused").toStdString());
    if (target.exists() && !options.force)
        throw DatabaseCreator::Refused(
            (target.filePath() + " exists already (use --force to replace it)").toStdString());
    if (!target.absoluteDir().exists())
        throw DatabaseCreator::Refused(("folder " + target.absolutePath() + " does not exist").toStdString());
}

// Runs the work in one transaction on a fresh connection to the file.
void inTransaction(const QString& file, data::Connection::OpenMode mode,
                   const std::function<void(data::Connection&)>& work)
{
    data::Connection connection(file, data::dialect::ConnectionSettings{builderUser}, mode);
    SqlRunner runner(connection);
    runner.begin();
    try {
        work(connection);
        runner.commit();
    } catch (...) {
        runner.rollback();
        throw;
    }
}

// Journal files left beside the target by an earlier database would be applied to the new
// file on its first opening.
void removeStaleCompanions(const QString& target)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
}

} // namespace

CreateResult DatabaseCreator::create(const CreateOptions& options)
{
    if (data::DatabaseLocation::isPostgres(options.path))
        return ServerDatabaseCreator::create(options);
    const QFileInfo target(options.path);
    checkRequest(options, target);
    const QString targetPath = target.absoluteFilePath();

    QString password = RolePassword::configured(targetPath);
    const bool generated = password.isEmpty();
    if (generated)
        password = RolePassword::generate();

    BuildFile::removeAbandoned(target);
    BuildFile building(target);

    inTransaction(building.path(), data::Connection::OpenMode::Create, [&](data::Connection& connection) {
        SchemaBuilder(connection).build(password);
    });
    if (options.progress)
        options.progress->step();
    // A new connection: the routines just stored are registered when a connection opens.
    if (options.demo)
        inTransaction(building.path(), data::Connection::OpenMode::Existing,
                      [&](data::Connection& connection) { DemoData(connection).write(options.scale, options.progress); });

    // The generated password is written beside its INI first and moved in only by the run whose
    // database took the place, so a refused or failed run changes neither.
    QString stagedIni;
    if (generated)
        stagedIni = RolePassword::stage(targetPath, password);
    try {
        // The last connection has closed: its write-ahead log is folded into the file and removed.
        if (options.force && targetUsable(targetPath))
            removeStaleCompanions(targetPath);
        moveIntoPlace(building.path(), targetPath, options.force);
    } catch (...) {
        if (!stagedIni.isEmpty())
            QFile::remove(stagedIni);
        throw;
    }
    building.keep();

    CreateResult result{targetPath, {}};
    if (generated) {
        RolePassword::commit(stagedIni, targetPath);
        result.rolePasswordIni = RolePassword::iniPathFor(targetPath);
    }
    return result;
}

} // namespace hostdb
