#pragma once

#include "platform/data/data_export.h"

#include "platform/data/row_buffer.h"

namespace data {

// The engine's side of a statement whose rows are read a few at a time (Connection::Cursor).
class ERP_DATA_EXPORT DriverCursor {
public:
    virtual ~DriverCursor();
    // Appends up to `count` more rows (of the header's width); false once there are no more, and the cursor is then
    // finished. Raises DatabaseError when reading fails (the cursor then ends).
    virtual bool fetch(int count, RowBuffer& rows) = 0;
    virtual bool done() const = 0;
    // Releases what the engine holds for the statement; fetch then reads nothing.
    virtual void finish() = 0;
};

} // namespace data
