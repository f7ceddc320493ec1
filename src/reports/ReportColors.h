#pragma once

#include <QColor>

// The colours of report pages.
namespace th::reportColors {

inline const QColor black(0, 0, 0);
inline const QColor red(255, 0, 0);
inline const QColor blue(0, 0, 255);
inline const QColor green(0, 128, 0);
inline const QColor silver(192, 192, 192);

} // namespace th::reportColors
