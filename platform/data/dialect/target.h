#pragma once

namespace data::dialect {

// The engine a translation is for: SQLite with the dialect's registered functions, or
// PostgreSQL with orafce (its `oracle` schema first on the search path).
enum class Target { Sqlite, Postgres };

} // namespace data::dialect
