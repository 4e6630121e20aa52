/*
 * Keeps entries in a hash and their keys in a recency list; each entry holds its key's position
 * there, so hits, refreshes and evictions need no search.
 */
#include "platform/data/dialect/translation_cache.h"

namespace data::dialect {

std::optional<QList<Statement>> TranslationCache::find(const QString& key, quint64 generation)
{
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    // A stale entry stays until insert() refreshes it under the same key or it is evicted.
    if (it == entries_.end() || it->generation != generation) return std::nullopt;
    // Splicing relinks the node, so the stored `use` stays valid.
    uses_.splice(uses_.begin(), uses_, it->use);
    return it->statements;
}

void TranslationCache::insert(const QString& key, quint64 generation, const QList<Statement>& statements)
{
    std::lock_guard lock(mutex_);
    if (const auto it = entries_.find(key); it != entries_.end()) {
        uses_.splice(uses_.begin(), uses_, it->use);
        it->generation = generation;
        it->statements = statements;
        return;
    }
    if (entries_.size() >= kTranslationCacheEntries) {
        entries_.remove(uses_.back());
        uses_.pop_back();
    }
    uses_.push_front(key);
    entries_.insert(key, Entry{generation, statements, uses_.begin()});
}

} // namespace data::dialect
