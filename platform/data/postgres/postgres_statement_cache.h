#pragma once

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <optional>
#include <vector>

namespace data {

// The statements a PostgreSQL connection keeps prepared on its server session, by statement text
// and parameter types, at most `capacity` of them: the one used least recently makes room for a
// new one. The cache only names them; the connection prepares and deallocates.
class PostgresStatementCache {
public:
    explicit PostgresStatementCache(int capacity = 64);

    // The key of a text with the parameter types it is prepared for (0: left to the server).
    static QByteArray key(const QByteArray& text, const std::vector<unsigned int>& types);

    // The prepared statement's name, marked as just used; empty when the key is not kept.
    QByteArray find(const QByteArray& key);
    // Keeps a new key under a fresh name. When the cache was full, `evicted` receives the name of
    // the statement dropped for it, which the caller deallocates.
    QByteArray add(const QByteArray& key, std::optional<QByteArray>& evicted);
    // Drops a key whose statement can no longer be used (the server refused it).
    void remove(const QByteArray& key);

private:
    struct Entry {
        QByteArray name;
        std::uint64_t lastUse = 0;
    };
    QHash<QByteArray, Entry> entries_;
    int capacity_;
    std::uint64_t clock_ = 0;
    std::uint64_t named_ = 0;
};

} // namespace data
