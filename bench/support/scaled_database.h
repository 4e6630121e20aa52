#pragma once

#include <QString>
#include <QTextStream>

namespace benchsupport {

// Creates the demo database at `scale` at a location (a file, which must not exist, or an empty
// database of a PostgreSQL server), saying so on `out` with the time it took.
void createScaledDatabase(const QString& location, int scale, QTextStream& out);

// The database at `path`; when there is none, the demo database at `scale` is created there
// first.
QString ensureScaledDatabase(const QString& path, QTextStream& out, int scale = 100);

} // namespace benchsupport
