/*
 * Gives queries a connection that is either adopted from the host by handle or opened by the
 * database itself from its parameter lines. connectionForQuery() prefers the adopted one and
 * otherwise opens its own on demand. close() ends both forms, closing the registered datasets
 * first, and attach(), detach() and the destructor go through it.
 */
#include "platform/data/database.h"

#include "platform/data/connection.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

#include <utility>

namespace data {

namespace {

const QString kOpenDatabase = QStringLiteral("Cannot perform this operation on an open database");

} // namespace

Database::Database(const QString& name, Session& session) : name_(name), session_(&session)
{
    session_->add(*this);
}

Database::Database(const QString& name) : Database(name, Session::defaultSession()) {}

Database::~Database()
{
    // Closed while still in the session's list; the session must outlive this object, since it is
    // held by plain pointer.
    close();
    session_->remove(*this);
}

void Database::setParams(const QStringList& lines)
{
    if (adopted_ || connected())
        throw DatabaseError(kOpenDatabase, error::Kind::InvalidState);
    params_ = lines;
}

// The first line with the name wins, in any letter case, and the value is all that follows the
// first equals sign: "user name=a=b" gives "a=b" for USER NAME. Spaces are not trimmed, and a
// missing name looks the same as an empty value.
QString Database::paramValue(const QString& name) const
{
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        const QString lineName = eq < 0 ? line : line.left(eq);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

void Database::attach(const void* handle)
{
    if (!handle)
        throw DatabaseError(QStringLiteral("Invalid database handle"), error::Kind::InvalidValue);
    Connection* connection = Connection::fromHandle(handle);
    if (!connection)
        throw DatabaseError(QStringLiteral("Invalid database handle"), error::Kind::InvalidValue);
    if (&connection->session() != session_)
        throw DatabaseError(QStringLiteral("Database handle owned by a different session"), error::Kind::InvalidValue);
    // Reached only after every check has passed, so a refused handle leaves the present connection
    // and its datasets alone.
    close();
    adopted_ = connection;
}

void Database::detach()
{
    // A connection the database opened itself stays open.
    if (adopted_)
        close();
}

void Database::open()
{
    if (connected())
        return;
    const QString path = paramValue(QStringLiteral("SERVER NAME"));
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral("Database %1: no SERVER NAME in its parameter list").arg(name_));
    own_ = std::make_unique<Connection>(path, dialect::ConnectionSettings{paramValue(QStringLiteral("USER NAME"))},
                                        Connection::OpenMode::Existing, *session_);
    // Connected before the event runs: the event's own queries use this connection, and a
    // failing event leaves it open without running again.
    if (afterConnect_)
        afterConnect_(*this);
}

void Database::close()
{
    // Datasets go first, while the connection they read from still exists. An adopted connection
    // is then just forgotten, since the host owns it; an own one is destroyed.
    closeDatasets();
    adopted_ = nullptr;
    own_.reset();
}

Connection& Database::connectionForQuery()
{
    if (adopted_) {
        // Looked up again on each call, because the host may have closed the connection since
        // attach().
        if (Connection* connection = Connection::fromHandle(adopted_))
            return *connection;
        throw DatabaseError(QStringLiteral("Invalid database handle"), error::Kind::InvalidValue);
    }
    open();
    return *own_;
}

Connection* Database::connection() const
{
    if (adopted_)
        return Connection::fromHandle(adopted_); // null once the host has closed it
    return own_.get();
}

void Database::addDataset(Query& query)
{
    if (!datasets_.contains(&query))
        datasets_ << &query;
}

void Database::removeDataset(const Query& query) { datasets_.removeAll(const_cast<Query*>(&query)); }

void Database::closeDatasets()
{
    // The list is emptied before the walk, so a removeDataset() call made while a query closes
    // cannot change the list being iterated.
    const QList<Query*> open = std::exchange(datasets_, {});
    for (Query* query : open)
        query->close();
}

} // namespace data
