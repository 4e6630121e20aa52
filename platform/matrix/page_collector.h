#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page_sink.h"

#include <vector>

namespace matrix {

// Keeps every page of a job: what a preview needs, and what tests look at.
class ERP_MATRIX_EXPORT PageCollector : public PageSink {
public:
    void begin(const PageSetup& setup) override;
    void page(const Page& page) override { pages_.push_back(page); }
    void end() override { ended_ = true; }

    const PageSetup& setup() const { return setup_; }
    const std::vector<Page>& pages() const { return pages_; }
    bool began() const { return began_; }
    bool ended() const { return ended_; }

private:
    PageSetup setup_;
    std::vector<Page> pages_;
    bool began_ = false;
    bool ended_ = false;
};

} // namespace matrix
