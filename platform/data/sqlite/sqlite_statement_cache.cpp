/*
 * Lends prepared statements out by removing their entry and takes them back stamped with a rising
 * counter, so the smallest stamp marks the entry to drop when full.
 */
#include "platform/data/sqlite/sqlite_statement_cache.h"

#include <sqlite3.h>

namespace data {

sqlite3_stmt* SqliteStatementCache::take(const QString& sql)
{
    const auto it = entries_.find(sql);
    if (it == entries_.end())
        return nullptr;
    sqlite3_stmt* statement = it->statement;
    entries_.erase(it);
    return statement;
}

void SqliteStatementCache::giveBack(const QString& sql, sqlite3_stmt* statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Happens when a nested run of the same text found no entry, prepared its own statement and
    // returned it first; the outer one is then surplus.
    if (entries_.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    if (entries_.size() >= capacity_) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        sqlite3_finalize(oldest->statement);
        entries_.erase(oldest);
    }
    entries_.insert(sql, Entry{statement, ++clock_});
}

void SqliteStatementCache::clear()
{
    for (const Entry& entry : std::as_const(entries_))
        sqlite3_finalize(entry.statement);
    entries_.clear();
}

} // namespace data
