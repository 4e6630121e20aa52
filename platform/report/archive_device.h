#pragma once

#include "platform/report/report_export.h"

#include "platform/report/device.h"

#include <QDataStream>

#include <memory>
#include <vector>

namespace file {
class OutputFile;
}

namespace report {

// An archive of finished pages: the display lists written one after another as they are
// finished, which the viewer reopens later without the data.
class ERP_REPORT_EXPORT ArchiveDevice : public Device {
public:
    explicit ArchiveDevice(const QString& fileName);
    ~ArchiveDevice() override;

    void beginJob(const QString& title) override;
    void addOutline(const OutlineEntry& entry) override;
    void addPage(Page&& page) override;
    void endJob() override;
    void abortJob() override;

    struct Contents {
        QString title;
        std::vector<Page> pages;
        std::vector<OutlineEntry> outline;
    };
    // Throws ReportError when the file cannot be read or is not an archive.
    static Contents read(const QString& fileName);

private:
    QString fileName_;
    std::unique_ptr<file::OutputFile> file_;
    QDataStream out_;
};

} // namespace report
