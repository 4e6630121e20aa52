/*
 * Builds the demo database on first use, keeps it in a static temporary folder for later calls,
 * and opens sessions on it or on copies.
 */
#include "tests/host_database/database_fixture.h"

#include "host/database/database_creator.h"

#include <QFile>

#include <stdexcept>

namespace hostdbtest {

const QString& DemoDatabase::path()
{
    static testsupport::TempDir dir;
    static const QString file = [] {
        hostdb::CreateOptions options;
        options.path = dir.file(QStringLiteral("demo.db"));
        options.demo = true;
        return hostdb::DatabaseCreator::create(options).path;
    }();
    return file;
}

QString DemoDatabase::copyInto(const testsupport::TempDir& dir)
{
    const QString copy = dir.file(QStringLiteral("copy.db"));
    // QFile::copy refuses to overwrite, so a folder takes one copy.
    if (!QFile::copy(path(), copy))
        throw std::runtime_error("cannot copy the demo database");
    return copy;
}

// The runner refers to the connection, which must be declared first.
Session::Session(const QString& file, const QString& user)
    : connection(std::make_unique<data::Connection>(file, data::dialect::ConnectionSettings{user})),
      sql(*connection)
{
}

} // namespace hostdbtest
