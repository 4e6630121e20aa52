#pragma once

#include "platform/report/report_export.h"

#include "platform/report/device.h"

class QIODevice;

namespace report {

// Writes every text a report prints as tab-separated lines, after the header
// "page	band	element	field	left	top	width	text": the page number from 1, where the text
// came from (band, element, data field; empty when unknown), its box's left, top and width in
// millimetres on the page with one decimal, and the text (tabs and line breaks as blanks).
class ERP_REPORT_EXPORT TextListWriter : public Device {
public:
    explicit TextListWriter(QIODevice* output) : output_(output) {}

    void beginJob(const QString& title) override;
    void addPage(Page&& page) override;

private:
    void writeHeader();

    QIODevice* output_;
    bool headerWritten_ = false;
};

} // namespace report
