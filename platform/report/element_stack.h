#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"

#include <memory>
#include <vector>

namespace report {

// Lays out the elements of a band or a region: each at its top (or below the sibling it is
// placed after), stretching elements last, to the final height. With `canGrow` the height
// follows the content; otherwise it stays `designHeight`.
ERP_REPORT_EXPORT Output layoutElements(const std::vector<std::unique_ptr<Element>>& elements, LayoutContext& context,
                      double designHeight, bool canGrow);

} // namespace report
