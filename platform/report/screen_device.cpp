/*
 * Stores a run's pages and outline and signals the viewer as they arrive. An aborted job also
 * emits finished() and keeps its pages.
 */
#include "platform/report/screen_device.h"

namespace report {

ScreenDevice::ScreenDevice(QObject* parent) : QObject(parent) {}

void ScreenDevice::beginJob(const QString&)
{
    pages_.clear();
    outline_.clear();
    running_ = true;
    emit started();
}

void ScreenDevice::addOutline(const OutlineEntry& entry) { outline_.push_back(entry); }

void ScreenDevice::addPage(Page&& page)
{
    pages_.push_back(std::move(page));
    // Announces the page's position counted from 1, so the third page stored gives 3.
    emit pageAdded(int(pages_.size()));
}

void ScreenDevice::endJob()
{
    running_ = false;
    emit finished();
}

void ScreenDevice::abortJob()
{
    running_ = false;
    emit finished();
}

void ScreenDevice::reportDestroyed(Report& report) { emit reportGone(&report); }

void ScreenDevice::setPages(std::vector<Page> pages, std::vector<OutlineEntry> outline)
{
    emit started();
    // Everything is stored before the first pageAdded, so a slot already sees the full set.
    pages_ = std::move(pages);
    outline_ = std::move(outline);
    for (const Page& p : pages_)
        emit pageAdded(p.number);
    emit finished();
}

} // namespace report
