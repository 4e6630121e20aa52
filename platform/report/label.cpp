/*
 * Gives a stored caption as the element's text, whatever the current row.
 */
#include "platform/report/label.h"

namespace report {

Label::Label(const QString& name, const QString& text) : TextElement(name), caption_(text) {}

QString Label::text(LayoutContext&) const { return caption_; }

} // namespace report
