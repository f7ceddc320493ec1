/*
 * Turns per-minute readings into a graph's vertical scale and its kGraphWidth columns.
 * findValueRange scans the present values and finishes with settleValueRange; widenValueRange adds
 * margins, and valueY maps a value to a page y with max at the graph's top. Both resample
 * functions get each column's fractional minute span from columnSpan. Values are weighted by how
 * much of each minute the column covers and scaled by k, so the weights sum to 1. A column counts
 * as present only when the minutes it covers are present.
 */
#include "reports/GraphScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace th {

namespace {

// A fresh range starts inverted at these bounds. Values at or beyond them never move the range,
// though they still count as present.
constexpr double kNoValue = 1'000'000;
constexpr double kMinimumSpan = 2;
constexpr std::array<int, 9> kRangeLimits{2, 8, 15, 25, 30, 40, 50, 60, 75};

double at(const std::vector<double> &series, long long i)
{
    return i >= 0 && i < static_cast<long long>(series.size()) ? series[static_cast<std::size_t>(i)] : 0.0;
}

bool presentAt(const std::vector<bool> &present, long long i)
{
    return i >= 0 && i < static_cast<long long>(present.size()) && present[static_cast<std::size_t>(i)];
}

// The span of minutes that column i covers, and k, columns per minute.
struct ColumnSpan
{
    double k;
    double a;
    double b;
    long long ia;
    long long ib;
};

// Example with n = 1440: k = 5980 / 1440 ≈ 4.153, and column 4 gets a ≈ 0.9632, b ≈ 1.2040, ia = 0
// and ib = 1.
ColumnSpan columnSpan(int column, int n)
{
    n = std::max(n, 1);
    const double k = static_cast<double>(kGraphWidth) / n;
    // Taken as column * n / W rather than column / k, so the ends fall on whole
    // minutes exactly where they should (the last column ends at n).
    const double a = static_cast<double>(column) * n / kGraphWidth;
    const double b = static_cast<double>(column + 1) * n / kGraphWidth;
    return {k, a, b, static_cast<long long>(std::floor(a)), static_cast<long long>(std::floor(b))};
}

} // namespace

int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

void findValueRange(ValueRange &range, const std::vector<double> &series, const std::vector<bool> &present, int n,
                    bool fresh)
{
    if (fresh) {
        range.max = -kNoValue;
        range.min = kNoValue;
    }
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (!presentAt(present, i))
            continue;
        any = true;
        const double v = at(series, i);
        if (v < range.min && v > -kNoValue)
            range.min = v;
        if (v > range.max && v < kNoValue)
            range.max = v;
    }
    settleValueRange(range, any);
}

void settleValueRange(ValueRange &range, bool anyValue)
{
    if (!anyValue) {
        range.min = -1;
        range.max = 1;
    }
    // Example: min = max = 20.5 becomes 19.5 to 21.5.
    if (range.max - range.min < kMinimumSpan) {
        const double centre = (range.max + range.min) / 2;
        range.min = centre - kMinimumSpan / 2;
        range.max = centre + kMinimumSpan / 2;
    }
}

void widenValueRange(ValueRange &range, double share)
{
    // With share 50, a range of 10 to 20 gets m = 0.2 and becomes 9.8 to 20.2.
    const double m = (range.max - range.min) / share;
    range.min -= m;
    range.max += m;
}

int valueY(const ValueRange &range, double v, int y0, int height)
{
    // The max lands on y0 and the min on the time axis at y0 + height − 80. A range of 0 to 100
    // with height 1500 puts 50 at y0 + 710.
    return y0 + roundEven((range.max - v) * (height - kTimeAxisOffset) / (range.max - range.min));
}

std::vector<double> resampleSeries(const std::vector<double> &series, int n)
{
    std::vector<double> columns(kGraphWidth);
    for (int i = 0; i < kGraphWidth; ++i) {
        const ColumnSpan s = columnSpan(i, n);
        // Here a column spans at most two minutes. Column 4 above gives (0.0368·v0 + 0.2040·v1)·k
        // ≈ 0.153·v0 + 0.847·v1, because (b − a)·k is 1.
        if (s.k >= 1) {
            columns[static_cast<std::size_t>(i)] = s.ia == s.ib
                                                       ? at(series, s.ia)
                                                       : ((static_cast<double>(s.ib) - s.a) * at(series, s.ia)
                                                          + (s.b - static_cast<double>(s.ib)) * at(series, s.ib))
                                                             * s.k;
        } else {
            // Several minutes per column: the partial first minute, the whole ones between and the
            // partial last one, averaged by k. With n = 11960, k = 0.5 and column 0 sums v0 + v1 +
            // 0·v2, which gives their mean.
            double sum = (static_cast<double>(s.ia + 1) - s.a) * at(series, s.ia);
            for (long long m = s.ia + 1; m < s.ib; ++m)
                sum += at(series, m);
            sum += (s.b - static_cast<double>(s.ib)) * at(series, s.ib);
            columns[static_cast<std::size_t>(i)] = sum * s.k;
        }
    }
    return columns;
}

std::vector<bool> resamplePresence(const std::vector<bool> &present, int n)
{
    std::vector<bool> columns(kGraphWidth);
    for (int i = 0; i < kGraphWidth; ++i) {
        const ColumnSpan s = columnSpan(i, n);
        // In the narrow case only ia and ib are checked. In the wide case the minutes ia to ib − 1
        // are checked, stopping at the first absent one.
        bool all = presentAt(present, s.ia);
        if (s.k >= 1) {
            if (s.ib != s.ia)
                all = all && presentAt(present, s.ib);
        } else {
            for (long long m = s.ia + 1; all && m < s.ib; ++m)
                all = presentAt(present, m);
        }
        columns[static_cast<std::size_t>(i)] = all;
    }
    return columns;
}

bool isRangeLimit(double v)
{
    // Zero is excluded before rounding. Otherwise 14.6 rounds to 15 and 2.5 to 2, and both are
    // limits.
    if (v == 0)
        return false;
    const int rounded = roundEven(v);
    return std::find(kRangeLimits.begin(), kRangeLimits.end(), rounded) != kRangeLimits.end();
}

} // namespace th
