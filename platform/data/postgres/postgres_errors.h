#pragma once

#include "platform/data/data_export.h"
#include "platform/error/database_error.h"

#include <QByteArray>
#include <QString>

namespace data {

// PostgreSQL's errors as the kernel's: the kind from the SQLSTATE's class (22 data: InvalidValue,
// 40 transaction rollback: Busy, 08/53/57/58 the server or the connection: Io), the SQLSTATE kept
// as the native code, and the Oracle error where Oracle has one (a division by zero is ORA-01476,
// an undefined function ORA-00904, a unique constraint ORA-00001, a syntax error ORA-00900), the
// server's words in parentheses after Oracle's, with the number and kind SQLite's driver gives the
// same failure. A message already in Oracle's words (raised by the session's own functions) stays
// as it is.
class ERP_DATA_EXPORT PostgresErrors {
public:
    static DatabaseError of(const QByteArray& state, const QString& message);
    static error::Kind kindOf(const QByteArray& state);
};

} // namespace data
