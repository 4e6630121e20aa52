/*
 * Ties a QProgressDialog to a Progress in both directions: the listener moves the bar and label,
 * and the dialog's cancel button sets the cancel flag. The click is taken while the listener
 * processes events; ui::Abort is thrown only afterwards, when Progress checks the flag.
 */
#include "platform/ui/progress_dialog.h"

#include "platform/ui/progress_texts.h"
#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace ui {

ProgressDialog::ProgressDialog(QWidget* parent, const QString& title)
    : dialog_(std::make_unique<QProgressDialog>(parent))
{
    QProgressDialog& d = *dialog_;
    d.setObjectName(QStringLiteral("ProgressDialog"));
    d.setWindowTitle(title);
    d.setLabelText(title);
    d.setCancelButtonText(ProgressTexts::cancel());
    d.setWindowModality(Qt::WindowModal);
    d.setMinimumDuration(400);
    d.setAutoClose(false);
    d.setAutoReset(false);
    // An empty range makes the bar a busy one until a known total arrives.
    d.setRange(0, 0);
    d.setValue(0);
    QObject::connect(&d, &QProgressDialog::canceled, &d, [this] { progress_.cancel(); });
    progress_.setListener([this](int done, int total, const QString& label) {
        QProgressDialog& box = *dialog_;
        const QString what = label.isEmpty() ? box.windowTitle() : label;
        if (total > 0) {
            box.setMaximum(total);
            box.setLabelText(ProgressTexts::count(what, done, total));
            // The bar stops at its maximum even when more units are counted: 12 of 10 sets it to
            // 10.
            box.setValue(std::min(done, total));
            if (done >= total) {
                finish();
                return;
            }
        } else {
            box.setLabelText(done > 0 ? QStringLiteral("%1: %2").arg(what).arg(done) : what);
            box.setValue(0);
        }
        // The work runs on this thread: let the dialog paint and take the click on its button.
        QCoreApplication::processEvents();
    });
}

ProgressDialog::~ProgressDialog()
{
    // The listener captures this object, so it is detached before the dialog goes away.
    progress_.setListener({});
    finish();
}

void ProgressDialog::finish()
{
    // reset() also stops the timer that would show the dialog later.
    dialog_->reset();
    // With auto-close off, reset() leaves a visible dialog on screen, so it is hidden explicitly.
    dialog_->hide();
}

} // namespace ui
