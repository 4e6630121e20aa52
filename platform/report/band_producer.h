#pragma once

#include "platform/report/report_export.h"

#include "platform/report/band_sink.h"
#include "platform/report/layout_context.h"

#include <vector>

namespace report {

class Band;
class CalcField;
class Report;

// Walks a report's pipeline and lays out its bands in order: title; for each row the headers
// of the groups that begin, the detail, the footers of the groups that end (printed while the
// pipeline stands on the group's last row); summary. Each band's before-print event runs just
// before it is laid out.
class ERP_REPORT_EXPORT BandProducer {
public:
    BandProducer(Report& report, const LayoutContext& context);

    void run(BandSink& sink);
    // Lays out a band with the pipeline moved to `bookmark` for the time (page header and
    // footer); height 0 when the band is unused or hidden by its event.
    Output layoutAt(Band& band, const QVariant& bookmark);

private:
    bool layoutBand(Band& band, Output& out);
    void emitBand(Band& band, BandSink& sink);

    Report& report_;
    LayoutContext context_;
    std::vector<CalcField*> calcs_;
};

} // namespace report
