/*
 * Drives a report onto a device through a chain: the producer steps through the report and feeds
 * the paginator, whose pages pass through CountingDevice and, when there are print observers,
 * ObservedDevice before they reach the caller's device. The State constructor opens the job;
 * nextPage() then steps the producer until the page count moves. The run ends through finish() or
 * abort(), and both set ended_, which makes later nextPage() calls return false and keeps the
 * destructor from aborting the job.
 */
#include "platform/report/print_run.h"

#include "platform/report/band_producer.h"
#include "platform/report/device.h"
#include "platform/report/paginator.h"
#include "platform/report/print_observers.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"

#include <optional>
#include <vector>

namespace report {

namespace {
// Hands each page to the device of the run and a copy to every print observer.
class ObservedDevice : public Device {
public:
    ObservedDevice(Device& device, std::vector<Device*> observers) : device_(device), observers_(std::move(observers)) {}
    void beginJob(const QString& title) override
    {
        for (Device* o : observers_)
            o->beginJob(title);
        device_.beginJob(title);
    }
    void addOutline(const OutlineEntry& entry) override
    {
        for (Device* o : observers_)
            o->addOutline(entry);
        device_.addOutline(entry);
    }
    void addPage(Page&& page) override
    {
        // Observers get copies first and the device gets the original last, because the move may
        // leave the page empty.
        for (Device* o : observers_)
            o->addPage(Page(page));
        device_.addPage(std::move(page));
    }
    void describeDocument(const DocumentInfo& info) override
    {
        device_.describeDocument(info);
        for (Device* o : observers_)
            o->describeDocument(info);
    }
    void endJob() override
    {
        device_.endJob();
        for (Device* o : observers_)
            o->endJob();
    }
    void abortJob() override
    {
        device_.abortJob();
        for (Device* o : observers_)
            o->abortJob();
    }

private:
    Device& device_;
    std::vector<Device*> observers_;
};

// Counts the pages handed on, one progress step each: a cancel stops the run after the page
// that was being made, which the device keeps.
class CountingDevice : public Device {
public:
    explicit CountingDevice(Device& device) : device_(device) {}
    void beginJob(const QString& title) override { device_.beginJob(title); }
    void addOutline(const OutlineEntry& entry) override { device_.addOutline(entry); }
    void addPage(Page&& page) override
    {
        // The count moves only once the device has taken the page. The progress step comes last
        // because it may throw ui::Abort, and by then the page is both delivered and counted.
        device_.addPage(std::move(page));
        ++pages;
        if (progress)
            progress->step();
    }
    void describeDocument(const DocumentInfo& info) override { device_.describeDocument(info); }
    void endJob() override { device_.endJob(); }
    void abortJob() override { device_.abortJob(); }

    int pages = 0;
    ui::Progress* progress = nullptr;

private:
    Device& device_;
};
} // namespace

class PrintRun::State {
public:
    // A destructor does not run for an object whose constructor threw, so the catch here aborts
    // the job that beginJob opened.
    State(Report& report, Device& device)
        : report_(report), observed_(observedOrNot(device)), counter_(observed_ ? *observed_ : device)
    {
        counter_.progress = report.progress();
        context_.printTime = QDateTime::currentDateTime();
        counter_.beginJob(report.name());
        try {
            if (report.beforePrint_)
                report.beforePrint_(report);
            // After the event: it may still set the pipeline.
            producer_.emplace(report, context_);
            // Built in this order because the paginator takes the producer by reference, and
            // begin() in turn needs the paginator as the receiver of its bands.
            paginator_.emplace(report, *producer_, counter_);
            producer_->begin(*paginator_);
        } catch (...) {
            abort();
            throw;
        }
    }
    ~State()
    {
        if (ended_)
            return;
        try {
            abort();
        } catch (...) {
            // Nothing leaves a destructor; the device has let the job go as far as it could.
        }
    }

    bool nextPage()
    {
        if (ended_)
            return false;
        // With 3 pages made, the loop steps until the count differs from 3. Steps that complete no
        // page just repeat, and if one step were to complete two, the call would still return
        // once, with the count at 5.
        const int before = counter_.pages;
        try {
            while (counter_.pages == before)
                if (!producer_->step()) {
                    finish();
                    return false;
                }
        } catch (...) {
            abort();
            throw;
        }
        return true;
    }

    bool ended() const { return ended_; }
    bool complete() const { return complete_; }
    int pages() const { return counter_.pages; }
    void setProgress(ui::Progress* progress) { counter_.progress = progress; }

private:
    static std::optional<ObservedDevice> observedOrNot(Device& device)
    {
        if (PrintObservers::all().empty())
            return std::nullopt;
        // The observer list is copied here, so one added during the run gets nothing from it. With
        // no observers the wrapper is left out and pages are not copied.
        return std::optional<ObservedDevice>(std::in_place, device, PrintObservers::all());
    }
    // The paginator closes first, since it may still hand on the last page; that page shows in
    // pages() although nextPage() returns false. The flags are set last: if describing the
    // document or ending the job throws, the catch in nextPage() still aborts.
    void finish()
    {
        paginator_->finish();
        report_.pageCount_ = paginator_->pageCount();
        counter_.describeDocument(report_.documentInfo());
        counter_.endJob();
        ended_ = true;
        complete_ = true;
    }
    void abort()
    {
        // Set before the call, so that if abortJob throws, the destructor does not abort a second
        // time.
        ended_ = true;
        counter_.abortJob();
    }

    Report& report_;
    // Declaration order matters from here down: counter_ keeps a reference to observed_, and the
    // producer and paginator refer to members above them, so they are built later and destroyed
    // earlier.
    std::optional<ObservedDevice> observed_;
    CountingDevice counter_;
    LayoutContext context_;
    std::optional<BandProducer> producer_;
    std::optional<Paginator> paginator_;
    bool ended_ = false;
    bool complete_ = false;
};

PrintRun::PrintRun(Report& report, Device& device) : state_(std::make_unique<State>(report, device)) {}

PrintRun::~PrintRun() = default;

bool PrintRun::nextPage() { return state_->nextPage(); }

void PrintRun::toEnd()
{
    while (nextPage()) {
    }
}

void PrintRun::setProgress(ui::Progress* progress) { state_->setProgress(progress); }
bool PrintRun::ended() const { return state_->ended(); }
bool PrintRun::complete() const { return state_->complete(); }
int PrintRun::pagesMade() const { return state_->pages(); }

} // namespace report
