#include "bench/support/scaled_database.h"

#include "host/database/database_creator.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace benchsupport {

QString ensureScaledDatabase(const QString& path, QTextStream& out)
{
    if (QFileInfo::exists(path))
        return path;
    out << "Creating the scaled demo database (scale 100) at " << path << " ...\n";
    out.flush();
    QElapsedTimer timer;
    timer.start();
    hostdb::CreateOptions options;
    options.path = path;
    options.demo = true;
    options.scale = 100;
    hostdb::DatabaseCreator::create(options);
    out << "  created in " << timer.elapsed() / 1000.0 << " s\n";
    return path;
}

} // namespace benchsupport
