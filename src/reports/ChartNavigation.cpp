/*
 * Keeps the visible span inside the period, with every move funnelled through place(), which
 * clamps length first and start second. Spans are half-open: first is shown, end is not.
 */
#include "reports/ChartNavigation.h"

#include <algorithm>
#include <cmath>

namespace th {

ChartNavigation::ChartNavigation(MinuteSpan period)
    : m_period(period)
    , m_visible(period)
{
}

void ChartNavigation::showWholePeriod()
{
    m_visible = m_period;
}

void ChartNavigation::place(std::int64_t first, std::int64_t length)
{
    const std::int64_t periodLength = m_period.minutes();
    // Example: with a period of 1440 minutes, a length of 3 becomes 10; in a 6-minute period the
    // minimum becomes 6.
    length = std::clamp(length, std::min(kMinimumSpan, periodLength), periodLength);
    // Example: period 0..1440, length 60 and first 1400 give first 1380, so the span ends right at
    // the period's end.
    first = std::clamp(first, std::int64_t(m_period.first), std::int64_t(m_period.end) - length);
    m_visible = {static_cast<DeviceMinute>(first), static_cast<DeviceMinute>(first + length)};
}

void ChartNavigation::zoom(double factor, double anchor)
{
    anchor = std::clamp(anchor, 0.0, 1.0);
    const std::int64_t length = m_visible.minutes();
    const double anchorMinute = m_visible.first + anchor * static_cast<double>(length);
    // Example: visible 100..200, factor 0.5, anchor 0.25. The anchor minute is 125 and the new
    // length 50, so first is llround(112.5) = 113 and the span becomes 113..163.
    const auto newLength = static_cast<std::int64_t>(std::llround(static_cast<double>(length) * factor));
    const std::int64_t placed = std::clamp(newLength, std::min(kMinimumSpan, m_period.minutes()), m_period.minutes());
    place(std::llround(anchorMinute - anchor * static_cast<double>(placed)), placed);
}

void ChartNavigation::pan(std::int64_t minutes)
{
    place(std::int64_t(m_visible.first) + minutes, m_visible.minutes());
}

void ChartNavigation::show(MinuteSpan span)
{
    // A span shorter than the minimum is widened around its middle. For example, 100..105 gives
    // length 10 and middle 102, and so 97..107 before clamping.
    const std::int64_t length = std::max(span.minutes(), kMinimumSpan);
    const std::int64_t middle = (std::int64_t(span.first) + std::int64_t(span.end)) / 2;
    place(span.minutes() >= kMinimumSpan ? std::int64_t(span.first) : middle - length / 2, length);
}

MinuteSpan viewAround(const Excursion &excursion)
{
    // The margin is the excursion's duration, but never less than 60; the start is floored at
    // minute 0, and the end is last + 1 + margin because last is inclusive.
    const std::int64_t margin = std::max<std::int64_t>(excursion.minutes(), kExcursionMargin);
    const std::int64_t first = std::max<std::int64_t>(std::int64_t(excursion.first) - margin, 0);
    return {static_cast<DeviceMinute>(first), static_cast<DeviceMinute>(std::int64_t(excursion.last) + 1 + margin)};
}

} // namespace th
