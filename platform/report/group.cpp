/*
 * Creates a group together with its header and footer bands, so that header() and footer() can
 * dereference them without a check.
 */
#include "platform/report/group.h"

namespace report {

Group::Group(Report& report, const QString& name, const QString& breakField)
    : name_(name), breakField_(breakField),
      header_(std::make_unique<Band>(report, Band::Kind::GroupHeader)),
      footer_(std::make_unique<Band>(report, Band::Kind::GroupFooter))
{
}

} // namespace report
