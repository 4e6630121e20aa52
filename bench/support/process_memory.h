#pragma once

// This process's memory as Linux reports it in /proc/self, in kB; -1 when it cannot be read.
namespace benchsupport {

// A line of /proc/self/status ("VmHWM:", "VmRSS:").
long statusKilobytes(const char* key);
// Peak resident memory since the start or the last resetPeak().
long peakKilobytes();
// Starts a new peak: writing 5 to clear_refs resets the high-water mark.
void resetPeak();

} // namespace benchsupport
