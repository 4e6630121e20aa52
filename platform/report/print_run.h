#pragma once

#include "platform/report/report_export.h"

#include <memory>

namespace ui {
class Progress;
}

namespace report {

class Device;
class Report;

// One print run of a report onto a device, made a page at a time: a caller can show the first
// page while the rest are still to be made, and make them later in slices of its own choosing.
// Every page goes to the device (and a copy to every print observer) as soon as it is finished,
// and counts one step of the run's progress.
//
//   report::PrintRun run(report, device);   // begins the job, runs the before-print event
//   while (run.nextPage()) { ... }          // or run.toEnd()
//
// A failure or a cancel (ui::Abort from the progress) aborts the device's job and reaches the
// caller; so does destroying a run that has not ended. A run does not outlive its report.
class ERP_REPORT_EXPORT PrintRun {
public:
    // The report's own progress (Report::setProgress) counts the pages unless another is set.
    PrintRun(Report& report, Device& device);
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // Makes bands until one more page has gone to the device, or the run ends (the last page,
    // the document's description and the job's end). True while there is more to make.
    bool nextPage();
    // Makes every page still to come.
    void toEnd();
    // The pages go on counting on `progress` (null for none); not owned.
    void setProgress(ui::Progress* progress);

    // Over: made to the end, failed or cancelled.
    bool ended() const;
    // Made to the end, its job ended.
    bool complete() const;
    // Pages handed to the device so far.
    int pagesMade() const;

private:
    class State;
    std::unique_ptr<State> state_;
};

} // namespace report
