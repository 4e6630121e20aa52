/*
 * Holds one database connection and carries the library through its life on it. The constructor
 * opens the connection and attaches a named database to it, so the rows writeParameters inserts go
 * through the same connection whose handle dbSync gives the library. The order to keep is
 * loadLibrary, writeParameters, dbSync, then libExit before the unload, which unloadLibrary and
 * the destructor see to. released_ remembers that LibExit was already attempted for the current
 * load, so the paths that end a session can overlap.
 */
#include "host/host_session.h"

#include "host/default_database.h"

#include "hostapi/diagnostic_registry.h"
#include "hostapi/host_interface.h"

#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/deployment_settings.h"
#include "platform/data/param.h"
#include "platform/data/query.h"

#include "platform/data/database_location.h"

#include <QFileInfo>

#include <stdexcept>

namespace host {

namespace {

// Each session lists through a database of its own name: a window switching databases holds
// two for a moment.
QString nextDatabaseName()
{
    static int sessions = 0;
    // The first session gets "erp-host", the second "erp-host-2". The count does not go down when
    // a session closes, so a name is not handed out twice.
    return ++sessions == 1 ? QStringLiteral("erp-host") : QStringLiteral("erp-host-%1").arg(sessions);
}

QString userNameOr(const QString& given)
{
    if (!given.isEmpty())
        return given;
    return defaultUserName();
}

} // namespace

// A server location stays as given, because making it absolute would treat it as a file path.
// databasePath_ is declared before connection_ in the class, so it is already set when the
// connection is built from it.
HostSession::HostSession(const QString& databasePath, const QString& userName)
    : databasePath_(data::DatabaseLocation::isServer(databasePath) ? databasePath
                                                                     : QFileInfo(databasePath).absoluteFilePath()),
      connection_(std::make_unique<data::Connection>(databasePath_, userNameOr(userName))),
      database_(std::make_unique<data::Database>(nextDatabaseName()))
{
    database_->attach(library::handleOf(*connection_));
}

HostSession::~HostSession()
{
    // An exception that left a destructor would end the process.
    try {
        unloadLibrary();
    } catch (...) {
        // LibExit failing while the host shuts down: the library is unloaded anyway.
    }
    // The database is attached to the connection's handle, so it goes while connection_ is still
    // alive.
    database_.reset();
}

void HostSession::startLibrary(HostSession* previous, const QString& path)
{
    // dlopen hands back the copy already in the process when the same file is loaded twice.
    // Without this unload the new session would share the previous one's library, with its state
    // still in place.
    if (previous)
        previous->unloadLibrary();
    if (!libraryLoaded())
        loadLibrary(path);
}

void HostSession::loadLibrary(const QString& path)
{
    loader_.load(path);
    // Reached only when the load succeeded: the fresh library has not had its LibExit yet.
    released_ = false;
}

template <typename Function>
Function HostSession::exportOf(const char* name) const
{
    // The cast is unchecked: Function has to match the export's real signature and calling
    // convention.
    auto function = reinterpret_cast<Function>(resolve(name));
    if (!function)
        throw std::runtime_error(std::string("the library does not export ") + name);
    return function;
}

QList<HostParameter> HostSession::defaultParameters(int language, int company) const
{
    return {{QStringLiteral("LANGUAGE"), QString::number(language)},
            {QStringLiteral("DEFAULT COMPANY"), QString::number(company)},
            {QStringLiteral("SERVER NAME"), databasePath_},
            {QStringLiteral("USER NAME"), connection_->userName()}};
}

// The statement is set once and run again for each row with new values. With language 1 first in
// the list, the first row is name "*BDE*LANGUAGE", c_value "1", n_value 1.
void HostSession::writeParameters(const QList<HostParameter>& parameters)
{
    data::Query query;
    query.setDatabaseName(database_->name());
    query.setSql({QStringLiteral("insert into orvel.orvel_session (name, c_value, n_value)"),
                  QStringLiteral("values (:name, :c_value, :n_value)")});
    int position = 0;
    for (const HostParameter& parameter : parameters) {
        query.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + parameter.name);
        query.paramByName(QStringLiteral("c_value")).setAsString(parameter.value);
        query.paramByName(QStringLiteral("n_value")).setAsInteger(++position);
        query.execSql();
    }
}

void HostSession::dbSync()
{
    exportOf<DBSyncFunction>(library::kDBSync)(nullptr, library::handleOf(*connection_), nullptr);
}

void HostSession::libExit()
{
    if (released_ || !libraryLoaded())
        return;
    // Set before the call, so a LibExit that raises is not called a second time by unloadLibrary
    // or the destructor.
    released_ = true;
    exportOf<LibExitFunction>(library::kLibExit)();
}

void HostSession::unloadLibrary()
{
    if (!libraryLoaded())
        return;
    try {
        libExit();
    } catch (...) {
        loader_.unload();
        throw;
    }
    loader_.unload();
}

void HostSession::setCurrentCompany(int company)
{
    // A local database attached to this session's connection: the company has to be set in the
    // same database session the library is given by dbSync.
    data::Database database(QStringLiteral("erp-host session"));
    database.attach(connection_.get());
    data::Query query;
    query.setDatabaseName(database.name());
    query.setSql({QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;")});
    query.paramByName(QStringLiteral("empresa")).setAsInteger(company);
    query.execSql();
}

QString HostSession::callExport(const std::function<void()>& call)
{
    try {
        call();
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

QString HostSession::diagnostic(const char* topic) const
{
    return libraryLoaded() ? hostapi::DiagnosticRegistry::text(topic) : QString();
}

} // namespace host
