#pragma once

#include "platform/report/report_export.h"

#include "platform/report/device.h"

#include <QObject>

#include <vector>

namespace report {

// Keeps the pages of a print run as display lists (not images) for the viewer.
class ERP_REPORT_EXPORT ScreenDevice : public QObject, public Device {
    Q_OBJECT
public:
    explicit ScreenDevice(QObject* parent = nullptr);

    void beginJob(const QString& title) override;
    void addOutline(const OutlineEntry& entry) override;
    void addPage(Page&& page) override;
    void endJob() override;
    void abortJob() override;
    void reportDestroyed(Report& report) override;

    // Replaces the pages (an archive reopened).
    void setPages(std::vector<Page> pages, std::vector<OutlineEntry> outline = {});

    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<OutlineEntry>& outline() const { return outline_; }
    bool isRunning() const { return running_; }

signals:
    void started();
    void pageAdded(int pageNumber);
    void finished();
    void reportGone(report::Report* report);

private:
    std::vector<Page> pages_;
    std::vector<OutlineEntry> outline_;
    bool running_ = false;
};

} // namespace report
