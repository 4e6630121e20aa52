/*
 * Turns on wrapping and growing, and lets a non-empty field name take the place of the stored
 * lines.
 */
#include "platform/report/memo.h"

namespace report {

Memo::Memo(const QString& name) : DataField(name)
{
    setWordWrap(true);
    setStretch(true);
}

QString Memo::text(LayoutContext& context) const
{
    if (field().isEmpty())
        return lines_.join(QLatin1Char('\n'));
    return fieldValue(context).toString();
}

} // namespace report
