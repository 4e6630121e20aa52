#pragma once

#include "platform/report/report_export.h"

#include "platform/report/output.h"

#include <QVariant>

namespace report {

class Band;
class Group;

// Receives a report's bands in printing order as they are laid out.
class ERP_REPORT_EXPORT BandSink {
public:
    virtual ~BandSink() = default;
    // `bookmark`: the row the band printed on (null when the pipeline stood on none).
    virtual void bandPrinted(const Band& band, Output&& output, const QVariant& bookmark) = 0;
    virtual void groupStarted(const Group& group, const QString& value) { (void)group, (void)value; }
    virtual void groupEnded(const Group& group) { (void)group; }
};

} // namespace report
