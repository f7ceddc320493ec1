/*
 * Checks ChartNavigation, which keeps a visible minute span inside a fixed period. It covers
 * zooming about an anchor fraction, panning, showing a requested span with the period clamp and
 * minimum width applied to it, and the margins viewAround puts around an excursion.
 */
#include "reports/ChartNavigation.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

constexpr DeviceMinute kStart = 5'000'000;

// Offsets are relative to kStart, which is large enough that a negative offset such as -100 still
// gives a valid minute.
MinuteSpan span(std::int64_t first, std::int64_t end)
{
    return {kStart + static_cast<DeviceMinute>(first), kStart + static_cast<DeviceMinute>(end)};
}

} // namespace

TEST(ChartNavigation, ZoomKeepsTheMinuteUnderTheAnchor)
{
    ChartNavigation n(span(0, 10'000));
    // Halving 10 000 minutes about fraction 0.25 keeps minute 2500 a quarter of the way in: 2500 -
    // 0.25 * 5000 = 1250, ending at 6250.
    n.zoom(0.5, 0.25);
    EXPECT_EQ(n.visible(), span(1250, 6250));
    n.zoom(2, 0.25);
    EXPECT_EQ(n.visible(), span(0, 10'000));
    EXPECT_TRUE(n.showsWholePeriod());

    // Zooming out past the period shows the period; zooming in stops at the minimum.
    n.zoom(5, 0.9);
    EXPECT_EQ(n.visible(), span(0, 10'000));
    for (int i = 0; i < 40; ++i)
        n.zoom(0.5, 1.0);
    // Repeated zooms at anchor 1.0 keep the end fixed, and the span shrinks no further than
    // kMinimumSpan.
    EXPECT_EQ(n.visible(), span(10'000 - ChartNavigation::kMinimumSpan, 10'000));
}

TEST(ChartNavigation, PanStopsAtTheEndsOfThePeriod)
{
    ChartNavigation n(span(0, 10'000));
    n.show(span(4000, 5000));
    n.pan(-300);
    EXPECT_EQ(n.visible(), span(3700, 4700));
    n.pan(-100'000);
    EXPECT_EQ(n.visible(), span(0, 1000));
    n.pan(100'000);
    EXPECT_EQ(n.visible(), span(9000, 10'000));
}

TEST(ChartNavigation, ShownSpanIsMovedIntoThePeriodAndWidenedToTheMinimum)
{
    ChartNavigation n(span(0, 10'000));
    n.show(span(9500, 10'500));
    EXPECT_EQ(n.visible(), span(9000, 10'000));
    // The 2-minute span is widened about its centre 101 to 10 minutes, giving 96 to 106.
    n.show(span(100, 102));
    EXPECT_EQ(n.visible(), span(96, 106));
    n.showWholePeriod();
    EXPECT_TRUE(n.showsWholePeriod());

    // A period shorter than the minimum is shown whole.
    ChartNavigation shortPeriod(span(0, 4));
    shortPeriod.zoom(0.1, 0.5);
    EXPECT_EQ(shortPeriod.visible(), span(0, 4));
}

TEST(ChartNavigation, ExcursionIsShownWithTimeAroundIt)
{
    Excursion shortOne;
    shortOne.first = kStart + 100;
    shortOne.last = kStart + 104;
    // last is inclusive, so the span ends one minute past it before the margin is added.
    EXPECT_EQ(viewAround(shortOne), span(100 - kExcursionMargin, 105 + kExcursionMargin));
    Excursion longOne = shortOne;
    longOne.last = kStart + 299;
    // The 200-minute excursion gets 200 minutes on each side instead of kExcursionMargin.
    EXPECT_EQ(viewAround(longOne), span(-100, 500));
}
