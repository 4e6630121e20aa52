#pragma once

#include "host/database/host_database_export.h"

#include <QString>

namespace data {
class Connection;
}

namespace hostdb {

// Builds the structure of a host database on an open connection: the tables (Oracle DDL run
// through the dialect), the database's own routines, the application role and the error
// message table. The routines take effect on connections opened afterwards.
class ERP_HOSTDB_EXPORT SchemaBuilder {
public:
    static inline const QString roleName = QStringLiteral("ORVEL_USER");

    explicit SchemaBuilder(data::Connection& connection) : connection_(connection) {}

    // The whole structure in order: tables, routines, the role with this password, error texts.
    void build(const QString& rolePassword);

    void createTables();
    // Replaces every routine of the routine script in SYS_ROUTINE.
    void loadRoutines();
    // Stores the role with the hash of its password (never the password itself).
    void setRolePassword(const QString& password);
    // The texts users read for the engine's raw error messages.
    void loadErrorMessages();

    // The role's check value: a salted PBKDF2-HMAC-SHA256 (crypto::PasswordHash), new salt
    // each time.
    static QString passwordHash(const QString& password);

private:
    data::Connection& connection_;
};

} // namespace hostdb
