#pragma once

#include "platform/data/driver_cursor.h"
#include "platform/data/postgres/postgres_driver.h"

#include "platform/error/database_error.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace data {

// A server-side cursor (DECLARE ... WITH HOLD, so that it outlives the statement's transaction
// and the caller's commits): rows come over a few at a time, the first of them with the columns,
// so that a list shows its first page without another round trip. Closing the connection ends it. A
// statement the server cannot declare as a cursor (a value whose type only the statement's use
// decides) is read whole and handed out a packet at a time.
class PostgresCursor : public DriverCursor {
public:
    PostgresCursor(PostgresDriver& driver, const QString& name);
    PostgresCursor(PostgresDriver& driver, PostgresDriver::Result rows);
    ~PostgresCursor() override;
    PostgresCursor(const PostgresCursor&) = delete;
    PostgresCursor& operator=(const PostgresCursor&) = delete;

    // Appends up to `count` more rows; false once there are no more. Raises DatabaseError when
    // the server fails (the cursor then ends).
    bool fetch(int count, RowBuffer& rows) override;
    // Reads the columns into `header` and the first rows (kRowsAhead) for the fetches to come.
    void readAhead(ResultSet& header);
    // The first rows, read with the declaration; fewer than kRowsAhead are all there are.
    void keepAhead(RowBuffer&& rows);
    // The server dropped the cursor with this error: the next fetch that needs the server raises it.
    void dropped(const DatabaseError& error);
    bool done() const override { return driver_ == nullptr; }
    // Ends the cursor, closing it on the server while the connection lives.
    void finish() override;

    static constexpr int kRowsAhead = 200;

private:
    int takeAhead(int count, RowBuffer& rows);
    int fetchFromServer(int count, RowBuffer& rows, ResultSet* header);

    PostgresDriver* driver_;
    QString name_;
    bool openOnServer_ = false; // a named cursor the server still holds
    RowBuffer ahead_;           // rows read before they were asked for
    int aheadNext_ = 0;
    bool exhausted_ = false; // every row is read, the server's cursor not closed yet
    std::optional<DatabaseError> failure_;
    PostgresDriver::Result rows_; // the statement's rows when read whole
    int next_ = 0;
};

} // namespace data
