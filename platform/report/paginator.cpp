/*
 * Receives bands and group events in print order and fills one page at a time. Bands go straight
 * to place(), or wait in kept_ while a keep-together group is open. place() opens pages on demand,
 * splits or moves what does not fit, and finishPage() adds the footer and passes the page on.
 * finish() must be called last, or held blocks and the open page never reach the device.
 */
#include "platform/report/paginator.h"

#include "platform/report/band_producer.h"
#include "platform/report/report.h"
#include "platform/report/system_variable.h"

#include <algorithm>

namespace report {

namespace {
constexpr double kEpsilon = 1e-6;
}

Paginator::Paginator(Report& report, BandProducer& producer, Device& device)
    : report_(report), producer_(producer), device_(device)
{
}

void Paginator::bandPrinted(const Band&, Output&& output, const QVariant& bookmark)
{
    // Outline entries of groups started since the last band travel with this one.
    Block block{std::move(output), bookmark, std::move(outlineWaiting_)};
    outlineWaiting_.clear();
    if (keepOwner_)
        kept_.push_back(std::move(block));
    else
        place(std::move(block));
}

void Paginator::groupStarted(const Group& group, const QString& value)
{
    const auto& groups = report_.groups();
    const auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == &group; });
    // The entry's level is the group's index in the report; the page of 0 is overwritten in
    // place().
    outlineWaiting_.push_back({int(it - groups.begin()), value, 0});

    const bool first = !startedGroups_.contains(&group);
    startedGroups_.insert(&group);
    // No page break before the group's first start, inside a held group, or on a page that has no
    // band yet, which would come out empty.
    if (group.newPage() && !first && !keepOwner_ && page_ && pageHasBody_)
        finishPage();
    // The outermost keep-together group wins; groups nested in it are held along with it.
    if (group.keepTogether() && !keepOwner_)
        keepOwner_ = &group;
}

void Paginator::groupEnded(const Group& group)
{
    if (&group != keepOwner_)
        return;
    // Ownership is released and the held list emptied before placing, so later bands are no longer
    // held back.
    keepOwner_ = nullptr;
    std::vector<Block> blocks = std::move(kept_);
    kept_.clear();
    double total = 0;
    // With 40 left on the page and a body height of 250, a group of 100 moves to the next page,
    // while one of 300 starts here and breaks where it can.
    for (const Block& b : blocks)
        total += b.output.height;
    // Whole on the next page when it fits there but not here.
    if (page_ && pageHasBody_ && total > bodyBottom_ - cursor_ + kEpsilon && total <= bodyHeight() + kEpsilon)
        finishPage();
    for (Block& b : blocks)
        place(std::move(b));
}

void Paginator::finish()
{
    // A group still open at the end would otherwise keep its blocks.
    if (keepOwner_)
        groupEnded(*keepOwner_);
    if (!page_ && pageCount_ == 0)
        startPage(QVariant()); // a report without bands still has its page
    if (page_)
        finishPage();
}

double Paginator::bodyHeight() const
{
    const QSizeF size = report_.pageSize();
    const QMarginsF& m = report_.margins();
    const double footer = report_.pageFooter().isUsed() ? report_.pageFooter().height() : 0;
    // Before the first page the header's design height stands in for its laid-out height.
    const double header = headerHeight_ >= 0 ? headerHeight_ : report_.pageHeader().height();
    return size.height() - m.top() - m.bottom() - footer - header;
}

std::optional<double> Paginator::chooseBreak(const Output& output, double room) const
{
    const bool tallerThanPage = output.height > bodyHeight() + kEpsilon;
    std::optional<double> best;
    for (const Output::Break& b : output.breaks) {
        // Stopping here relies on breaks sorted by height. With breaks at 20, 45 and 70 and room
        // for 50, the result is 45.
        if (b.y > room + kEpsilon)
            break;
        // A soft break is ignored while the block would fit whole on a page of its own.
        if (b.soft && !tallerThanPage)
            continue;
        best = b.y;
    }
    return best;
}

void Paginator::place(Block block)
{
    Output& out = block.output;
    // Each round places the block whole, places its upper part and goes on with the rest, or
    // closes the page and tries again on a new one.
    for (;;) {
        if (!page_)
            startPage(block.bookmark);
        for (OutlineEntry& e : block.outline) {
            e.page = page_->number;
            device_.addOutline(e);
        }
        block.outline.clear();
        lastBookmark_ = block.bookmark;

        const double room = bodyBottom_ - cursor_;
        if (out.height <= room + kEpsilon) {
            const double h = out.height;
            put(std::move(out), cursor_);
            cursor_ += h;
            pageHasBody_ = true;
            return;
        }
        std::optional<double> cut = chooseBreak(out, room);
        // A page that already has a band is closed instead, giving the block a full page before
        // any forced cut.
        if (!cut && !pageHasBody_)
            cut = std::max(room, 1.0); // taller than a page and nowhere to break: cut at the page end
        if (cut) {
            Output rest = out.splitAt(*cut);
            put(std::move(out), cursor_);
            pageHasBody_ = true;
            out = std::move(rest);
        }
        finishPage();
    }
}

void Paginator::startPage(const QVariant& bookmark)
{
    page_.emplace();
    page_->number = ++pageCount_;
    page_->size = report_.pageSize();
    const QMarginsF& m = report_.margins();
    // The header is laid out first, on the row of the band that opens the page, because its actual
    // height decides where the body starts.
    Output header = producer_.layoutAt(report_.pageHeader(), bookmark);
    headerHeight_ = header.height;
    bodyTop_ = m.top() + header.height;
    put(std::move(header), m.top());
    // Footer space is reserved by its design height, the same value finishPage() uses to position
    // it.
    const double footer = report_.pageFooter().isUsed() ? report_.pageFooter().height() : 0;
    bodyBottom_ = page_->size.height() - m.bottom() - footer;
    cursor_ = bodyTop_;
    pageHasBody_ = false;
}

void Paginator::finishPage()
{
    const QMarginsF& m = report_.margins();
    if (report_.pageFooter().isUsed()) {
        Output footer = producer_.layoutAt(report_.pageFooter(), lastBookmark_);
        put(std::move(footer), page_->size.height() - m.bottom() - report_.pageFooter().height());
    }
    device_.addPage(std::move(*page_));
    // An empty page_ makes the next block open a page, so no blank page follows the last one.
    page_.reset();
}

void Paginator::put(Output&& output, double y)
{
    const QString marker = SystemVariable::pageNumberMarker();
    const QString number = QString::number(page_->number);
    const double x = report_.margins().left();
    for (DisplayItem& item : output.items) {
        // Moves the item from output coordinates to page coordinates, adding the left margin.
        translateItem(item, x, y);
        // The number is known only now that the output has landed on a page.
        if (auto* t = std::get_if<TextRun>(&item); t && t->text.contains(marker))
            t->text.replace(marker, number);
        page_->items.push_back(std::move(item));
    }
}

} // namespace report
