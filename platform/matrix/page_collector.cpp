/*
 * Starts each job with no pages left from the last one.
 */
#include "platform/matrix/page_collector.h"

namespace matrix {

void PageCollector::begin(const PageSetup& setup)
{
    setup_ = setup;
    pages_.clear();
    began_ = true;
    ended_ = false;
}

} // namespace matrix
