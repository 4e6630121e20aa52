/*
 * Turns a page number, print date or print time into text for a text element: the kind picks the
 * value, and displayFormat_, when set, replaces the regional date and time formats. Dates come
 * from the layout context, not the clock, so texts laid out with the same printTime agree.
 */
#include "platform/report/system_variable.h"

#include "platform/text/date_format.h"
#include "platform/text/regional_settings.h"

namespace report {

SystemVariable::SystemVariable(const QString& name, Kind kind) : TextElement(name), kind_(kind) {}

// U+E000 is a private use character, so ordinary text is unlikely to contain the marker.
QString SystemVariable::pageNumberMarker() { return QStringLiteral("\uE000#"); }

QString SystemVariable::text(LayoutContext& context) const
{
    const auto& settings = text::RegionalSettings::current();
    switch (kind_) {
    case Kind::PageNumber:
        return pageNumberMarker();
    case Kind::PrintDate:
        return text::formatDateTime(displayFormat_.isEmpty() ? settings.shortDateFormat : displayFormat_,
                                    context.printTime);
    case Kind::PrintTime:
        return text::formatDateTime(displayFormat_.isEmpty() ? settings.longTimeFormat : displayFormat_,
                                    context.printTime);
    case Kind::PrintDateTime:
        return text::formatDateTime(displayFormat_.isEmpty()
                                        ? settings.shortDateFormat + QLatin1Char(' ') + settings.longTimeFormat
                                        : displayFormat_,
                                    context.printTime);
    }
    return {};
}

} // namespace report
