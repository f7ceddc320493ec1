/*
 * Stacks the chart's rows from top to bottom (title, pane, title, pane, time labels), all sharing
 * one left edge and one width.
 */
#include "reports/ChartLayout.h"

#include <algorithm>

namespace th {

ChartLayout ChartLayout::forSize(QSize size, int lineHeight)
{
    const int titleHeight = lineHeight + kRowPadding;
    const int labelsHeight = 2 * lineHeight + kRowPadding;
    const int left = kValueLabelWidth;
    // The width is at least 1, so a picture narrower than the margins still gets a usable column
    // map.
    const int width = std::max(size.width() - left - kRightMargin, 1);
    // Example: height 400 and line height 16 give titles of 24, labels of 40 and panes of
    // (400−48−40)/2 = 156. Panes never drop below 20, so in a short picture the rows run past the
    // bottom.
    const int paneHeight = std::max((size.height() - 2 * titleHeight - labelsHeight) / 2, kMinimumPaneHeight);

    ChartLayout l;
    l.temperatureTitle = QRect(left, 0, width, titleHeight);
    l.temperaturePane = QRect(left, titleHeight, width, paneHeight);
    // QRect::bottom() is top + height − 1, so +1 starts the next row right below without any
    // overlap.
    l.humidityTitle = QRect(left, l.temperaturePane.bottom() + 1, width, titleHeight);
    l.humidityPane = QRect(left, l.humidityTitle.bottom() + 1, width, paneHeight);
    l.timeLabels = QRect(left, l.humidityPane.bottom() + 1, width, labelsHeight);
    return l;
}

std::optional<RangeKind> ChartLayout::paneAt(QPoint point) const
{
    if (temperaturePane.contains(point))
        return RangeKind::Temperature;
    if (humidityPane.contains(point))
        return RangeKind::Humidity;
    return std::nullopt;
}

} // namespace th
