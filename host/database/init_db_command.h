#pragma once

#include "host/database/host_database_export.h"

#include <QString>
#include <QStringList>

class QTextStream;

namespace ui {
class Progress;
}

namespace hostdb {

// "init-db [--db FILE] [--demo] [--scale N] [--force]": creates a database file. Without --db
// the default path is used and its folder created when missing. Exit codes: 0 created,
// 1 the creation failed, 2 bad arguments or a target that cannot be used (it exists without
// --force, its folder is missing), 130 interrupted (the progress was cancelled: nothing written).
class ERP_HOSTDB_EXPORT InitDbCommand {
public:
    static inline const QString usage = QStringLiteral("[--db FILE] [--demo] [--scale N] [--force]");
    static inline const QString summary = QStringLiteral(
        "create a database with the schema and the database's routines; --demo adds the demo data, "
        "--scale N (implies --demo) multiplies its manifests, invoices and freight bills");

    // The progress, when given, is started with the creation's steps.
    static int run(const QStringList& args, const QString& defaultPath, QTextStream& out, QTextStream& err,
                   ui::Progress* progress = nullptr);
};

} // namespace hostdb
