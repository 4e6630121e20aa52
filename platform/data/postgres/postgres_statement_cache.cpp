/*
 * Names prepared statements and keeps the most recently used; callers try find first, then add,
 * which reports any name dropped to make room.
 */
#include "platform/data/postgres/postgres_statement_cache.h"

#include <algorithm>

namespace data {

PostgresStatementCache::PostgresStatementCache(int capacity) : capacity_(std::max(1, capacity)) {}

QByteArray PostgresStatementCache::key(const QByteArray& text, const std::vector<unsigned int>& types)
{
    QByteArray key = text;
    // The NUL ends the SQL, so types 7 and 12 follow it as "7,12," without blending in.
    key.append('\0');
    for (const unsigned int type : types)
        key.append(QByteArray::number(type)).append(',');
    return key;
}

QByteArray PostgresStatementCache::find(const QByteArray& key)
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return {};
    it->lastUse = ++clock_;
    return it->name;
}

QByteArray PostgresStatementCache::add(const QByteArray& key, std::optional<QByteArray>& evicted)
{
    evicted.reset();
    // Capacity is at least 1, so a full cache has an entry to start the scan from.
    if (entries_.size() >= capacity_) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        evicted = oldest->name;
        entries_.erase(oldest);
    }
    // The counter only grows, so an evicted or removed name isn't given out again.
    const QByteArray name = "ora_statement_" + QByteArray::number(++named_);
    entries_.insert(key, {name, ++clock_});
    return name;
}

void PostgresStatementCache::remove(const QByteArray& key) { entries_.remove(key); }

} // namespace data
