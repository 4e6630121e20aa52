/*
 * Provides the virtual destructor through which concrete cursors are deleted.
 */
#include "platform/data/driver_cursor.h"

namespace data {

DriverCursor::~DriverCursor() = default;

} // namespace data
