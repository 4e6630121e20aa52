#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace benchsupport {

// The median of some measurements with their lowest and highest.
struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
    // "1.23 (1.10-1.40)"
    QString text(int decimals = 2) const;
};
Spread spreadOf(std::vector<double> values);

// Times of two sides of a ratio run in pairs, the order swapped from one pair to the next, so that
// a change in the machine's load falls on both sides alike. The ratio of each pair is kept; the
// median of those ratios is the result, their range its noise.
struct PairedRuns {
    std::vector<double> measuredMs;
    std::vector<double> baselineMs;
    std::vector<double> ratios;
    Spread ratio() const { return spreadOf(ratios); }
    Spread measured() const { return spreadOf(measuredMs); }
    Spread baseline() const { return spreadOf(baselineMs); }
};
PairedRuns runPairs(int pairs, const std::function<void()>& measured, const std::function<void()>& baseline);

// The machine's load averages and processor count, to print beside the results:
// "load 2.31 1.95 1.40 (1, 5, 15 min) on 2 processors".
QString machineLoad();

} // namespace benchsupport
