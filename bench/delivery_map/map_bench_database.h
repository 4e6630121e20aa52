#pragma once

#include "platform/data/connection.h"
#include "platform/data/database.h"

#include <QString>
#include <QTextStream>

class TRelatorioMapaEntregas;

namespace mapbench {

// The scaled demo database the delivery map benchmarks run on (the file named by argv[1], else
// one made in the temporary folder at scale 100), open as the library's "Data_Base".
class MapBenchDatabase {
public:
    MapBenchDatabase(int argc, char** argv, QTextStream& out);

private:
    QString path_;
    data::Connection connection_;
    data::Database libraryDatabase_;
};

// Opens the report's main query over the whole demo period of company 1, every manifest: what
// the benchmarks time.
void openWholePeriod(TRelatorioMapaEntregas& rel);

} // namespace mapbench
