/*
 * Plays the host's part without a window: it opens a session, loads and binds the library, prints
 * the demo map and freight bills, then releases and unloads the library, writing a line for each
 * stage. The steps depend on their order, and the first failure ends the run with an error exit
 * code.
 */
#include "host/host_sequence.h"

#include "host/command.h"
#include "host/delivery_map_demo.h"
#include "host/freight_bill_demo.h"
#include "host/host_session.h"
#include "hostapi/host_interface.h"

#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace host {

namespace {

// Counts names that start with "*BDE*": in LIKE only the % is a wildcard here, and the asterisks
// are literal.
int countParameterRows(HostSession& session)
{
    data::Database database(QStringLiteral("erp-host sequence"));
    database.attach(&session.connection());
    data::Query query;
    query.setDatabaseName(database.name());
    query.setSql({QStringLiteral("select count(*) ROWS_LEFT from orvel.orvel_session where name like '*BDE*%'")});
    query.open();
    return int(query.fieldByName(QStringLiteral("ROWS_LEFT")).asInteger());
}

QString exportState(const HostSession& session, const char* name)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(name),
                                       session.exports(name) ? QStringLiteral("exported") : QStringLiteral("not exported"));
}

} // namespace

int runHostSequence(const QString& databasePath, const QString& outputFolder, QTextStream& out, QTextStream& err)
{
    // The session lives inside the callable, so it is destroyed before the failure text is
    // examined, even when a step throws.
    const QString failure = HostSession::callExport([&] {
        HostSession session(databasePath);
        out << "Host sequence with the library:\n";
        session.loadLibrary();
        out << "  1. loaded " << QDir::cleanPath(LibraryLoader::defaultPath()) << " (" << exportState(session, library::kDBSync) << ", "
            << exportState(session, library::kLibExit) << ", " << exportState(session, library::kExFRMapaEntregas)
            << ")\n";
        const QList<HostParameter> parameters = session.defaultParameters(1, 1);
        // Written before dbSync; the rows counted after that call show how many it left behind.
        session.writeParameters(parameters);
        out << "  2. wrote " << parameters.size() << " \"*BDE*\" rows into orvel.orvel_session (LANGUAGE=1, DEFAULT COMPANY=1, "
            << "SERVER NAME, USER NAME)\n";
        session.dbSync();
        out << "  3. DBSync bound the library to the host's connection; \"*BDE*\" rows left: "
            << countParameterRows(session) << "; the library's language: " << session.diagnostic("language") << '\n';
        // Both demos need the bound library, so they stand between DBSync and LibExit.
        printDemoDeliveryMap(session, QDir(outputFolder).filePath(QStringLiteral("delivery-map")), out);
        printDemoFreightBills(session, QDir(outputFolder).filePath(QStringLiteral("freight-bills")), out);
        // Shared objects are released while the library is still loaded; unloading comes after.
        session.libExit();
        out << "  4. LibExit released the library's shared objects\n";
        session.unloadLibrary();
        out << "  5. unloaded the library\n";
        out.flush();
    });
    if (failure.isEmpty())
        return ExitOk;
    // Flushed first, so the steps that succeeded appear before the error when both streams reach
    // the same terminal.
    out.flush();
    err << "The host sequence failed: " << failure << '\n';
    return ExitFailure;
}

} // namespace host
