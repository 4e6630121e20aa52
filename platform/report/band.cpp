/*
 * Keeps the report by address, so it must outlive the band.
 */
#include "platform/report/band.h"

namespace report {

Band::Band(Report& report, Kind kind, const QString& name) : report_(&report), kind_(kind), name_(name) {}

} // namespace report
