#pragma once

#include "platform/ui/ui_export.h"

#include "platform/ui/dialog_types.h"

#include <QWidget>

class QKeyEvent;

namespace ui {

// Base class of the library's windows: a top-level QWidget that can be shown modeless
// (show()) or modally (showModal()), with key preview, a modal result and the "clear the
// active control" operation. Forms build their controls in their constructor, each with
// objectName() equal to the control's name, and bind their handlers with ui::bind.
//
// Closing a form hides it; freeing is its owner's business (Application::release or
// destroy, or delete).
class ERP_UI_EXPORT Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // ---- modal run --------------------------------------------------------------------
    // Runs the form modally through ui::Dialogs (scriptable) and returns its modal result.
    Result showModal();
    bool isRunningModal() const;
    Result modalResult() const;
    // Setting a result other than None on a form that runs modally closes it, which ends the
    // run (unless a closeEvent() override refuses, which leaves the result None).
    void setModalResult(Result result);
    // Closes the form; a modal run ends with `result`.
    bool close(Result result);
    using QWidget::close;  // plain close(): a modal run ends with Cancel

    // ---- keys -------------------------------------------------------------------------
    // With key preview on (the default) every key press meant for a control of this form
    // goes first to formKeyDown(), through the dispatcher.
    bool keyPreview() const;
    void setKeyPreview(bool on);
    // Runs the preview for a key meant for a control of this form; true when consumed.
    // The application-wide key filter calls it; tests may too.
    bool previewKey(QKeyEvent* event);

    // ---- focus ------------------------------------------------------------------------
    // The control of this form that has (or last had) the focus; nullptr when none.
    QWidget* activeControl() const;
    // Moves the focus off the active control so its exit processing runs (see onExit). If
    // that processing throws, the focus goes back to the control and the exception is
    // rethrown to the caller (ui::Abort included), so the action that asked stops here; run
    // from a bound handler, the dispatcher then reports it. Does nothing without an active
    // control.
    void clearActiveControl();

    // ---- create and destroy events ----------------------------------------------------
    // The create event runs once, after the whole form, derived classes included, is built:
    // Application::create() runs it; a form built otherwise runs it when first shown, or when
    // its builder calls runCreate(). The destroy event runs once before an owner frees the
    // form through the application (destroy, release, the application's end); deleting a
    // form directly skips it.
    void runCreate();
    bool created() const { return created_; }
    void runDestroy();

protected:
    // The events behind runCreate() and runDestroy(); they run through the dispatcher.
    virtual void createEvent() {}
    virtual void destroyEvent() {}
    void showEvent(QShowEvent* event) override;

    // Key preview. Return true to consume the key (the control never sees it). An exception
    // thrown here is reported by the dispatcher and the key is consumed.
    virtual bool formKeyDown(QKeyEvent* event);

private:
    bool keyPreview_ = true;
    bool created_ = false;
    bool destroyed_ = false;
    Result modalResult_ = Result::None;
};

} // namespace ui
