#pragma once

#include "platform/data/dialect/connection_setup.h"
#include "platform/data/dialect/translator.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;

namespace testsupport {

// A raw SQLite connection prepared for the Oracle dialect: runs Oracle text through translate()
// and binds parameters by name, as the data layer does.
class DialectDb {
public:
    explicit DialectDb(const QString& file, const QString& user = QStringLiteral("tester"));
    ~DialectDb();
    DialectDb(const DialectDb&) = delete;
    DialectDb& operator=(const DialectDb&) = delete;

    using Row = QStringList;  // values as text; null reads "<null>"
    // Runs every statement of the text; returns the rows of the last one that produced any.
    std::vector<Row> run(const QString& oracleSql, const QMap<QString, QVariant>& params = {});
    // First value of the first row.
    QString value(const QString& oracleSql, const QMap<QString, QVariant>& params = {});
    // The result column names of a query, as the engine reports them.
    QStringList columnNames(const QString& oracleSql);
    // The engine's error message, or empty when the text ran.
    QString error(const QString& oracleSql, const QMap<QString, QVariant>& params = {});

    sqlite3* handle() const { return db_; }
    // The catalog the connection's statements are translated for.
    const std::shared_ptr<data::dialect::SchemaCatalog>& catalog() const { return prepared_.catalog; }

private:
    sqlite3* db_ = nullptr;
    data::dialect::PreparedConnection prepared_;
};

} // namespace testsupport
