#pragma once

#include "reports/GraphScale.h"
#include "reports/MinuteSeries.h"

#include <QColor>
#include <QDate>

namespace th {

class ReportCanvas;
struct TReportHeader;

// Left edge and heights of the graphs on a landscape page.
constexpr int kGraphLeft = 800;
constexpr int kTemperatureTop = 1500;
constexpr int kHumidityTop = 3100;
constexpr int kTemperatureHeightWithHumidity = 1420;
constexpr int kTemperatureHeightAlone = 2920;
// The humidity graph's axes and curve share this height, so the curve meets its labels.
constexpr int kHumidityHeight = 1500;

// Frame, axes, ticks, hour and date labels, value labels and grid of one graph
// spanning n minutes from firstDate; lines in the canvas's current pen.
void drawAxes(ReportCanvas &canvas, const ValueRange &range, int x0, int y0, int height, int n, const QDate &firstDate);

// The green range limit lines and the reading curve of one graph.
void drawCurves(ReportCanvas &canvas, const ValueRange &range, int x0, int y0, const QColor &color, int n,
                const std::vector<double> &upper, const std::vector<double> &lower, const std::vector<double> &values,
                const std::vector<bool> &present, int height);

// The temperature graph and, when humidity is shown, the humidity graph under it.
void drawGraphs(ReportCanvas &canvas, const MinuteSeries &series, int n, const QDate &firstDate, bool humidityShown);

// The instrument block and the title; a null second date makes the title name one day.
void drawGraphHeader(ReportCanvas &canvas, const TReportHeader &header, const QDate &first, const QDate &second);

} // namespace th
