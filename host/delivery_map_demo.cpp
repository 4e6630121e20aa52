/*
 * Fills one fixed batch request, runs it through DeliveryMapBatch and turns any outcome other than
 * a printed map into an exception.
 */
#include "host/delivery_map_demo.h"

#include "host/delivery_map_batch.h"

#include <QDir>
#include <QTextStream>

#include <stdexcept>

namespace host {

QString printDemoDeliveryMap(HostSession& session, const QString& directory, QTextStream& out)
{
    QDir().mkpath(directory);
    const QDir dir(directory);
    DeliveryMapBatch::Request request;
    // Zero clears the window's company choice; leaving the field unset would keep the session's
    // current company instead.
    request.company = 0; // every company: the demo has manifests of three in the period
    request.from = QDate(2024, 3, 5);
    request.to = QDate(2024, 3, 7);
    request.sequence = true;
    request.pdfPath = dir.absoluteFilePath(QStringLiteral("delivery-map.pdf"));
    request.itemsPath = dir.absoluteFilePath(QStringLiteral("delivery-map.tsv"));
    const DeliveryMapBatch::Result result = DeliveryMapBatch::run(session, request);
    // A message from the window also counts as not printed, even with no error. The error text
    // wins; otherwise the messages are joined with "; ".
    if (!result.printed())
        throw std::runtime_error(QStringLiteral("delivery map: %1")
                                     .arg(result.error.isEmpty() ? result.messages.join(QStringLiteral("; ")) : result.error)
                                     .toStdString());
    out << "     delivery map of every company, 05/03/2024 to 07/03/2024, printed headless through the library: "
        << result.pages << " page(s): PDF " << request.pdfPath << ", items " << request.itemsPath << '\n';
    return request.pdfPath;
}

} // namespace host
