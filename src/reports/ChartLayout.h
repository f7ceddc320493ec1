#pragma once

#include "card/RangeMask.h"

#include <QRect>
#include <QSize>

#include <optional>

namespace th {

// Where the parts of a chart lie on a picture of a given size: a title row
// over each of the two panes (temperature above, humidity below), the panes
// sharing one time axis, and the time labels under the lower pane. Value
// labels take the strip left of the panes.
struct ChartLayout
{
    QRect temperatureTitle;
    QRect temperaturePane;
    QRect humidityTitle;
    QRect humidityPane;
    QRect timeLabels;

    // lineHeight: the height of one line of the chart's text.
    static ChartLayout forSize(QSize size, int lineHeight);

    const QRect &pane(RangeKind kind) const { return kind == RangeKind::Temperature ? temperaturePane : humidityPane; }
    const QRect &title(RangeKind kind) const
    {
        return kind == RangeKind::Temperature ? temperatureTitle : humidityTitle;
    }
    int plotLeft() const { return temperaturePane.left(); }
    int plotWidth() const { return temperaturePane.width(); }
    // The pane under a point, if any.
    std::optional<RangeKind> paneAt(QPoint point) const;

    static constexpr int kValueLabelWidth = 60;
    static constexpr int kRightMargin = 14;
    static constexpr int kRowPadding = 8;
    static constexpr int kMinimumPaneHeight = 20;
};

} // namespace th
