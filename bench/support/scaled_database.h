#pragma once

#include <QString>
#include <QTextStream>

namespace benchsupport {

// The database at `path`; when there is none, the demo database at scale 100 is created there
// first (saying so on `out`, with the time it took).
QString ensureScaledDatabase(const QString& path, QTextStream& out);

} // namespace benchsupport
