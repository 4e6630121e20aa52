#include "platform/report/sub_report.h"

#include "platform/report/band_producer.h"
#include "platform/report/report.h"

namespace report {

namespace {
// Stacks a child report's bands one below the other; a page may break between any two.
class StackSink : public BandSink {
public:
    void bandPrinted(const Band&, Output&& output, const QVariant&) override
    {
        const double top = out.height;
        if (top > 0)
            out.breaks.push_back({top, false});
        const double h = output.height;
        out.append(std::move(output), 0, top);
        out.height = top + h;
    }
    Output out;
};
} // namespace

SubReport::SubReport(const QString& name) : Element(name), report_(std::make_unique<Report>(name))
{
    // What the child's bands print is told apart from the parent band's by these names.
    if (!name.isEmpty()) {
        report_->title().setName(name + QStringLiteral("/title"));
        report_->detail().setName(name + QStringLiteral("/detail"));
        report_->summary().setName(name + QStringLiteral("/summary"));
    }
}

SubReport::~SubReport() = default;

Output SubReport::layout(LayoutContext& context, double) const
{
    StackSink sink;
    BandProducer(*report_, context).run(sink);
    Output out;
    const double height = sink.out.height;
    out.append(std::move(sink.out), left(), 0);
    out.height = height;
    if (keepTogether_)
        out.markBreaksSoft();
    return out;
}

} // namespace report
