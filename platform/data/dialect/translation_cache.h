#pragma once

#include "platform/data/dialect/translator.h"

#include <QHash>
#include <QList>
#include <QString>

#include <list>
#include <mutex>
#include <optional>

namespace data::dialect {

// The translations made for one catalog, by text; an entry holds while the catalog's generation
// does. At most kTranslationCacheEntries are kept: a new one pushes out the one least recently
// used.
class TranslationCache {
public:
    // The entry's statements when it holds for `generation`, marked as just used.
    std::optional<QList<Statement>> find(const QString& key, quint64 generation);
    void insert(const QString& key, quint64 generation, const QList<Statement>& statements);

private:
    struct Entry {
        quint64 generation = 0;
        QList<Statement> statements;
        std::list<QString>::iterator use; // its place in `uses_`
    };
    std::mutex mutex_;
    QHash<QString, Entry> entries_;
    std::list<QString> uses_; // most recently used first
};

} // namespace data::dialect
