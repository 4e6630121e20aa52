#pragma once

#include "platform/report/device.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/report.h"

#include <vector>

namespace reporttest {

// Keeps every page and outline entry a print run produces.
class CollectingDevice : public report::Device {
public:
    void addOutline(const report::OutlineEntry& entry) override { outline.push_back(entry); }
    void addPage(report::Page&& page) override { pages.push_back(std::move(page)); }
    std::vector<report::Page> pages;
    std::vector<report::OutlineEntry> outline;
};

// Rows (GROUP, NAME, VALUE): `groups` groups of `perGroup` rows each.
inline report::MemoryPipeline groupedRows(int groups, int perGroup)
{
    report::MemoryPipeline rows;
    rows.setData({QStringLiteral("GROUP"), QStringLiteral("NAME"), QStringLiteral("VALUE")}, {});
    for (int g = 1; g <= groups; ++g)
        for (int i = 1; i <= perGroup; ++i)
            rows.addRow({g, QStringLiteral("item %1.%2").arg(g).arg(i), double(g * 100 + i)});
    return rows;
}

// The top of the first text run that equals `text`, or -1.
inline double topOf(const report::Page& page, const QString& text)
{
    const auto runs = page.find(text);
    return runs.empty() ? -1.0 : runs.front()->box.top();
}

inline std::vector<report::Page> run(report::Report& r)
{
    CollectingDevice device;
    r.printTo(device);
    return std::move(device.pages);
}

} // namespace reporttest
