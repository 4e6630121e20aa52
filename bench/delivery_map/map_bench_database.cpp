/*
 * Binds the report's main query to one fixed set of parameters on one database, so that repeated
 * runs can be compared.
 */
#include "bench/delivery_map/map_bench_database.h"

#include "bench/support/scaled_database.h"
#include "reports/delivery_map/trelatoriomapaentregas.h"

#include "platform/data/query.h"

#include <QDate>
#include <QDir>

namespace mapbench {

namespace {

QString databasePath(int argc, char** argv, QTextStream& out)
{
    return benchsupport::ensureScaledDatabase(
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("erp-bench-delivery-scale100.db")),
        out);
}

} // namespace

// Members are built in the order the class declares them: the path first, as the connection is
// made from it, then the database, which takes the connection's session.
MapBenchDatabase::MapBenchDatabase(int argc, char** argv, QTextStream& out)
    : path_(databasePath(argc, argv, out)),
      connection_(path_, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")}),
      libraryDatabase_(QStringLiteral("Data_Base"), connection_.session())
{
    libraryDatabase_.attach(&connection_);
}

void openWholePeriod(TRelatorioMapaEntregas& rel)
{
    data::Query& q = rel.Q_Relatorio;
    // A report printed run after run arrives here with its query still open from the run before.
    q.close();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(1);
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(QDate(2024, 4, 1));
    q.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(QDate(2099, 12, 31));
    q.paramByName(QStringLiteral("TODOS_ROMANEIOS")).setAsInteger(1);
    q.open();
}

} // namespace mapbench
