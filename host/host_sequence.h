#pragma once

#include <QString>

class QTextStream;

namespace host {

// Runs the ERP's whole sequence with the library once, headless, and says what happened at each
// step: open the database, load the library, write the parameters (language 1, company 1), call
// DBSync, check that the library took its rows and language, print the demo delivery map and
// freight bills into outputFolder, call LibExit, unload. Returns an
// exit code (ExitOk, or ExitFailure with the failing step's message on err).
int runHostSequence(const QString& databasePath, const QString& outputFolder, QTextStream& out, QTextStream& err);

} // namespace host
