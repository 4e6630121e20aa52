/*
 * Runs the same freight bill request once per layout and collects the paths written. The runs are
 * independent: if the second one raises, the files of the first stay in place, but the caller gets
 * no list.
 */
#include "host/freight_bill_demo.h"

#include "host/freight_bill_batch.h"
#include "host/host_session.h"

#include <QDir>
#include <QTextStream>

#include <stdexcept>

namespace host {

QStringList printDemoFreightBills(HostSession& session, const QString& directory, QTextStream& out)
{
    QDir().mkpath(directory);
    const QDir dir(directory);
    QStringList written;
    out << "     freight bills of company 1 printed headless through the library, both layouts:\n";
    for (const auto layout : {FreightBillWindow::Layout::Corvelo, FreightBillWindow::Layout::Tamiral}) {
        // The layout's number goes into the base name, so the second run does not replace the
        // files of the first.
        const QString base = QStringLiteral("ctrc-layout%1").arg(int(layout));
        // Company, period and bills keep their defaults: company 1, years 1900 to 9999, and an
        // empty list that selects every bill.
        FreightBillBatch::Request request;
        request.layout = layout;
        request.escpPath = dir.absoluteFilePath(base + QStringLiteral(".escp"));
        request.textPath = dir.absoluteFilePath(base + QStringLiteral(".txt"));
        request.itemsPath = dir.absoluteFilePath(base + QStringLiteral(".tsv"));
        const FreightBillBatch::Result result = FreightBillBatch::run(session, request);
        // Only an error stops the demo; messages from the print component are not looked at.
        if (!result.error.isEmpty())
            throw std::runtime_error(QStringLiteral("freight bill layout %1: %2")
                                         .arg(int(layout)).arg(result.error).toStdString());
        out << "       layout " << int(layout) << ": " << result.pages << " page(s): ESC/P " << request.escpPath
            << ", text " << request.textPath << ", items " << request.itemsPath << '\n';
        // Three paths per layout, in the order ESC/P, text, items.
        written << request.escpPath << request.textPath << request.itemsPath;
    }
    return written;
}

} // namespace host
