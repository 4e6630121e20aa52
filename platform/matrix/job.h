#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page.h"
#include "platform/matrix/page_setup.h"
#include "platform/matrix/page_sink.h"

#include <vector>

namespace matrix {

// One print job: places items on the current page and hands every finished page to its sinks.
// Only the current page is kept, so a job of any length needs the memory of one page.
class ERP_MATRIX_EXPORT Job {
public:
    enum class Placement { Placed, LineOutOfRange, ColumnOutOfRange };
    static constexpr int maxLine = 999;

    // Sinks are not owned; begin() runs on each of them here.
    Job(const PageSetup& setup, std::vector<PageSink*> sinks);

    const PageSetup& setup() const { return setup_; }
    const Page& currentPage() const { return current_; }
    int pagesSent() const { return pagesSent_; }

    Placement place(int line, int column, const QString& text, Alignment alignment, Pitch pitch,
                    const QColor& color = {});
    // Ends the current page (even an empty one: a blank form) and starts the next.
    void newPage();
    // Ends the job: the current page is sent when it holds an item or follows a page break,
    // so a job with nothing placed has no page. Then end() runs on each sink.
    void finish();

private:
    void send(const Page& page);

    PageSetup setup_;
    std::vector<PageSink*> sinks_;
    Page current_;
    int pagesSent_ = 0;
    int sequence_ = 0;
};

} // namespace matrix
