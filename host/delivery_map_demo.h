#pragma once

#include <QString>

class QTextStream;

namespace host {

class HostSession;

// The demo's delivery map: every company's manifests of the demo period (05/03/2024 to
// 07/03/2024) with the delivery sequence, printed headless through the library's window into
// `directory` as delivery-map.pdf with the list of its texts delivery-map.tsv; what was written is
// told on `out`. The session's library must be bound (DBSync). Raises std::runtime_error when the
// map cannot be printed. Returns the PDF's path.
QString printDemoDeliveryMap(HostSession& session, const QString& directory, QTextStream& out);

} // namespace host
