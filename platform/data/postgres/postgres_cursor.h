#pragma once

#include "platform/data/driver_cursor.h"
#include "platform/data/postgres/postgres_driver.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace data {

// A server-side cursor (DECLARE ... WITH HOLD, so that it outlives the statement's transaction
// and the caller's commits): rows come over a few at a time. Closing the connection ends it. A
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
    bool done() const override { return driver_ == nullptr; }
    // Ends the cursor, closing it on the server while the connection lives.
    void finish() override;

private:
    PostgresDriver* driver_;
    QString name_;
    PostgresDriver::Result rows_; // the statement's rows when read whole
    int next_ = 0;
};

} // namespace data
