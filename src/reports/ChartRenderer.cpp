/*
 * Paints a two-pane chart (temperature, humidity) of a ChartSeries for one ChartFrame. geometry()
 * fixes the layout, the column map and both value ranges before any drawing. paint() then draws,
 * for each pane, the grid, the missing-reading strip, the limit lines and the curves (clipped to
 * the pane), the frame and the title. After that come the time labels, a note when there are no
 * readings, and the cursor on top of everything. Readings are stored in tenths. Where the column
 * map is dense, drawing works per column; otherwise it works per minute.
 */
#include "reports/ChartRenderer.h"

#include "reports/ChartStyle.h"
#include "reports/ChartTexts.h"
#include "reports/ValueTicks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace th {

namespace {

// Readings and extents are integers in tenths, so 215 means 21.5.
constexpr double kTenths = 10.0;
constexpr RangeKind kKinds[] = {RangeKind::Temperature, RangeKind::Humidity};
constexpr int kLabelGap = 6;
constexpr int kLegendGap = 18;
constexpr int kLegendSample = 22;
constexpr int kLegendSampleGap = 5;
// Value labels stand at least this many text lines apart.
constexpr double kValueLabelLines = 2.5;

double marginShare(RangeKind kind)
{
    return kind == RangeKind::Temperature ? kTemperatureMarginShare : kHumidityMarginShare;
}

// The limit segments that overlap a span.
template <typename Visit>
void forEachLimitIn(const std::vector<LimitSegment> &segments, MinuteSpan span, Visit visit)
{
    // partition_point needs the segments sorted and non-overlapping. It skips those that end at or
    // before the span, and the loop stops at the first one that starts at or after the span's end.
    // For example, with [0,60), [60,120) and [120,180) and a span of [70,130), the last two are
    // visited.
    auto it = std::partition_point(segments.begin(), segments.end(),
                                   [&](const LimitSegment &s) { return s.span.end <= span.first; });
    for (; it != segments.end() && it->span.first < span.end; ++it)
        visit(*it);
}

QPen limitPen(SensorSide side)
{
    // The internal sensor's limits are dotted and the external one's dashed, so the two stay apart
    // when both are shown.
    QPen pen(chartStyle::limit, chartStyle::kLimitWidth, side == SensorSide::Internal ? Qt::DotLine : Qt::DashLine);
    // A square cap would turn the dots into dashes.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

// The maximum maps to the pane's top row and the minimum to its bottom row. Example: pane top 24,
// height 157, range 10..30; the value 20 maps to 24 + 10·156/20 = 102.
double ChartGeometry::yOf(RangeKind kind, double value) const
{
    const QRect &pane = layout.pane(kind);
    const ValueRange &r = range(kind);
    return pane.top() + (r.max - value) * (pane.height() - 1) / (r.max - r.min);
}

double ChartGeometry::valueAt(RangeKind kind, double y) const
{
    const QRect &pane = layout.pane(kind);
    const ValueRange &r = range(kind);
    // This is the inverse of yOf. The height term is at least 1, so a one-row pane does not divide
    // by zero.
    return r.max - (y - pane.top()) * (r.max - r.min) / std::max(pane.height() - 1, 1);
}

double ChartGeometry::xOf(DeviceMinute minute) const
{
    // In dense mode a minute sits at the centre of its column. Otherwise it sits at its left edge
    // plus half a minute; for example, 600 px over 60 minutes puts each point 5 px into its 10 px
    // minute.
    if (columns.isDense())
        return layout.plotLeft() + columns.columnOf(minute) + 0.5;
    const double minuteWidth =
        static_cast<double>(columns.width()) / static_cast<double>(std::max<std::int64_t>(columns.span().minutes(), 1));
    return layout.plotLeft() + columns.xOf(minute) + minuteWidth / 2;
}

ChartRenderer::ChartRenderer(const ChartSeries &series)
    : m_series(series)
    , m_font(QStringLiteral("Arial"))
{
    m_font.setPixelSize(chartStyle::kFontPixels);
}

int ChartRenderer::lineHeight() const
{
    return QFontMetrics(m_font).height();
}

ValueRange ChartRenderer::fittedRange(RangeKind kind, const ChartFrame &frame) const
{
    // A zoom rectangle's range is used as it is, with no margin added.
    if (frame.fixedRange(kind))
        return *frame.fixedRange(kind);
    // The range starts inverted, so that the first extent replaces both ends.
    ValueRange r{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    bool any = false;
    for (SensorSide side : sidesOf(frame.sensors)) {
        const ValueExtent e = m_series.extent(side, kind, frame.span);
        if (e.isEmpty())
            continue;
        any = true;
        r.min = std::min(r.min, e.min / kTenths);
        r.max = std::max(r.max, e.max / kTenths);
        // Limits widen the range only for sides that have readings in the span. Their bounds are
        // already in display units and are not divided by ten.
        forEachLimitIn(m_series.limits(side, kind), frame.span, [&](const LimitSegment &s) {
            r.min = std::min<double>(r.min, s.bounds.lower);
            r.max = std::max<double>(r.max, s.bounds.upper);
        });
    }
    // settleValueRange is told whether any reading was found, before widenValueRange adds the
    // pane's margin share.
    settleValueRange(r, any);
    widenValueRange(r, marginShare(kind));
    return r;
}

ChartGeometry ChartRenderer::geometry(QSize size, const ChartFrame &frame) const
{
    ChartGeometry g;
    // The layout depends on the font's line height, so it must be computed after the font is set
    // in the constructor.
    g.layout = ChartLayout::forSize(size, lineHeight());
    g.columns = ColumnMap(frame.span, g.layout.plotWidth());
    g.temperature = fittedRange(RangeKind::Temperature, frame);
    g.humidity = fittedRange(RangeKind::Humidity, frame);
    return g;
}

void ChartRenderer::paint(QPainter &painter, QSize size, const ChartFrame &frame) const
{
    painter.save();
    painter.setFont(m_font);
    painter.fillRect(QRect(QPoint(0, 0), size), chartStyle::background);
    const ChartGeometry g = geometry(size, frame);
    // The step is chosen by measuring candidate labels with the painter's font, set just above, so
    // that the widths match what is drawn.
    const TimeStep step =
        chooseTimeStep(g.columns, [&](const QString &text) { return painter.fontMetrics().horizontalAdvance(text); });
    const std::vector<TimeTick> ticks = timeTicks(frame.span, step);

    for (RangeKind kind : kKinds) {
        // Day-start lines stand out only when the ticks are in minutes.
        paintGrid(painter, g, kind, ticks, step.unit == TimeStep::Unit::Minute);
        painter.save();
        // Clipping keeps limit lines and curves that fall outside the range from spilling over
        // titles and labels.
        painter.setClipRect(g.layout.pane(kind));
        paintMissing(painter, g, kind);
        for (SensorSide side : sidesOf(frame.sensors))
            paintLimits(painter, g, kind, side);
        for (SensorSide side : sidesOf(frame.sensors))
            paintCurve(painter, g, kind, side);
        painter.restore();
        painter.setPen(chartStyle::frame);
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one keeps the one-pixel frame inside the pane's last row and column.
        painter.drawRect(g.layout.pane(kind).adjusted(0, 0, -1, -1));
        paintTitle(painter, g, kind, frame);
    }
    paintTimeLabels(painter, g, size, ticks);
    if (m_series.readingCount(frame.span) == 0) {
        painter.setPen(chartStyle::text);
        // The note is centred on the temperature pane only.
        painter.drawText(g.layout.temperaturePane, Qt::AlignCenter, chartTexts::noReadingsText());
    }
    // The cursor is drawn last, over curves and labels, and only when its minute lies in the
    // visible span.
    if (frame.cursor && frame.span.contains(*frame.cursor))
        paintCursor(painter, g, frame);
    painter.restore();
}

void ChartRenderer::paintGrid(QPainter &painter, const ChartGeometry &g, RangeKind kind,
                              const std::vector<TimeTick> &ticks, bool dayLines) const
{
    const QRect &pane = g.layout.pane(kind);
    const ValueRange &r = g.range(kind);
    // Grid lines are drawn without antialiasing so that they stay one crisp pixel wide.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TimeTick &tick : ticks) {
        const int x = static_cast<int>(std::lround(g.layout.plotLeft() + g.columns.xOf(tick.minute)));
        painter.setPen(dayLines && tick.dayStart ? chartStyle::dayLine : chartStyle::grid);
        painter.drawLine(x, pane.top(), x, pane.bottom());
    }
    // Labels must stand at least 2.5 lines apart; for example, a line height of 16 asks for 40 px
    // between ticks.
    const ValueTicks values = valueTicks(r, pane.height(), static_cast<int>(lineHeight() * kValueLabelLines));
    const QFontMetrics metrics = painter.fontMetrics();
    for (int j = 0;; ++j) {
        const double v = values.first + j * values.step;
        if (v > r.max)
            break;
        const int y = static_cast<int>(std::lround(g.yOf(kind, v)));
        painter.setPen(chartStyle::grid);
        painter.drawLine(pane.left(), y, pane.right(), y);
        painter.setPen(chartStyle::text);
        // Values within half a step of zero print as 0, so a tiny remainder from j·step never
        // shows as "-0.0".
        const QString label = QLocale().toString(std::abs(v) < values.step / 2 ? 0.0 : v, 'f', values.decimals);
        // The label box ends kLabelGap left of the pane and is centred on the grid line.
        const QRect box(0, y - metrics.height() / 2, pane.left() - kLabelGap, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label);
    }
}

void ChartRenderer::paintMissing(QPainter &painter, const ChartGeometry &g, RangeKind kind) const
{
    const QRect &pane = g.layout.pane(kind);
    const int top = pane.bottom() - chartStyle::kMissingStrip + 1;
    const MinuteSpan span = g.columns.span();
    // Runs of columns (or of minutes, when a minute spans several columns) without a reading.
    double runStart = -1;
    // Run edges are floored and ceiled and made at least one pixel wide, so a gap narrower than a
    // pixel still shows.
    const auto flush = [&](double end) {
        if (runStart < 0)
            return;
        const int x1 = static_cast<int>(std::floor(runStart));
        const int x2 = std::max(static_cast<int>(std::ceil(end)), x1 + 1);
        painter.fillRect(QRect(g.layout.plotLeft() + x1, top, x2 - x1, chartStyle::kMissingStrip), chartStyle::missing);
        runStart = -1;
    };
    if (g.columns.isDense()) {
        for (int c = 0; c < g.columns.width(); ++c) {
            const MinuteSpan minutes = g.columns.minutesOf(c);
            // A column is marked when fewer readings than minutes fall into it, so one missing
            // minute in a column marks the whole column.
            if (m_series.readingCount(minutes) < minutes.minutes()) {
                if (runStart < 0)
                    runStart = c;
            } else {
                flush(c);
            }
        }
        flush(g.columns.width());
        return;
    }
    const MinuteReadings &readings = m_series.readings();
    for (DeviceMinute m = span.first; m < span.end; ++m) {
        const std::int64_t i = readings.indexOf(m);
        // Minutes outside the stored readings count as missing, just like absent ones.
        const bool present = i >= 0 && i < readings.size() && readings.present(i);
        if (!present) {
            if (runStart < 0)
                runStart = g.columns.xOf(m);
        } else {
            flush(g.columns.xOf(m));
        }
    }
    // A run still open at the end stretches to the pane's right edge.
    flush(g.columns.width());
}

void ChartRenderer::paintLimits(QPainter &painter, const ChartGeometry &g, RangeKind kind, SensorSide side) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(limitPen(side));
    const MinuteSpan span = g.columns.span();
    const double left = g.layout.plotLeft();
    // Segments that touch on the picture are drawn as one line, so that the dots run on.
    std::optional<RangeBounds> bounds;
    double x1 = 0;
    double x2 = 0;
    const auto flush = [&] {
        if (!bounds)
            return;
        // The lower and upper bound each get a line; y is rounded so that a dotted line lies on
        // one pixel row.
        for (int limit : {bounds->lower, bounds->upper}) {
            const double y = std::round(g.yOf(kind, limit));
            painter.drawLine(QPointF(left + x1, y), QPointF(left + x2, y));
        }
        bounds.reset();
    };
    forEachLimitIn(m_series.limits(side, kind), span, [&](const LimitSegment &s) {
        // Each segment is clipped to the visible span and widened outward to whole pixels.
        const double a = std::floor(g.columns.xOf(std::max(s.span.first, span.first)));
        const double b = std::ceil(g.columns.xOf(std::min(s.span.end, span.end)));
        // A segment with the same bounds that starts at most one pixel after the current line
        // extends it. For example, x2 = 120 and a = 121 merge, so the dots run on.
        if (bounds && *bounds == s.bounds && a <= x2 + 1) {
            x2 = b;
            return;
        }
        flush();
        bounds = s.bounds;
        x1 = a;
        x2 = b;
    });
    flush();
}

void ChartRenderer::paintCurve(QPainter &painter, const ChartGeometry &g, RangeKind kind, SensorSide side) const
{
    const QColor color = chartStyle::curve(side, kind);
    // Readings in tenths are turned into display units before they are mapped to y.
    const auto y = [&](std::int16_t v) { return g.yOf(kind, v / kTenths); };
    if (g.columns.isDense()) {
        // Each column a vertical line from its lowest to its highest reading,
        // and a line to the next column where the readings run on.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(color, 1));
        const std::vector<ColumnExtent> columns = m_series.columns(side, kind, g.columns);
        QVector<QLine> lines;
        QVector<QPoint> points;
        lines.reserve(2 * static_cast<qsizetype>(columns.size()));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ColumnExtent &col = columns[c];
            const int x = g.layout.plotLeft() + static_cast<int>(c);
            if (!col.extent.isEmpty()) {
                // The maximum gives the smaller y, because yOf puts larger values higher.
                const int top = static_cast<int>(std::lround(y(col.extent.max)));
                const int bottom = static_cast<int>(std::lround(y(col.extent.min)));
                // Equal ends are drawn as a point; a zero-length line might not show.
                if (top == bottom)
                    points.append(QPoint(x, top));
                else
                    lines.append(QLine(x, top, x, bottom));
            }
            // joinsNext links this column's last reading to the next column's first, so the curve
            // stays connected across columns.
            if (col.joinsNext)
                lines.append(QLine(x, static_cast<int>(std::lround(y(col.last))), x + 1,
                                   static_cast<int>(std::lround(y(col.nextFirst)))));
        }
        // Lines and points are collected and drawn in two batches instead of one call per column.
        painter.drawLines(lines);
        painter.drawPoints(points);
        return;
    }
    // A minute spans several columns: a line through the readings, broken
    // where a minute has none; a lone reading shows as a dot.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A cosmetic pen one pixel wide takes the painter's fast line path.
    QPen pen(color, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    const MinuteReadings &readings = m_series.readings();
    const MinuteSpan span = g.columns.span();
    QVector<QPointF> run;
    const auto flush = [&] {
        if (run.size() == 1) {
            painter.setBrush(color);
            painter.drawEllipse(run.front(), chartStyle::kDotRadius, chartStyle::kDotRadius);
            painter.setBrush(Qt::NoBrush);
        } else if (run.size() > 1) {
            painter.drawPolyline(run);
        }
        run.clear();
    };
    for (DeviceMinute m = span.first; m < span.end; ++m) {
        const std::int64_t i = readings.indexOf(m);
        // A minute without a reading ends the current polyline, so gaps are never bridged.
        if (i < 0 || i >= readings.size() || !readings.present(i)) {
            flush();
            continue;
        }
        // g.xOf puts each point at its minute's centre, which matches paintCursor's line.
        run.append(QPointF(g.xOf(m), y(readings.value(side, kind, i))));
    }
    flush();
}

void ChartRenderer::paintTimeLabels(QPainter &painter, const ChartGeometry &g, QSize size,
                                    const std::vector<TimeTick> &ticks) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int top = g.layout.timeLabels.top() + kLabelGap / 2;
    painter.setPen(chartStyle::text);
    // This tracks the right edge of the last second-line label drawn. A second line that would
    // come within kLabelGap of it is skipped, while first lines are always drawn.
    int secondLineEnd = std::numeric_limits<int>::min();
    for (const TimeTick &tick : ticks) {
        const int x = static_cast<int>(std::lround(g.layout.plotLeft() + g.columns.xOf(tick.minute)));
        const auto placed = [&](const QString &text) {
            const int w = metrics.horizontalAdvance(text);
            // Labels are kept inside the picture; one wider than the picture starts at 0.
            return std::clamp(x - w / 2, 0, std::max(size.width() - w, 0));
        };
        painter.drawLine(x, g.layout.humidityPane.bottom(), x, g.layout.humidityPane.bottom() + kLabelGap / 2);
        painter.drawText(placed(tick.label), top + metrics.ascent(), tick.label);
        if (tick.secondLine.isEmpty())
            continue;
        const int left = placed(tick.secondLine);
        if (left <= secondLineEnd + kLabelGap)
            continue;
        painter.drawText(left, top + metrics.height() + metrics.ascent(), tick.secondLine);
        secondLineEnd = left + metrics.horizontalAdvance(tick.secondLine);
    }
}

void ChartRenderer::paintTitle(QPainter &painter, const ChartGeometry &g, RangeKind kind, const ChartFrame &frame) const
{
    const QRect &row = g.layout.title(kind);
    const QFontMetrics metrics = painter.fontMetrics();
    // The baseline centres one line of text vertically in the title row.
    const int baseline = row.top() + (row.height() - metrics.height()) / 2 + metrics.ascent();
    const int middle = row.top() + row.height() / 2;
    QFont bold = m_font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(chartStyle::text);
    const QString title = chartTexts::quantityTitle(kind);
    painter.drawText(row.left(), baseline, title);
    // metrics was taken before the font switched to bold, so the title is measured again with the
    // bold font.
    int x = row.left() + painter.fontMetrics().horizontalAdvance(title) + 2 * kLegendGap;
    painter.setFont(m_font);

    const bool both = frame.sensors == SensorChoice::Both;
    const auto entry = [&](const QPen &pen, const QString &text) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(pen);
        painter.drawLine(x, middle, x + kLegendSample, middle);
        painter.setPen(chartStyle::text);
        painter.drawText(x + kLegendSample + kLegendSampleGap, baseline, text);
        // The regular-font metrics fit here, because the font was reset right after the title.
        x += kLegendSample + kLegendSampleGap + metrics.horizontalAdvance(text) + kLegendGap;
    };
    for (SensorSide side : sidesOf(frame.sensors))
        entry(QPen(chartStyle::curve(side, kind), 2), chartTexts::sensorName(side));
    for (SensorSide side : sidesOf(frame.sensors)) {
        // The internal or external suffix is added only when both sensors are shown; otherwise a
        // single limit needs no name.
        const QString name =
            QStringLiteral("норма")
            + (both ? (side == SensorSide::Internal ? QStringLiteral(" внутр.") : QStringLiteral(" внеш."))
                    : QString());
        entry(limitPen(side), name);
    }
    // The missing-reading entry appears only in the temperature title, although the strip is drawn
    // in both panes.
    if (kind == RangeKind::Temperature)
        entry(QPen(chartStyle::missing, chartStyle::kMissingStrip), QStringLiteral("нет показаний"));
}

void ChartRenderer::paintCursor(QPainter &painter, const ChartGeometry &g, const ChartFrame &frame) const
{
    const DeviceMinute minute = *frame.cursor;
    // Flooring and adding 0.5 puts the one-pixel line on a pixel centre, so it stays sharp.
    const double x = std::floor(g.xOf(minute)) + 0.5;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(chartStyle::cursor, 1));
    painter.drawLine(QPointF(x, g.layout.temperaturePane.top()), QPointF(x, g.layout.humidityPane.bottom()));
    const MinuteReadings &readings = m_series.readings();
    const std::int64_t i = readings.indexOf(minute);
    // With no reading at the cursor minute, only the line is drawn and no markers.
    if (i < 0 || i >= readings.size() || !readings.present(i))
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (RangeKind kind : kKinds) {
        for (SensorSide side : sidesOf(frame.sensors)) {
            painter.setPen(QPen(chartStyle::curve(side, kind), 1.5));
            painter.setBrush(chartStyle::background);
            // Markers are filled with the background colour so they look hollow over the curve.
            painter.drawEllipse(QPointF(x, g.yOf(kind, readings.value(side, kind, i) / kTenths)),
                                chartStyle::kCursorMarker, chartStyle::kCursorMarker);
        }
    }
    painter.setBrush(Qt::NoBrush);
}

} // namespace th
