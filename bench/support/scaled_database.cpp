/*
 * Builds demo databases through hostdb::DatabaseCreator and reports progress on the caller's
 * stream.
 */
#include "bench/support/scaled_database.h"

#include "host/database/database_creator.h"
#include "platform/data/database_location.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace benchsupport {

void createScaledDatabase(const QString& location, int scale, QTextStream& out)
{
    out << "Creating the scaled demo database (scale " << scale << ") at "
        << data::DatabaseLocation::masked(location) << " ...\n";
    // Flushed before the work starts, so the announcement is visible while the creation runs.
    out.flush();
    QElapsedTimer timer;
    timer.start();
    hostdb::CreateOptions options;
    options.path = location;
    options.demo = true;
    options.scale = scale;
    hostdb::DatabaseCreator::create(options);
    out << "  created in " << timer.elapsed() / 1000.0 << " s\n";
    out.flush();
}

QString ensureScaledDatabase(const QString& path, QTextStream& out, int scale)
{
    // Only the file's existence is tested: one already there is returned as it is, whatever scale
    // it was made with.
    if (!QFileInfo::exists(path))
        createScaledDatabase(path, scale, out);
    return path;
}

} // namespace benchsupport
