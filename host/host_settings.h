#pragma once

#include <QString>
#include <QVariant>

namespace host {

// The host's own settings (the window's size, the recent databases, the printers) in
// ~/.config/erp-host/erp-host.ini. Every change writes the whole file beside it and renames it
// into place (file::OutputFile): a full disk or a folder that cannot be written keeps the old
// settings and raises file::FileError with the reason.
class HostSettings {
public:
    static QString path();
    static QVariant value(const QString& key);
    static void setValue(const QString& key, const QVariant& value);

    // The printers (CUPS queue names; empty: the system's default printer). The matrix printer's
    // queue is a raw one: the freight bills' ESC/P reach the printer untouched. The page printer
    // is where the print dialogs of the reports start.
    static QString matrixPrinterQueue();
    static QString pagePrinter();
    static void setPrinters(const QString& matrixQueue, const QString& pagePrinter);
};

} // namespace host
