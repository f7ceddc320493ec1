#pragma once

#include "analysis/ChartSeries.h"
#include "analysis/ColumnMap.h"
#include "reports/ChartFrame.h"
#include "reports/ChartLayout.h"
#include "reports/GraphScale.h"
#include "reports/TimeTicks.h"

#include <QFont>
#include <QSize>

class QPainter;

namespace th {

// Where a frame's parts lie on a picture: the layout, the columns of the
// visible span and the value range of each pane.
struct ChartGeometry
{
    ChartLayout layout;
    ColumnMap columns;
    ValueRange temperature;
    ValueRange humidity;

    const ValueRange &range(RangeKind kind) const { return kind == RangeKind::Temperature ? temperature : humidity; }
    double yOf(RangeKind kind, double value) const;
    double valueAt(RangeKind kind, double y) const;
    // The x of a minute's mark: the middle of its column, or of the minute when
    // a minute spans several columns.
    double xOf(DeviceMinute minute) const;
};

// Draws a chart of a period's readings on any QPainter (a window, an image,
// a PDF page): two panes sharing the time axis, temperature and humidity of
// the chosen sensors, their range limits as dotted lines, a strip where
// minutes have no reading, axes, grid, legend and the cursor line. Each curve
// is drawn from the min/max of its readings per pixel column, so every
// extreme shows at any zoom and a frame costs the same for a day or a year.
class ChartRenderer
{
public:
    explicit ChartRenderer(const ChartSeries &series);

    ChartGeometry geometry(QSize size, const ChartFrame &frame) const;
    void paint(QPainter &painter, QSize size, const ChartFrame &frame) const;

    const ChartSeries &series() const { return m_series; }

private:
    ValueRange fittedRange(RangeKind kind, const ChartFrame &frame) const;
    int lineHeight() const;
    void paintGrid(QPainter &painter, const ChartGeometry &g, RangeKind kind, const std::vector<TimeTick> &ticks,
                   bool dayLines) const;
    void paintMissing(QPainter &painter, const ChartGeometry &g, RangeKind kind) const;
    void paintLimits(QPainter &painter, const ChartGeometry &g, RangeKind kind, SensorSide side) const;
    void paintCurve(QPainter &painter, const ChartGeometry &g, RangeKind kind, SensorSide side) const;
    void paintTimeLabels(QPainter &painter, const ChartGeometry &g, QSize size,
                         const std::vector<TimeTick> &ticks) const;
    void paintTitle(QPainter &painter, const ChartGeometry &g, RangeKind kind, const ChartFrame &frame) const;
    void paintCursor(QPainter &painter, const ChartGeometry &g, const ChartFrame &frame) const;

    const ChartSeries &m_series;
    QFont m_font;
};

} // namespace th
