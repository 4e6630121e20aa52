/*
 * Times two functions in alternating order and reduces the figures to a median and range.
 * runPairs() collects raw times and one ratio per pair; spreadOf() does the statistics later, on
 * demand. machineLoad() is independent of both and describes the conditions of the run.
 */
#include "bench/support/paired_runs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace benchsupport {

QString Spread::text(int decimals) const
{
    return QStringLiteral("%1 (%2-%3)")
        .arg(median, 0, 'f', decimals)
        .arg(low, 0, 'f', decimals)
        .arg(high, 0, 'f', decimals);
}

// Takes a copy, so sorting leaves the caller's run order alone. An empty list gives zeros; 3, 1,
// 2, 10 gives median 2.5, low 1 and high 10.
Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

namespace {

double timedMs(const std::function<void()>& side)
{
    QElapsedTimer timer;
    timer.start();
    side();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

PairedRuns runPairs(int pairs, const std::function<void()>& measured, const std::function<void()>& baseline)
{
    PairedRuns runs;
    for (int p = 0; p < pairs; ++p) {
        double m = 0;
        double b = 0;
        if (p % 2 == 0) {
            m = timedMs(measured);
            b = timedMs(baseline);
        } else {
            b = timedMs(baseline);
            m = timedMs(measured);
        }
        runs.measuredMs.push_back(m);
        runs.baselineMs.push_back(b);
        // A baseline time of zero yields ratio 0 instead of a division by zero, and that 0 counts
        // in the spread.
        runs.ratios.push_back(b > 0 ? m / b : 0);
    }
    return runs;
}

QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    QString averages = QStringLiteral("?");
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = file.readAll().split(' ');
        if (fields.size() >= 3)
            averages = QString::fromLatin1(fields[0] + ' ' + fields[1] + ' ' + fields[2]);
    }
    return QStringLiteral("load %1 (1, 5, 15 min) on %2 processors").arg(averages).arg(QThread::idealThreadCount());
}

} // namespace benchsupport
