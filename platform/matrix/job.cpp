/*
 * Checks and places items on one current page and hands that page to the sinks. They see begin()
 * from the constructor, page() for each page ended, then end() from finish().
 */
#include "platform/matrix/job.h"

namespace matrix {

Job::Job(const PageSetup& setup, std::vector<PageSink*> sinks)
    : setup_(setup), sinks_(std::move(sinks))
{
    for (PageSink* sink : sinks_)
        sink->begin(setup_);
}

Job::Placement Job::place(int line, int column, const QString& text, Alignment alignment, Pitch pitch,
                          const QColor& color)
{
    if (line < 1 || line > maxLine)
        return Placement::LineOutOfRange;
    // Only the column asked for is checked; long text may still run past the last one.
    if (column < 1 || column > setup_.columns)
        return Placement::ColumnOutOfRange;
    Item item;
    item.line = line;
    item.column = column;
    item.text = text;
    item.alignment = alignment;
    item.pitch = pitch;
    item.color = color;
    item.startInches = startInchesOf(column, text.size(), alignment, pitch, setup_.defaultPitch);
    item.sequence = ++sequence_;
    current_.add(std::move(item));
    return Placement::Placed;
}

void Job::newPage()
{
    send(current_);
    // The page just sent is emptied here, so a sink that needs it later must have copied it.
    current_.restart(current_.number() + 1);
}

void Job::finish()
{
    if (!current_.isEmpty() || current_.number() > 1)
        send(current_);
    current_ = Page(current_.number() + 1);
    for (PageSink* sink : sinks_)
        sink->end();
}

void Job::send(const Page& page)
{
    for (PageSink* sink : sinks_)
        sink->page(page);
    ++pagesSent_;
}

} // namespace matrix
