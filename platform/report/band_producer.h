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
// before it is laid out. The walk can be made whole (run) or a row at a time (begin, then step
// until it returns false), so that a caller can stop between rows and go on later.
class ERP_REPORT_EXPORT BandProducer {
public:
    BandProducer(Report& report, const LayoutContext& context);

    void run(BandSink& sink);
    // Resets the calculations, lays out the title and moves to the first row.
    void begin(BandSink& sink);
    // The bands of one row (the groups' headers and footers around its detail), or the summary
    // after the last row. False once the summary has been laid out.
    bool step();
    // Lays out a band with the pipeline moved to `bookmark` for the time (page header and
    // footer); height 0 when the band is unused or hidden by its event.
    Output layoutAt(Band& band, const QVariant& bookmark);

private:
    bool layoutBand(Band& band, Output& out);
    void emitBand(Band& band);
    void rowBands();

    Report& report_;
    LayoutContext context_;
    std::vector<CalcField*> calcs_;
    BandSink* sink_ = nullptr;
    bool done_ = true;
    std::vector<QVariant> keys_;
    int startFrom_ = 0; // first group level that begins on the current row
};

} // namespace report
