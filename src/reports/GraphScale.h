#pragma once

#include <vector>

namespace th {

// Width of a graph's drawing in page units: one column per unit.
constexpr int kGraphWidth = 5980;
// From the top of a graph's height to its time axis.
constexpr int kTimeAxisOffset = 80;

// The values a graph spans, from its time axis (min) to its top (max).
struct ValueRange
{
    double min = 0;
    double max = 0;
};

// Widens range to the present values among the first n of series; fresh starts
// a new range. No present value gives -1 to 1; a span under 2 becomes 2 wide.
void findValueRange(ValueRange &range, const std::vector<double> &series, const std::vector<bool> &present, int n,
                    bool fresh);

// The rules every range ends with: no value gives -1 to 1, and a span under 2
// becomes 2 wide around its centre.
void settleValueRange(ValueRange &range, bool anyValue);

// Margins above and below the values: the span divided by these shares.
constexpr double kTemperatureMarginShare = 50;
constexpr double kHumidityMarginShare = 10;
void widenValueRange(ValueRange &range, double share);

// Vertical position of value v in a graph at top y0 and height H.
int valueY(const ValueRange &range, double v, int y0, int height);

// n minutes mapped onto the graph's columns: each column the time-weighted value
// of the minutes it spans. Minutes at or after the series' end count as 0.
std::vector<double> resampleSeries(const std::vector<double> &series, int n);
// A column is present when every minute it spans is.
std::vector<bool> resamplePresence(const std::vector<bool> &present, int n);

// Whether v is a boundary of the range tables (2, 8, 15, 25, 30, 40, 50, 60, 75).
bool isRangeLimit(double v);

// Round to nearest, ties to even.
int roundEven(double v);

} // namespace th
