#pragma once

#include "platform/data/driver_cursor.h"

#include <QString>

struct sqlite3_stmt;

namespace data {

class SqliteDriver;

// A prepared SQLite statement stepped a few rows at a time; finished when its rows are read, when
// reading fails, or when the connection closes.
class SqliteCursor : public DriverCursor {
public:
    SqliteCursor(const SqliteDriver& driver, sqlite3_stmt* statement);
    ~SqliteCursor() override;

    bool fetch(int count, RowBuffer& rows) override;
    bool done() const override { return statement_ == nullptr; }
    void finish() override;

private:
    const SqliteDriver& driver_;
    sqlite3_stmt* statement_;
};

} // namespace data
