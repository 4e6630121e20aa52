#include "host/database/database_creator.h"

#include "host/database/demo_data.h"
#include "host/database/role_password.h"
#include "host/database/schema_builder.h"
#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <functional>
#include <system_error>

namespace hostdb {

namespace {

const QString builderUser = QStringLiteral("ORVEL");

void checkRequest(const CreateOptions& options, const QFileInfo& target)
{
    if (options.path.isEmpty())
        throw DatabaseCreator::Refused("no database file given");
    if (options.scale < 1)
        throw DatabaseCreator::Refused("the scale must be a whole number of at least 1");
    if (target.isDir())
        throw DatabaseCreator::Refused((target.filePath() + " is a folder").toStdString());
    if (target.exists() && !options.force)
        throw DatabaseCreator::Refused(
            (target.filePath() + " exists already (use --force to replace it)").toStdString());
    if (!target.absoluteDir().exists())
        throw DatabaseCreator::Refused(("folder " + target.absolutePath() + " does not exist").toStdString());
}

// Runs the work in one transaction on a fresh connection to the file.
void inTransaction(const QString& file, const std::function<void(data::Connection&)>& work)
{
    data::Connection connection(file, data::dialect::ConnectionSettings{builderUser}, data::Connection::OpenMode::Existing);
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
    const QFileInfo target(options.path);
    checkRequest(options, target);
    const QString targetPath = target.absoluteFilePath();

    QString password = RolePassword::configured(targetPath);
    const bool generated = password.isEmpty();
    if (generated)
        password = RolePassword::generate();

    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw std::runtime_error(("cannot create a file in " + target.absolutePath() + ": " + temporary.errorString())
                                     .toStdString());
    temporary.close();
    const QString building = temporary.fileName();

    inTransaction(building, [&](data::Connection& connection) {
        SchemaBuilder schema(connection);
        schema.createTables();
        schema.loadRoutines();
        schema.setRolePassword(password);
        schema.loadErrorMessages();
    });
    if (options.progress)
        options.progress->step();
    // A new connection: the routines just stored are registered when a connection opens.
    if (options.demo)
        inTransaction(building, [&](data::Connection& connection) { DemoData(connection).write(options.scale, options.progress); });

    CreateResult result{targetPath, {}};
    if (generated) {
        RolePassword::store(targetPath, password);
        result.rolePasswordIni = RolePassword::iniPathFor(targetPath);
    }
    if (target.exists())
        removeStaleCompanions(targetPath);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(building).toStdString(), QFile::encodeName(targetPath).toStdString(), error);
    if (error)
        throw std::runtime_error(("cannot move the new database into place: " + QString::fromStdString(error.message()))
                                     .toStdString());
    temporary.setAutoRemove(false);
    return result;
}

} // namespace hostdb
