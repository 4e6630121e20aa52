#pragma once

#include "platform/ui/ui_export.h"

#include "platform/ui/progress.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

// A progress dialog with "Cancelar" that follows a Progress: each step moves the bar (a busy
// bar when the total is not known), keeps the windows responsive and lets the user press
// Cancelar, which cancels the work. It shows only when the work lasts longer than a moment, and
// blocks its parent window while it runs.
//
//   ui::ProgressDialog dialog(this, "Imprimindo");
//   report.setProgress(&dialog.progress());
//   report.print();   // throws ui::Abort when cancelled
class ERP_UI_EXPORT ProgressDialog {
public:
    ProgressDialog(QWidget* parent, const QString& title);
    ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    Progress& progress() { return progress_; }
    // Hides the dialog for good (a window that follows the work, such as a preview, must not
    // have it on top). Reaching a known total does this by itself.
    void finish();
    QProgressDialog& dialog() { return *dialog_; }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    Progress progress_;
};

} // namespace ui
