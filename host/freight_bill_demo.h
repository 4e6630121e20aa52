#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace host {

class HostSession;

// The demo's freight bills: every bill of company 1, in both layouts, printed headless through
// the library into `directory` as ctrc-layout1.escp / .txt / .tsv and ctrc-layout2.*; what was
// written is told on `out`. The session's library must be bound (DBSync). Returns the files
// written; raises std::runtime_error when a layout cannot be printed.
QStringList printDemoFreightBills(HostSession& session, const QString& directory, QTextStream& out);

} // namespace host
