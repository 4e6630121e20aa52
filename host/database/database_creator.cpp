#include "host/database/database_creator.h"
#include "host/database/server_database_creator.h"
#include "platform/data/database_location.h"

#include "host/database/demo_data.h"
#include "host/database/role_password.h"
#include "host/database/schema_builder.h"
#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/file/output_file.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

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

// The file being built beside the target (file::OutputFile: a partial file named after this
// process, which the next run clears once the process is gone), with the journal files SQLite
// leaves beside it, which go with it when the build fails.
class BuildFile {
public:
    BuildFile(const QString& target, bool force)
        : file_(target, force ? file::OutputFile::Replace::Always : file::OutputFile::Replace::IfAbsent)
    {
    }
    ~BuildFile()
    {
        if (!file_.committed())
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                QFile::remove(path_ + QLatin1String(suffix));
    }
    BuildFile(const BuildFile&) = delete;
    BuildFile& operator=(const BuildFile&) = delete;

    const QString& path() const { return path_; }

    // Syncs the finished file and moves it onto the target. Without force an existing target is
    // never replaced, not even one that appeared while this run was building (another init-db
    // at the same moment); with force a target that became a device or a link is refused.
    void moveIntoPlace(const QString& target)
    {
        try {
            file_.commit();
        } catch (const file::FileError& failure) {
            if (failure.reason() == file::FileError::Reason::Exists)
                throw DatabaseCreator::Refused(
                    (target + " appeared while the database was being built (use --force to replace it)").toStdString());
            if (failure.reason() == file::FileError::Reason::NotRegularFile)
                throw DatabaseCreator::Refused(
                    (target + " is not a regular file (a device, link, pipe or socket); refused").toStdString());
            throw std::runtime_error(failure.message().toStdString());
        }
    }

private:
    file::OutputFile file_;
    QString path_ = file_.partialPath();
};

// The build file, or the reason the folder cannot take one.
std::unique_ptr<BuildFile> startBuild(const QString& target, bool force)
{
    try {
        return std::make_unique<BuildFile>(target, force);
    } catch (const file::FileError& failure) {
        throw std::runtime_error(failure.message().toStdString());
    }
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
    if (data::DatabaseLocation::isServer(options.path))
        return ServerDatabaseCreator::create(options);
    const QFileInfo target(options.path);
    checkRequest(options, target);
    const QString targetPath = target.absoluteFilePath();

    QString password = RolePassword::configured(targetPath);
    const bool generated = password.isEmpty();
    if (generated)
        password = RolePassword::generate();

    const std::unique_ptr<BuildFile> building = startBuild(targetPath, options.force);

    inTransaction(building->path(), data::Connection::OpenMode::Create, [&](data::Connection& connection) {
        SchemaBuilder(connection).build(password);
    });
    if (options.progress)
        options.progress->step();
    // A new connection: the routines just stored are registered when a connection opens.
    if (options.demo)
        inTransaction(building->path(), data::Connection::OpenMode::Existing,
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
        building->moveIntoPlace(targetPath);
    } catch (...) {
        if (!stagedIni.isEmpty())
            QFile::remove(stagedIni);
        throw;
    }

    CreateResult result{targetPath, {}};
    if (generated) {
        RolePassword::commit(stagedIni, targetPath);
        result.rolePasswordIni = RolePassword::iniPathFor(targetPath);
    }
    return result;
}

} // namespace hostdb
