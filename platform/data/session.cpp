/*
 * Maps names to databases through one normalized key, so adding, finding and removing agree on
 * what counts as the same name. The map holds plain pointers and deletes none of them; a database
 * must keep its name between add and remove to be found again.
 */
#include "platform/data/session.h"

#include "platform/data/database.h"
#include "platform/error/database_error.h"

namespace data {

namespace {
// " Data_Base" and "DATA_BASE" both become "data_base".
QString key(const QString& name) { return name.trimmed().toCaseFolded(); }
} // namespace

Session::Session(const QString& name) : name_(name) {}

Session::~Session() = default;

Session& Session::defaultSession()
{
    static Session session(QStringLiteral("Default"));
    return session;
}

Database* Session::findDatabase(const QString& name) const { return databases_.value(key(name), nullptr); }

Database& Session::database(const QString& name) const
{
    if (Database* found = findDatabase(name))
        return *found;
    throw DatabaseError(QStringLiteral("Unknown database: %1").arg(name), error::Kind::NotFound);
}

QStringList Session::databaseNames() const
{
    QStringList names;
    for (const Database* database : databases_)
        names << database->name();
    // A QHash has no dependable order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

void Session::add(Database& database)
{
    const QString k = key(database.name());
    if (k.isEmpty())
        throw DatabaseError(QStringLiteral("Database name missing"));
    if (databases_.contains(k))
        throw DatabaseError(QStringLiteral("Duplicate database name '%1'").arg(database.name()));
    databases_.insert(k, &database);
}

void Session::remove(const Database& database)
{
    const QString k = key(database.name());
    // Comparing the pointer keeps a database refused as a duplicate from removing the one
    // registered under that name.
    if (databases_.value(k) == &database)
        databases_.remove(k);
}

} // namespace data
