#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

// The prepared statements of one SQLite connection not running now, by text, at most `capacity`
// of them (the least recently used go first). A statement that runs is taken out, so a statement
// run from inside another (a registered routine) never shares it.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(int capacity) : capacity_(capacity) {}
    ~SqliteStatementCache() { clear(); }
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // The kept statement for the text, taken out of the cache; null when none is kept.
    sqlite3_stmt* take(const QString& sql);
    // Keeps a statement after its run (reset, without values); finalizes the oldest when full,
    // or this one when the text is kept already.
    void giveBack(const QString& sql, sqlite3_stmt* statement);
    // Finalizes every kept statement (before the connection closes).
    void clear();

private:
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        quint64 lastUse = 0;
    };
    QHash<QString, Entry> entries_;
    int capacity_;
    quint64 clock_ = 0;
};

} // namespace data
