// The main window's diagnostic entry: raises an on-line accounting error inside the library's
// event handling, so the accounting path (record, show, clean up) can be tried by hand.
#include "host/gui_action.h"
#include "hostapi/host_interface.h"

#include "platform/error/database_error.h"
#include "platform/ui/application.h"

#include <QMessageBox>

namespace host {

namespace {

void raiseAccountingError(HostSession&, QWidget* parent)
{
    // The host has no application object of its own in the platform layer: the living one is
    // the library's, made when it loaded. An error raised through its dispatcher reaches the
    // hook DBSync installed, exactly as an error in a handler of a library window does.
    if (!ui::Application::instance()) {
        QMessageBox::warning(parent, QStringLiteral("Diagnóstico"),
                             QStringLiteral("A biblioteca não está carregada."));
        return;
    }
    ui::dispatch([] {
        throw data::DatabaseError(QString::fromUtf8(
            "ORA-20999: CTB_ONLINE - lançamentos contábeis com inconsistências (erro provocado pelo menu "
            "Diagnóstico do erp-host)"));
    });
}

const GuiActionRegistrar accountingError{{QString::fromUtf8("&Diagnóstico"),
                                          QString::fromUtf8("Erro de contabilização &on-line (CTB_ONLINE)"),
                                          {library::kDBSync},
                                          &raiseAccountingError,
                                          3,
                                          false}};

} // namespace

} // namespace host
