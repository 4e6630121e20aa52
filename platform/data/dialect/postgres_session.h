#pragma once

#include "platform/data/dialect/dialect_export.h"

#include "platform/data/dialect/schema_catalog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace data::dialect {

// What a PostgreSQL connection needs before it runs the library's SQL: orafce's functions ahead
// of the built-in ones, the session's national-language settings (dates read and written as
// "dd/mm/yyyy" where text meets a date, ISO text on output as SQLite stores them), the user
// name USER gives, the session table and each session's own copy of the temporary tables; and
// the catalog, read from the server's own.
class ERP_DIALECT_EXPORT PostgresSession {
public:
    // Statements without values, run in order on a fresh connection.
    static QStringList setupStatements();
    // SELECT with $1 = the user name USER reports.
    static QString userStatement();
    // One row per temporary table kept in the database: its name and its CREATE TEMP TABLE text.
    static QString temporaryTablesQuery();
    // One row: 1 when the database keeps temporary tables (has SYS_TEMP_TABLE), else 0.
    static QString hasTemporaryTablesQuery();
    // One row per column of the database's tables and of the session's temporary tables:
    // table, column, type as format_type writes it.
    static QString columnsQuery();
    // One row per routine of the database: SYS_ROUTINE's NAME, KIND, ARG_COUNT, BODY (run only
    // when the database has SYS_ROUTINE: the columns query shows it).
    static QString routinesQuery();
    // Fills the catalog from the rows of the two queries above.
    static void fill(SchemaCatalog& catalog, const QList<QVariantList>& columns, const QList<QVariantList>& routines);
    // A routine as a function of the session (pg_temp): its arguments and result are orafce's
    // VARCHAR2, which converts to and from numbers and dates where they are used, as Oracle
    // converts; each statement of the body runs with the arguments written in as literals. A
    // FUNCTION returns the first column of its last statement's first row, a PROCEDURE null.
    // Throws DatabaseError when the body does not translate.
    static QString routineFunction(const QVariantList& routine, const std::shared_ptr<SchemaCatalog>& catalog);
    // The catalog's type of a column of the server's type ("numeric(15,2)", "timestamp(0) ...").
    static SchemaCatalog::Type typeOfServerType(const QString& serverType);
};

} // namespace data::dialect
