#pragma once

#include "analysis/ChartSeries.h"
#include "reports/ChartFrame.h"
#include "reports/ChartNavigation.h"
#include "reports/ChartRenderer.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace th {

// The chart itself: paints the visible span through the chart renderer and
// moves it as people expect. The wheel zooms around the pointer, a drag with
// the left button pans, a rectangle drawn with the right button (or with
// Shift and the left one) zooms to it, a double click shows the whole period;
// Left and Right pan, + and - zoom, Esc drops a rectangle being drawn. A
// vertical line follows the pointer over the readings.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);
    ~ChartView() override;

    // Shows a series over its whole period; the series must outlive the view
    // or the next call.
    void setSeries(const ChartSeries *series);
    const ChartRenderer *renderer() const { return m_renderer.get(); }

    void setSensors(SensorChoice sensors);
    SensorChoice sensors() const { return m_frame.sensors; }

    MinuteSpan visibleSpan() const { return m_navigation.visible(); }
    // What a saved picture shows: the visible chart without the cursor.
    ChartFrame pictureFrame() const;
    // The minute under the pointer.
    std::optional<DeviceMinute> cursorMinute() const { return m_frame.cursor; }

    void showWholePeriod();
    void showSpan(MinuteSpan span);

    static constexpr double kWheelZoom = 0.8;
    static constexpr double kKeyZoom = 0.5;
    static constexpr int kKeyPanShare = 10;
    static constexpr int kMinimumRectangle = 4;

signals:
    void visibleSpanChanged();
    void cursorChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class Drag { None, Pan, Rectangle };

    ChartGeometry geometry() const;
    void spanMoved();
    void setCursorAt(std::optional<QPointF> position);
    void zoomToRectangle();

    const ChartSeries *m_series = nullptr;
    std::unique_ptr<ChartRenderer> m_renderer;
    ChartNavigation m_navigation;
    ChartFrame m_frame;

    Drag m_drag = Drag::None;
    QPoint m_pressPoint;
    MinuteSpan m_pressSpan;
    std::optional<RangeKind> m_rectanglePane;
    QRect m_rectangle;
};

} // namespace th
