#pragma once

#include "card/RangeMask.h"
#include "reports/ReportColors.h"

#include <QColor>

// Colours and sizes of the on-screen chart. The internal sensor's curves and
// the range limits take the colours of the PDF graphs; the external sensor's
// curves get darker shades of the same hues.
namespace th::chartStyle {

inline const QColor background(255, 255, 255);
inline const QColor text = reportColors::black;
inline const QColor grid(225, 225, 225);
inline const QColor dayLine = reportColors::silver;
inline const QColor frame = reportColors::silver;
inline const QColor limit = reportColors::green;
inline const QColor missing(235, 170, 60);
inline const QColor cursor(90, 90, 90);
inline const QColor selection(0, 120, 215);

inline QColor curve(SensorSide side, RangeKind kind)
{
    if (kind == RangeKind::Temperature)
        return side == SensorSide::Internal ? reportColors::red : QColor(160, 40, 0);
    return side == SensorSide::Internal ? reportColors::blue : QColor(0, 130, 150);
}

// Text in pixels of the device the chart is drawn on.
constexpr int kFontPixels = 12;
constexpr int kLimitWidth = 2;
// Height of the strip that marks columns where minutes have no reading.
constexpr int kMissingStrip = 3;
// Radius of the dot that shows a reading with no neighbour to join.
constexpr double kDotRadius = 1.5;
constexpr int kCursorMarker = 3;

} // namespace th::chartStyle
