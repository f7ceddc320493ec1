#pragma once

#include "analysis/MinuteSpan.h"
#include "analysis/Excursions.h"

namespace th {

// The visible span of a chart within its period, and the moves people make
// on it: zoom around a point, pan, show a chosen span, back to the whole
// period. The span always lies within the period and is never shorter than
// kMinimumSpan minutes (or the period, when that is shorter).
class ChartNavigation
{
public:
    static constexpr std::int64_t kMinimumSpan = 10;

    explicit ChartNavigation(MinuteSpan period = {});

    MinuteSpan period() const { return m_period; }
    MinuteSpan visible() const { return m_visible; }
    bool showsWholePeriod() const { return m_visible == m_period; }

    void showWholePeriod();
    // Scales the span by factor (below 1 zooms in), keeping the minute at
    // `anchor` (0 left edge, 1 right edge) where it is.
    void zoom(double factor, double anchor);
    // Moves the span by so many minutes (negative: earlier), stopping at the period's ends.
    void pan(std::int64_t minutes);
    // Shows a span, moved into the period and widened to the minimum around its middle.
    void show(MinuteSpan span);

private:
    void place(std::int64_t first, std::int64_t length);

    MinuteSpan m_period;
    MinuteSpan m_visible;
};

// The span a chart shows for an excursion: the excursion in the middle, with
// as much time on each side as it lasted, but at least kExcursionMargin minutes.
MinuteSpan viewAround(const Excursion &excursion);
constexpr std::int64_t kExcursionMargin = 60;

} // namespace th
