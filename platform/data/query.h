#pragma once

#include "platform/data/data_export.h"

#include "platform/data/connection.h"
#include "platform/data/field.h"
#include "platform/data/param.h"
#include "platform/data/row_buffer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class Connection;
class DataSource;
class Database;
class Session;
struct ResultSet;

// SQL text (Oracle dialect) run on the database it names. Open fetches every row into memory
// (the result sets here are small), so record count, bookmarks and grids need no second
// round trip; with fetch on demand it reads the first packet of rows only and the rest as
// navigation or a grid reaches them. Edits are held in memory only (cached updates): nothing
// is written back.
class ERP_DATA_EXPORT Query {
public:
    enum class State { Inactive, Browse, Edit };

    // A position in an open query; it stays valid until the query closes.
    struct Bookmark {
        std::uint64_t generation = 0;
        int row = -1;
        bool isNull() const { return generation == 0; }
    };

    using AfterOpen = std::function<void(Query&)>;

    explicit Query(Session& session);
    Query();
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Resolved through the session, without regard to case, when the query runs.
    void setDatabaseName(const QString& name);
    const QString& databaseName() const { return databaseName_; }

    // Changing the text closes the query and rebuilds the parameter list; parameters whose
    // names remain keep their values.
    void setSql(const QStringList& lines);
    void addSql(const QString& line);
    void clearSql() { setSql({}); }
    const QStringList& sql() const { return sql_; }
    const QString& sqlText() const { return sqlText_; }

    // One parameter per name (":name", ":1"), in order of first appearance; names match
    // without regard to case.
    const std::vector<Param>& params() const { return params_; }
    Param& paramByName(const QString& name); // raises DatabaseError when there is none
    Param* findParam(const QString& name);

    void open();    // raises DatabaseError when the text yields no rows to read
    void close();
    void execSql(); // runs the statements; a query that is open is refused
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    // Rows inserted, updated or deleted by the last run, all statements together.
    std::int64_t rowsAffected() const { return rowsAffected_; }

    void setAfterOpen(AfterOpen handler) { afterOpen_ = std::move(handler); }

    // Fetch on demand: open reads one packet of rows; moving past the rows read, setRecNo,
    // last and recordCount read further. Refused while the query is open.
    static constexpr int kPacketRecords = 200;
    void setFetchOnDemand(bool on);
    bool fetchOnDemand() const { return fetchOnDemand_; }
    // Rows read so far (all of them without fetch on demand).
    int fetchedCount() const { return shownCount_; }
    bool allFetched() const { return !cursor_; }

    // A window of rows, for a reader that goes through a long list once (a headless batch): the
    // query reads on demand and holds the values of the last `rows` rows read or so (whole
    // blocks of them, and the current row), letting go of those before; 0, the default, holds
    // every row read. Row numbers, bookmarks and the record count stay those of the whole list;
    // valueAt of a row let go is null, and moving back to one raises DatabaseError (the query
    // does not read its rows again). With a count statement (the query's parameters by name,
    // one row and column), recordCount() before the last row was read runs it instead of
    // reading every row; a list that then reads more or fewer rows raises DatabaseError. Run the
    // count and the reading inside one read transaction. Refused while the query is open; a
    // query with a window cannot be edited.
    void setRowWindow(int rows, const QStringList& countSql = {});
    int rowWindow() const { return rowWindow_; }
    // Whether the values of this row are held.
    bool holdsRow(int row) const;
    // Reads up to `count` more rows; false when there were none left.
    bool fetchMore(int count = kPacketRecords);

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const;
    int recNo() const; // current row from 0, -1 when there is none
    void setRecNo(int row); // raises DatabaseError for a row that does not exist

    // Fields exist while the query is open; references to them end when it closes.
    int fieldCount() const { return int(fields_.size()); }
    Field& field(int index);
    Field& fieldByName(const QString& name); // raises DatabaseError when there is none
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    Bookmark bookmark() const;
    // The bookmark of a row of the list (read or not yet), without moving to it.
    Bookmark bookmarkAt(int row) const;
    void gotoBookmark(const Bookmark& bookmark);
    void freeBookmark(Bookmark& bookmark) { bookmark = {}; }
    bool bookmarkValid(const Bookmark& bookmark) const;

    // Cached updates: edit the current record, change its fields, post or cancel. Moving to
    // another record posts. cancelUpdates() restores every record as it was read.
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return cachedUpdates_; }
    void edit();
    void post();
    void cancel();
    bool updatesPending() const { return !originals_.isEmpty(); }
    void cancelUpdates();
    void commitUpdates() { originals_.clear(); }

    // Any record's value without moving the cursor (grids); the record being edited reads its
    // pending values.
    QVariant valueAt(int row, int column) const;

private:
    friend class Field;
    friend class DataSource;

    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant& value);
    void requireActive() const;
    void moveTo(int row);
    Database& resolveDatabase() const;
    void runStatements(Connection& connection, ResultSet* header);
    void fetchAll() const;
    void countRows();
    void letGoBehind();
    void checkCount() const;
    void install(const ResultSet& header);
    void indexFieldNames();
    void afterScroll();
    void rowChanged(int row);

    Session* session_;
    QString databaseName_;
    QStringList sql_;
    QString sqlText_; // the lines joined, as the statement runs
    std::vector<Param> params_;
    Database* database_ = nullptr; // set while open
    std::vector<std::unique_ptr<Field>> fields_;
    // The fields by upper-case name, the first of each; empty when a name is not plain ASCII
    // (then names are compared one by one).
    QHash<QString, int> fieldIndex_;
    RowBuffer rows_; // every row read, flat
    QHash<int, QVariantList> originals_;
    QVariantList editBuffer_;
    State state_ = State::Inactive;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool cachedUpdates_ = false;
    bool fetchOnDemand_ = false;
    int rowWindow_ = 0;
    QStringList countSql_;
    int shownCount_ = 0; // the rows read, as the data sources were told of them
    int counted_ = -1; // the count statement's answer in this opening, -1 before it ran
    // The current row, kept when its block was let go.
    QVariantList heldCurrent_;
    std::unique_ptr<Connection::Cursor> cursor_;
    QStringList declaredTypes_;
    std::uint64_t generation_ = 0;
    std::int64_t rowsAffected_ = 0;
    AfterOpen afterOpen_;
    QList<DataSource*> dataSources_;
};

} // namespace data
