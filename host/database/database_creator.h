#pragma once

#include "host/database/host_database_export.h"

#include <QString>

#include <stdexcept>

namespace ui {
class Progress;
}

namespace hostdb {

struct ERP_HOSTDB_EXPORT CreateOptions {
    QString path;
    bool demo = false;
    int scale = 1;      // demo only: 1 is the hand-written data set
    bool force = false; // replace an existing file
    // Steps: the schema, then with the demo its hand-written set and each generated block of
    // the scale (total steps()). A cancel stops between steps with ui::Abort; nothing is kept.
    ui::Progress* progress = nullptr;
    int steps() const { return 1 + (demo ? scale : 0); }
};

struct ERP_HOSTDB_EXPORT CreateResult {
    QString path;            // absolute
    QString rolePasswordIni; // where a generated role password was stored; empty when configured
    QString serverUser;      // a server database made by a superuser: that user, to warn about
};

// Creates a host database file: schema, the database's routines, the role and the error
// messages, and on request the demo data. Everything is written into a temporary file in the
// same folder, which replaces the target only once it is complete, so the target is never a
// half-written database.
class ERP_HOSTDB_EXPORT DatabaseCreator {
public:
    // The request itself cannot be carried out (the file exists and force is off, the folder is
    // missing, a bad scale); nothing was written.
    class Refused : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Raises Refused, data::DatabaseError or std::runtime_error; on any failure the target is
    // unchanged and no temporary file is left.
    static CreateResult create(const CreateOptions& options);
};

} // namespace hostdb
