#pragma once

#include "platform/ui/ui_export.h"

#include "platform/ui/dialog_types.h"

#include <QMap>
#include <QString>

class QPrinter;
class QWidget;

namespace ui {

class DialogScript;

// Options of the print dialog.
struct ERP_UI_EXPORT PrintOptions {
    bool pageNumbers = false;  // the user may choose a page range
    int minPage = 1;
    int maxPage = 9999;
};

// The one service through which the library shows message boxes, runs forms modally, asks for
// files and printer settings, sets the screen cursor and uses the clipboard.
//
// While a DialogScript is installed (tests, the host's batch mode) nothing real is shown: every
// request is recorded in the script and answered from it, and a request the script cannot
// answer throws ui::ScriptError at once (never a real dialog that would block). Without a
// script the real Qt dialogs run.
class ERP_UI_EXPORT Dialogs {
public:
    static Dialogs& instance();

    // ---- message boxes ----------------------------------------------------------------
    // An empty caption takes the kind's caption ("Warning", "Error", "Information",
    // "Confirm"; the application title for MessageKind::None). defaultButton Result::None
    // means the first button. Closing the box without a button answers Cancel when offered,
    // else No, else OK.
    Result messageBox(MessageKind kind, const QString& caption, const QString& text,
                      Buttons buttons = Button::OK, Result defaultButton = Result::None);
    // A box with no icon and one OK button, captioned with the application title.
    void showMessage(const QString& text);

    // Texts of the kinds' captions and of the buttons, so the language layer can switch them.
    QString kindCaption(MessageKind kind) const;
    void setKindCaption(MessageKind kind, const QString& caption);
    QString buttonText(Button button) const;
    void setButtonText(Button button, const QString& text);

    // ---- modal runs -------------------------------------------------------------------
    // Shows a window modally and returns how it ended. A ui::Form ends with its modal result
    // (Cancel when the user closes its window); a QDialog with OK for accepted, Cancel for
    // rejected; any other widget with Cancel when closed. The window is hidden afterwards,
    // not freed.
    Result showModal(QWidget* form);
    // True while `form` runs modally through this service.
    bool isRunningModal(const QWidget* form) const;
    // Ends the modal run of `form` with `result` (nothing when it is not running). ui::Form
    // calls it from close(result); other windows end by closing.
    void endModal(QWidget* form, Result result);

    // ---- files and printer ------------------------------------------------------------
    // Empty text when the user cancels. filter as in QFileDialog ("Planilhas (*.xlsx)").
    QString openFileName(const QString& caption, const QString& directory = {},
                         const QString& filter = {});
    // confirmOverwrite false: the dialog takes an existing file without asking (the caller
    // asks, or overwrites on purpose). chosenFilter, when given, receives the type the user
    // chose among `filter`'s.
    QString saveFileName(const QString& caption, const QString& directory = {},
                         const QString& filter = {}, bool confirmOverwrite = true,
                         QString* chosenFilter = nullptr);
    // Lets the user set up `printer`; false when cancelled. A printer that does not write to a
    // file starts on the default printer set here, when that printer exists.
    bool printSetup(QPrinter& printer, const PrintOptions& options = {});
    // The printer the print dialogs start on (the host's page printer); empty: the system's.
    QString defaultPrinter() const { return defaultPrinter_; }
    void setDefaultPrinter(const QString& name) { defaultPrinter_ = name; }

    // ---- cursor and clipboard ---------------------------------------------------------
    Cursor cursor() const;
    void setCursor(Cursor cursor);
    // Under a script the clipboard is the script's own, so tests never touch the desktop's.
    QString clipboardText() const;
    void setClipboardText(const QString& text);

    // ---- scripting --------------------------------------------------------------------
    DialogScript* script() const;

private:
    Dialogs();
    friend class DialogScript;
    void installScript(DialogScript* script);
    void removeScript(DialogScript* script);

    struct ModalRun;
    ModalRun* findRun(const QWidget* form) const;
    Result runReal(QWidget* form, ModalRun& run);

    DialogScript* script_ = nullptr;
    QList<ModalRun*> runs_;  // innermost last
    Cursor cursor_ = Cursor::Default;
    QString defaultPrinter_;
    QMap<MessageKind, QString> kindCaptions_;
    QMap<Button, QString> buttonTexts_;
};

// Shorthand for Dialogs::instance().
inline Dialogs& dialogs() { return Dialogs::instance(); }

} // namespace ui
