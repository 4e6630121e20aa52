#pragma once

#include "host/library_loader.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace data {
class Connection;
class Database;
}

namespace host {

// One connection parameter the host hands to the library.
struct HostParameter {
    QString name;
    QString value;
};

// The host's side of the library's life, in the ERP's order: open the database connection,
// load the library, write the connection parameters as "*BDE*" rows of orvel.orvel_session,
// call DBSync with the connection's handle, and call LibExit before unloading. Every command
// that drives the library goes through one of these.
//
// Exceptions an export raises come back out of the call that made it (dbSync(), ...), with the
// library's own message; the caller shows it.
class HostSession {
public:
    // Opens the database file (data::DatabaseError when it cannot). The user name is the
    // deployment's USER NAME, else "ORVEL".
    explicit HostSession(const QString& databasePath, const QString& userName = {});
    // LibExit (when the library is still loaded and was not released) and unload.
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    data::Connection& connection() const { return *connection_; }
    const QString& databasePath() const { return databasePath_; }

    // Loads libexpedicao.so (std::runtime_error when it cannot).
    void loadLibrary(const QString& path = LibraryLoader::defaultPath());
    bool libraryLoaded() const { return loader_.isLoaded(); }
    // Brings the library to this session, at the host's start-up (no previous session) and when
    // its user opens another database: the library leaves the previous session first (LibExit,
    // unload), then this one loads it unless it has it already. The previous connection stays
    // open: the caller closes it once the library is bound to this one.
    void startLibrary(HostSession* previous, const QString& path = LibraryLoader::defaultPath());
    // The address of an export; null when the library does not export it or is not loaded.
    void* resolve(const char* name) const { return loader_.resolve(name); }
    bool exports(const char* name) const { return resolve(name) != nullptr; }

    // The parameters the host uses: LANGUAGE, DEFAULT COMPANY, SERVER NAME (the database file)
    // and USER NAME. The connection has no password, so none is handed over.
    QList<HostParameter> defaultParameters(int language, int company) const;
    // Writes the parameters as "*BDE*" rows at positions 1, 2, ... in the order given.
    void writeParameters(const QList<HostParameter>& parameters);

    // Makes `company` the current company of the host's database session, as the ERP does when
    // its user picks one (the library reads it with ORVEL.PKG_ORVEL.GET_EMPRESA).
    void setCurrentCompany(int company);

    // Calls DBSync with this connection's handle (std::runtime_error when the library lacks it).
    void dbSync();
    // Calls LibExit once; later calls do nothing here.
    void libExit();
    // LibExit when still needed, then unloads the library.
    void unloadLibrary();

    // Runs an export's call, turning whatever it raises into the text the host shows; empty
    // when the call returned normally.
    static QString callExport(const std::function<void()>& call);

    // A line-oriented diagnostic of the library ("language"); empty when unavailable.
    QString diagnostic(const char* topic) const;

private:
    template <typename Function>
    Function exportOf(const char* name) const;

    QString databasePath_;
    std::unique_ptr<data::Connection> connection_;
    std::unique_ptr<data::Database> database_;
    LibraryLoader loader_;
    bool released_ = false;
};

} // namespace host
