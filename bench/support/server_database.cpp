/*
 * Creates databases on a server and keeps their names so that the destructor can drop them.
 */
#include "bench/support/server_database.h"

#include "tests/support/test_server.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace benchsupport {

ServerDatabases::~ServerDatabases()
{
    for (const QString& name : std::as_const(names_)) {
        // Each drop has its own try, so one failure does not stop the rest and no exception leaves
        // the destructor.
        try {
            testsupport::TestServer::run(server_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "could not drop the database %s: %s\n", qPrintable(name), e.what());
        }
    }
}

QString ServerDatabases::create(const QString& purpose)
{
    const QString name = QStringLiteral("erp_bench_%1_%2").arg(purpose).arg(QCoreApplication::applicationPid());
    const QString location = testsupport::TestServer::createDatabase(server_, name);
    // Recorded only after creation succeeds, so a name whose creation threw is not dropped.
    names_ << name;
    return location;
}

} // namespace benchsupport
