#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace ui {
class Progress;
}

namespace host {

class HostSession;

// Prints the delivery map headless, as a user of the library's window would: the session's
// library opens it modally (Ex_F_RMapaEntregas), a dialog script fills its controls (company,
// dates, one manifest per line, the delivery sequence check box), clicks Imprime and answers
// the print dialog with "print to PDF file". The files are written beside their targets and
// renamed into place only when whole. A cancel of the request's progress stops the report after
// the page it was making, as Cancelar does in a window, and leaves every target untouched.
class DeliveryMapBatch {
public:
    struct Request {
        int sessionCompany = 1;      // the host session's current company, as the ERP sets it
        std::optional<int> company;  // 0: no company chosen; none: the session's current one
        std::optional<QDate> from;   // none: the server's date the window opens with
        std::optional<QDate> to;
        QStringList manifests;       // one line each, as typed
        bool sequence = false;
        QString pdfPath;             // required
        QString itemsPath;           // optional: every text printed (page band element field ...)
        QString xlsxPath;            // optional: the map's rows through the export window
        ui::Progress* progress = nullptr;  // optional: counts the pages printed; a cancel stops the print
    };
    struct Result {
        int pages = 0;
        QStringList messages;  // what the window told the user (validation), in order
        QString error;         // an error the library raised or showed in its exception dialog
        bool cancelled = false;  // the progress was cancelled (Ctrl+C): no file was written
        bool printed() const { return messages.isEmpty() && error.isEmpty() && !cancelled; }
    };
    // The request cannot be carried out: a file that cannot be written, a company the window
    // does not list, a library without the export. Nothing was printed.
    class BadRequest : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The session's library must be loaded and bound (DBSync).
    static Result run(HostSession& session, const Request& request);
};

} // namespace host
