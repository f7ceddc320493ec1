/*
 * Wraps a QPainter with the drawing state of a report page. Setters only record font, colour and
 * pen values; textOut applies the font and text colour, and lineTo and rectangle rebuild the pen
 * through applyLinePen, so each setting takes effect at the next drawing call. Font metrics are
 * taken against the painter's device, so widths, heights and ascents come out in page units.
 */
#include "reports/ReportCanvas.h"

#include "reports/ReportColors.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace th {

namespace {

const QString kFontFamily = QStringLiteral("Arial");
constexpr double kFontResolution = 96.0;
constexpr double kPointsPerInch = 72.0;

} // namespace

ReportCanvas::ReportCanvas(QPainter &painter)
    : m_painter(painter)
    , m_font(kFontFamily)
    , m_textColor(reportColors::black)
    , m_penColor(reportColors::black)
{
    setFontSize(kBodyFontSize);
}

int ReportCanvas::emHeight(int pointSize)
{
    // Point size times 96/72: the body size 57 gives 76 page units, and the title size 77 gives
    // 103 after rounding.
    return qRound(pointSize * kFontResolution / kPointsPerInch);
}

void ReportCanvas::setFontSize(int pointSize)
{
    // A pixel size is in device units, so the em height is set directly in page units.
    m_font.setPixelSize(emHeight(pointSize));
}

void ReportCanvas::setFontStyle(FontStyle style)
{
    // Normal clears both flags; one style replaces the other rather than adding to it.
    m_font.setBold(style == FontStyle::Bold);
    m_font.setUnderline(style == FontStyle::Underline);
}

void ReportCanvas::setTextColor(const QColor &color)
{
    m_textColor = color;
}

void ReportCanvas::textOut(int x, int y, const QString &text)
{
    // Qt draws from the baseline; the cell's top lies one ascent above it.
    const QFontMetricsF metrics(m_font, m_painter.device());
    m_painter.setFont(m_font);
    m_painter.setPen(QPen(m_textColor));
    m_painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

int ReportCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(m_font, m_painter.device()).horizontalAdvance(text);
}

int ReportCanvas::textHeight() const
{
    return QFontMetrics(m_font, m_painter.device()).height();
}

void ReportCanvas::setPenColor(const QColor &color)
{
    m_penColor = color;
}

void ReportCanvas::setPenWidth(int width)
{
    m_penWidth = width;
}

void ReportCanvas::setPenStyle(PenStyle style)
{
    m_penStyle = style;
}

void ReportCanvas::applyLinePen()
{
    QPen pen(m_penColor, m_penWidth);
    if (m_penStyle == PenStyle::Dotted) {
        // Square caps would stretch each dot into a dash.
        pen.setStyle(Qt::DotLine);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        // Round ends and joins keep a thick curve smooth where its segments meet.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    m_painter.setPen(pen);
    // With no brush, rectangle draws only an outline.
    m_painter.setBrush(Qt::NoBrush);
}

void ReportCanvas::moveTo(int x, int y)
{
    m_position = QPoint(x, y);
}

void ReportCanvas::lineTo(int x, int y)
{
    applyLinePen();
    const QPoint target(x, y);
    // The current position moves to the end point, so successive lineTo calls draw one connected
    // polyline.
    m_painter.drawLine(QLineF(m_position, target));
    m_position = target;
}

void ReportCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    applyLinePen();
    m_painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

int ReportCanvas::pageWidth() const
{
    // The device's size in its own units, which on a ReportDocument page are 1/600 inch.
    return m_painter.device()->width();
}

int ReportCanvas::pageHeight() const
{
    return m_painter.device()->height();
}

} // namespace th
