#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace hostdb {

// "init-db [--db FILE] [--demo] [--scale N] [--force]": creates a database file. Without --db
// the default path is used and its folder created when missing. Exit codes: 0 created,
// 1 the creation failed, 2 bad arguments or a target that cannot be used (it exists without
// --force, its folder is missing).
class InitDbCommand {
public:
    static inline const QString usage = QStringLiteral("[--db FILE] [--demo] [--scale N] [--force]");
    static inline const QString summary = QStringLiteral(
        "create a database with the schema and the database's routines; --demo adds the demo data, "
        "--scale N (implies --demo) multiplies its manifests, invoices and freight bills");

    static int run(const QStringList& args, const QString& defaultPath, QTextStream& out, QTextStream& err);
};

} // namespace hostdb
