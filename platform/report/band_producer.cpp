/*
 * Walks the report's data and sends laid-out bands to a sink in print order: title, then for each
 * row the opening group headers, the detail and the closing footers, and last the summary. begin()
 * resets the calculated fields and group keys, and each step() handles one row, so a caller can
 * stop between rows; run() does it all. The pipeline's position is shared state: events and
 * elements read the row it stands on.
 */
#include "platform/report/band_producer.h"

#include "platform/report/band.h"
#include "platform/report/calc_field.h"
#include "platform/report/element_stack.h"
#include "platform/report/group.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/value_format.h"

namespace report {

BandProducer::BandProducer(Report& report, const LayoutContext& context) : report_(report), context_(context)
{
    context_.pipeline = report.pipeline();
}

bool BandProducer::layoutBand(Band& band, Output& out)
{
    if (!band.isUsed() && !band.beforePrint())
        return false;
    // Runs before the visibility test because the event may hide or show the band or give it its
    // first elements.
    if (band.beforePrint())
        band.beforePrint()(band);
    if (!band.isVisible() || !band.isUsed())
        return false;
    out = layoutElements(band.elements(), context_, band.height(), band.canGrow());
    if (!band.name().isEmpty())
        for (DisplayItem& item : out.items)
            if (auto* t = std::get_if<TextRun>(&item); t && t->band.isEmpty())
                t->band = band.name();
    return true;
}

void BandProducer::emitBand(Band& band)
{
    Output out;
    // The bookmark goes along so that layoutAt() can return to this row.
    if (layoutBand(band, out))
        sink_->bandPrinted(band, std::move(out), context_.pipeline ? context_.pipeline->bookmark() : QVariant());
}

// Lays a band out on another row without sending it to the sink, then restores the position, also
// after an exception, so a walk in progress goes on undisturbed. An invalid bookmark means the
// current row.
Output BandProducer::layoutAt(Band& band, const QVariant& bookmark)
{
    Pipeline* p = context_.pipeline;
    const bool move = p && bookmark.isValid();
    const QVariant saved = move ? p->bookmark() : QVariant();
    if (move)
        p->gotoBookmark(bookmark);
    Output out;
    try {
        layoutBand(band, out);
    } catch (...) {
        if (move)
            p->gotoBookmark(saved);
        throw;
    }
    if (move)
        p->gotoBookmark(saved);
    return out;
}

void BandProducer::run(BandSink& sink)
{
    begin(sink);
    while (step()) {
    }
}

void BandProducer::begin(BandSink& sink)
{
    sink_ = &sink;
    done_ = false;
    calcs_ = report_.calcFields();
    for (CalcField* c : calcs_)
        c->reset();
    keys_.assign(report_.groups().size(), QVariant());
    startFrom_ = 0;
    emitBand(report_.title());
    if (Pipeline* p = context_.pipeline)
        p->first();
}

// True after a row, false once the summary is out. Three rows give three times true, then false;
// an empty pipeline gives title and summary without a detail.
bool BandProducer::step()
{
    if (done_)
        return false;
    Pipeline* p = context_.pipeline;
    if (!p) {
        // Without data the detail prints once.
        emitBand(report_.detail());
    } else if (!p->eof()) {
        rowBands();
        return true;
    }
    emitBand(report_.summary());
    done_ = true;
    return false;
}

void BandProducer::rowBands()
{
    Pipeline* p = context_.pipeline;
    const auto& groups = report_.groups();
    const int n = int(groups.size());
    // Opens the groups that the previous row closed, outermost first; begin() sets 0, so the first
    // row opens them all.
    for (int i = startFrom_; i < n; ++i) {
        Group& g = *groups[i];
        keys_[i] = p->value(g.breakField());
        for (CalcField* c : calcs_)
            if (c->resetGroup() == &g)
                c->reset();
        sink_->groupStarted(g, g.outlineText() ? g.outlineText()(*p) : formatValue(keys_[i], {}));
        emitBand(g.header());
    }
    // After the headers and before the detail: a header sees totals without this row, the detail
    // with it.
    for (CalcField* c : calcs_)
        c->accumulate(context_);
    emitBand(report_.detail());

    const QVariant here = p->bookmark();
    // Looks one row ahead to learn which groups end here.
    p->next();
    int endFrom = n;
    if (p->eof()) {
        endFrom = 0;
    } else {
        for (int i = 0; i < n; ++i)
            if (p->value(groups[i]->breakField()) != keys_[i]) {
                // The outermost changed key closes its group and all inside it. With groups state
                // and city, a new city gives 1 and closes the city alone; a new state gives 0 and
                // closes both, even if the city's name is equal.
                endFrom = i;
                break;
            }
    }
    if (endFrom < n) {
        // Footers print on the last row of the group they close.
        p->gotoBookmark(here);
        // Innermost first. Totals still hold the closed group, as their reset waits for the next
        // rowBands().
        for (int i = n - 1; i >= endFrom; --i) {
            emitBand(groups[i]->footer());
            sink_->groupEnded(*groups[i]);
        }
        // Back to the row already looked at, or to the end, which step() tests next.
        p->next();
    }
    startFrom_ = endFrom;
}

} // namespace report
