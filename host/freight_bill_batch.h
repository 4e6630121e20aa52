#pragma once

#include "host/freight_bill_window.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace host {

class HostSession;

// Prints freight bills headless, as a user of the freight bill window would: the window is
// opened for a company and period with every status, the bills are selected in the grid in the
// order given, and the layout's export of the loaded library is called. The job goes to files:
// ESC/P bytes, the list of placed items, the text rendering.
class FreightBillBatch {
public:
    struct Request {
        FreightBillWindow::Layout layout = FreightBillWindow::Layout::Corvelo;
        int company = 1;
        QDate from{1900, 1, 1};
        QDate to{9999, 12, 31};
        QList<qint64> bills;  // empty: every bill listed
        QString escpPath;     // each output is optional
        QString itemsPath;
        QString textPath;
        // A CUPS queue that gets the ESC/P bytes as one raw job, sent only once the job and the
        // files succeeded; empty for none.
        QString printerQueue;
        ui::Progress* progress = nullptr; // counts the bills printed; a cancel stops the job
    };
    struct Result {
        int bills = 0;         // bills selected
        int pages = 0;         // pages the job sent
        QString error;         // what the export raised, empty when it returned normally
        QStringList messages;  // messages the print component showed
        bool cancelled = false; // the progress was cancelled: the pages sent before are kept
        int printerJob = 0;     // the queue's id of the job sent to printerQueue
    };
    // The request cannot be carried out: unknown company or bill, a file that cannot be
    // written or is named twice, a layout the library does not export. Nothing was printed.
    class BadRequest : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The session's library must be loaded and bound (DBSync). Raises BadRequest; a failure of
    // the export itself comes back in Result::error, after the job was closed and the list
    // refreshed. The output files replace their targets only when the export succeeded and
    // every file was written whole; otherwise the targets are unchanged. A printer queue that
    // is missing, stopped or not accepting jobs raises std::runtime_error before anything is
    // printed; one that refuses the finished job sets Result::error.
    static Result run(HostSession& session, const Request& request);
};

} // namespace host
