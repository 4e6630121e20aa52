#pragma once

#include <QString>

class QTextStream;

namespace host {

// Runs the ERP's whole sequence with the library once, headless, and says what happened at each
// step: open the database, load the library, write the parameters (language 1, company 1), call
// DBSync, check that the library took its rows and language, call LibExit, unload. Returns an
// exit code (ExitOk, or ExitFailure with the failing step's message on err).
int runHostSequence(const QString& databasePath, QTextStream& out, QTextStream& err);

} // namespace host
