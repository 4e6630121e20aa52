#pragma once

#include "platform/report/report_export.h"

#include "platform/report/band_sink.h"
#include "platform/report/device.h"

#include <QSet>

#include <optional>
#include <vector>

namespace report {

class BandProducer;
class Report;

// Places a report's bands on pages: page header at the top margin, page footer above the
// bottom margin, the bands between. A band that does not fit moves to the next page or, when
// it can break (between memo lines or subreport rows), continues there. Groups start new pages
// and move whole when asked. Each finished page goes to the device and is forgotten.
class ERP_REPORT_EXPORT Paginator : public BandSink {
public:
    Paginator(Report& report, BandProducer& producer, Device& device);

    void bandPrinted(const Band& band, Output&& output, const QVariant& bookmark) override;
    void groupStarted(const Group& group, const QString& value) override;
    void groupEnded(const Group& group) override;
    // Places what is still held and finishes the last page.
    void finish();

    int pageCount() const { return pageCount_; }

private:
    struct Block {
        Output output;
        QVariant bookmark;
        std::vector<OutlineEntry> outline;
    };

    void place(Block block);
    void startPage(const QVariant& bookmark);
    void finishPage();
    void put(Output&& output, double y);
    double bodyHeight() const;
    std::optional<double> chooseBreak(const Output& output, double room) const;

    Report& report_;
    BandProducer& producer_;
    Device& device_;

    std::optional<Page> page_;
    double cursor_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    bool pageHasBody_ = false;
    QVariant lastBookmark_;
    int pageCount_ = 0;
    double headerHeight_ = -1; // last page header's height; -1 before the first page

    const Group* keepOwner_ = nullptr;
    std::vector<Block> kept_;
    std::vector<OutlineEntry> outlineWaiting_;
    QSet<const Group*> startedGroups_;
};

} // namespace report
