/*
 * Turns mouse, wheel and key input into changes of a ChartNavigation and a ChartFrame, and paints
 * through a ChartRenderer built from the series. Each change of the visible span goes through
 * spanMoved, which copies it into the frame, repaints and emits visibleSpanChanged; cursor moves
 * emit cursorChanged only when the minute changes. Drags form a small state machine: press records
 * the point, the span and, for a rectangle, its pane; move pans from the saved span or clips the
 * rectangle to the pane; release zooms to it. Without a series only the background is painted.
 */
#include "reports/ui/ChartView.h"

#include "analysis/CursorHit.h"
#include "reports/ChartStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr int kWheelNotch = 120;
constexpr int kRectangleAlpha = 40;

} // namespace

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 240);
}

ChartView::~ChartView() = default;

void ChartView::setSeries(const ChartSeries *series)
{
    m_series = series;
    m_renderer = series ? std::make_unique<ChartRenderer>(*series) : nullptr;
    // Navigation restarts on the new period, an empty span when series is null, and fixed value
    // ranges, cursor and drag left from the old series are dropped.
    m_navigation = ChartNavigation(series ? series->period() : MinuteSpan{});
    m_frame.temperatureRange.reset();
    m_frame.humidityRange.reset();
    m_frame.cursor.reset();
    m_drag = Drag::None;
    spanMoved();
}

void ChartView::setSensors(SensorChoice sensors)
{
    m_frame.sensors = sensors;
    update();
}

ChartFrame ChartView::pictureFrame() const
{
    ChartFrame frame = m_frame;
    frame.span = m_navigation.visible();
    frame.cursor.reset();
    return frame;
}

void ChartView::showWholePeriod()
{
    m_navigation.showWholePeriod();
    // Value ranges fixed by a rectangle zoom are dropped, so the axes no longer hold the zoomed
    // ranges.
    m_frame.temperatureRange.reset();
    m_frame.humidityRange.reset();
    spanMoved();
}

void ChartView::showSpan(MinuteSpan span)
{
    m_navigation.show(span);
    m_frame.temperatureRange.reset();
    m_frame.humidityRange.reset();
    spanMoved();
}

void ChartView::spanMoved()
{
    m_frame.span = m_navigation.visible();
    update();
    emit visibleSpanChanged();
}

ChartGeometry ChartView::geometry() const
{
    return m_renderer->geometry(size(), pictureFrame());
}

void ChartView::setCursorAt(std::optional<QPointF> position)
{
    std::optional<DeviceMinute> minute;
    if (position && m_renderer) {
        const ChartGeometry g = geometry();
        // x is taken relative to the plot's left edge, the origin the column map counts from.
        minute = th::cursorMinute(g.columns, m_series->readings(), position->x() - g.layout.plotLeft());
    }
    // Comparing first keeps cursorChanged from firing on each pixel that stays within the same
    // minute.
    if (minute == m_frame.cursor)
        return;
    m_frame.cursor = minute;
    update();
    emit cursorChanged();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_renderer) {
        painter.fillRect(rect(), chartStyle::background);
        return;
    }
    m_renderer->paint(painter, size(), m_frame);
    if (m_drag == Drag::Rectangle && !m_rectangle.isEmpty()) {
        QColor fill = chartStyle::selection;
        fill.setAlpha(kRectangleAlpha);
        painter.setPen(QPen(chartStyle::selection, 1, Qt::DashLine));
        painter.setBrush(fill);
        painter.drawRect(m_rectangle);
    }
}

void ChartView::mousePressEvent(QMouseEvent *event)
{
    if (!m_renderer)
        return;
    // Right button, or Shift with left, starts a rectangle; the left button alone pans; any other
    // button only records the press.
    const bool rectangle = event->button() == Qt::RightButton
                           || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    m_pressPoint = event->position().toPoint();
    m_pressSpan = m_navigation.visible();
    m_rectangle = QRect();
    if (rectangle) {
        m_rectanglePane = geometry().layout.paneAt(m_pressPoint);
        // A press outside every pane starts no drag.
        m_drag = m_rectanglePane ? Drag::Rectangle : Drag::None;
    } else if (event->button() == Qt::LeftButton) {
        m_drag = Drag::Pan;
        setCursor(Qt::ClosedHandCursor);
    }
}

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_renderer)
        return;
    const QPoint point = event->position().toPoint();
    switch (m_drag) {
    case Drag::Pan: {
        const ChartGeometry g = geometry();
        // Example: 1440 visible minutes over a 720-pixel plot give 2 minutes per pixel, so
        // dragging 30 pixels right pans by -60 minutes.
        const double minutesPerPixel = static_cast<double>(m_pressSpan.minutes()) / g.layout.plotWidth();
        // Panning from the span saved at the press, rather than from the current one, keeps
        // rounding from piling up over many moves.
        m_navigation.show(m_pressSpan);
        m_navigation.pan(std::llround(-(point.x() - m_pressPoint.x()) * minutesPerPixel));
        spanMoved();
        break;
    }
    case Drag::Rectangle: {
        const QRect pane = geometry().layout.pane(*m_rectanglePane);
        // normalized() lets the drag go in any direction, and intersected keeps it inside the pane
        // it began in.
        m_rectangle = QRect(m_pressPoint, point).normalized().intersected(pane);
        update();
        break;
    }
    case Drag::None:
        break;
    }
    setCursorAt(event->position());
}

void ChartView::mouseReleaseEvent(QMouseEvent *)
{
    if (m_drag == Drag::Rectangle)
        zoomToRectangle();
    m_drag = Drag::None;
    m_rectangle = QRect();
    unsetCursor();
    update();
}

void ChartView::zoomToRectangle()
{
    // A rectangle narrower than kMinimumRectangle pixels is ignored.
    if (m_rectangle.width() < kMinimumRectangle)
        return;
    const ChartGeometry g = geometry();
    const int left = g.layout.plotLeft();
    const std::optional<DeviceMinute> first = g.columns.minuteAt(m_rectangle.left() - left);
    const std::optional<DeviceMinute> last = g.columns.minuteAt(m_rectangle.right() - left);
    if (!first || !last)
        return;
    // When the map is dense the span ends where the rightmost column's minutes end; otherwise it
    // ends at the minute after the last one.
    const DeviceMinute end = g.columns.isDense() ? g.columns.minutesOf(m_rectangle.right() - left).end : *last + 1;
    std::optional<ValueRange> values;
    // The value range is fixed only when the rectangle is also tall enough; bottom gives the
    // minimum and top the maximum, since screen y grows downward.
    if (m_rectangle.height() >= kMinimumRectangle) {
        const RangeKind kind = *m_rectanglePane;
        values = ValueRange{g.valueAt(kind, m_rectangle.bottom()), g.valueAt(kind, m_rectangle.top())};
    }
    m_navigation.show({*first, end});
    if (values)
        m_frame.fixedRange(*m_rectanglePane) = values;
    spanMoved();
}

void ChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_renderer)
        showWholePeriod();
}

void ChartView::wheelEvent(QWheelEvent *event)
{
    if (!m_renderer || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    const ChartLayout layout = geometry().layout;
    // anchor is the pointer's share of the plot width, 0 at its left edge and 1 at its right,
    // which zoom takes as the point to zoom around.
    const double anchor = (event->position().x() - layout.plotLeft()) / layout.plotWidth();
    // One notch of 120 gives a factor of 0.8 and two give 0.64; turning the wheel back gives 1 /
    // 0.8 = 1.25.
    const double notches = static_cast<double>(event->angleDelta().y()) / kWheelNotch;
    m_navigation.zoom(std::pow(kWheelZoom, notches), anchor);
    spanMoved();
    setCursorAt(event->position());
    event->accept();
}

void ChartView::keyPressEvent(QKeyEvent *event)
{
    if (!m_renderer) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrows move a tenth of the visible span, at least one minute: 1440 visible minutes pan
    // by 144.
    const std::int64_t step = std::max<std::int64_t>(m_navigation.visible().minutes() / kKeyPanShare, 1);
    switch (event->key()) {
    case Qt::Key_Left:
        m_navigation.pan(-step);
        break;
    case Qt::Key_Right:
        m_navigation.pan(step);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_navigation.zoom(kKeyZoom, 0.5);
        break;
    case Qt::Key_Minus:
        m_navigation.zoom(1 / kKeyZoom, 0.5);
        break;
    case Qt::Key_Escape:
        // Esc outside a rectangle drag, like any key not handled here, is passed on to QWidget,
        // which leaves it to the parent.
        if (m_drag != Drag::Rectangle) {
            QWidget::keyPressEvent(event);
            return;
        }
        m_drag = Drag::None;
        m_rectangle = QRect();
        update();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    spanMoved();
}

void ChartView::leaveEvent(QEvent *)
{
    // Leaving the widget clears the cursor line and emits cursorChanged if one was shown.
    setCursorAt(std::nullopt);
}

} // namespace th
