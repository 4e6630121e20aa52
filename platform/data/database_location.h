#pragma once

#include "platform/data/data_export.h"

#include <QString>

namespace data {

// Where a database lives: a file (a path, or a path behind an engine's own prefix such as
// "sqlite:FILE") or a server, written as a URL with an authority,
// "scheme://[user[:password]@]host[:port]/dbname[?options]". Which engine opens it is the
// driver factory's choice, by the location's scheme. A password written in the location is never
// shown: every message names the location through masked().
class ERP_DATA_EXPORT DatabaseLocation {
public:
    // Whether the location is a server's URL ("scheme://..."), not a file.
    static bool isServer(const QString& location);
    // The location with any password replaced by "***", fit for messages and logs.
    static QString masked(const QString& location);
    // A message with every occurrence of the location's password replaced by "***" (an engine's
    // message may quote the connection string).
    static QString maskedMessage(const QString& message, const QString& location);
};

} // namespace data
