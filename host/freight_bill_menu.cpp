// The main window's entry for the freight bill window; it needs both print exports.
#include "host/freight_bill_window.h"
#include "host/gui_action.h"
#include "hostapi/host_interface.h"

namespace host {

namespace {

const GuiActionRegistrar freightBills{
    {QStringLiteral("&Fretes"), QStringLiteral("&Conhecimentos de frete..."),
     {library::kExImpressaoFreteCTRCCorvelo, library::kExImpressaoFreteCTRCTamiral},
     [](HostSession& session, QWidget* parent) { FreightBillWindow::open(session, parent); }, 2}};

} // namespace

} // namespace host
