/*
 * Draws the PDF graph pages on a ReportCanvas in its fixed units. drawGraphs fits a value range to
 * the readings and their limits, then calls drawAxes for the frame, time ticks, hour labels and
 * value grid, and drawCurves for the dotted limit lines and the curve. Temperature always gets a
 * pane; humidity gets one only when asked, which also shortens the temperature pane. The minute
 * count n sets the horizontal scale across kGraphWidth columns, and drawGraphHeader prints the
 * instrument block and the period title.
 */
#include "reports/GraphPage.h"

#include "common/TimeBase.h"
#include "reports/InstrumentBlock.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportColors.h"
#include "reports/ReportHeader.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr int kFrameLeftMargin = 250;
constexpr int kFrameRightMargin = 10;
constexpr int kFrameBottomMargin = 50;
constexpr int kVerticalAxisGap = 60;
constexpr int kHalfHourTick = 20;
constexpr int kHourTick = 55;
constexpr int kHourLabelOffset = 40;
constexpr int kDateLabelOffset = 60;
constexpr int kValueTick = 20;
constexpr int kLowestTickGap = 160;
constexpr int kLabelGap = 20;
constexpr int kCurveWidth = 10;
constexpr int kDayHours = 24;
constexpr int kLongPeriodLabelHours = 12;
constexpr int kDateLabelLength = 5;
constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerHalfHour = 30;
constexpr int kTitleCentreX = 3100;
constexpr int kTitleY = 1300;
constexpr int kQuantityLabelX = 200;

void line(ReportCanvas &canvas, int x1, int y1, int x2, int y2)
{
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

// m counts hours from the start and wraps at 24, and single-digit hours get a leading zero, so 7
// gives "07:00" and 37 gives "13:00".
QString hourLabel(int m)
{
    QString text = QString::number(m % kDayHours) + QStringLiteral(":00");
    if (text.size() == 4)
        text.prepend(QLatin1Char('0'));
    return text;
}

QString valueLabel(double v)
{
    // A value that rounds to zero must not read "-0,0".
    if (std::abs(v) < 0.05)
        v = 0;
    return QLocale().toString(v, 'f', 1);
}

// Value labels are spaced so that about five fit; small spans get tenths.
struct ValueSteps
{
    double step;
    double top;
};

// A fifth of the span picks the step: below 1 it is 0.1 up to a fifth of 0.3 and 0.3 above that,
// with the top rounded to tenths; otherwise step and top are whole units. For 20..22 the fifth is
// 0.4, so labels fall from 22,0 by 0.3; for 10..40 the step is 6 from 40.
ValueSteps valueSteps(const ValueRange &range)
{
    const double s0 = (range.max - range.min) / 5;
    if (s0 < 1)
        return {s0 <= 0.3 ? 0.1 : 0.3, roundEven(range.max * 10) / 10.0};
    return {static_cast<double>(roundEven(s0)), static_cast<double>(roundEven(range.max))};
}

// Draws the columns of one limit series as runs of equal height, so a dotted
// pen keeps its dots along each run.
void drawLimitLines(ReportCanvas &canvas, const ValueRange &range, int x0, int y0, int height,
                    const std::vector<double> &limits, const std::vector<bool> &present, bool lower)
{
    const int axis = y0 + height - kTimeAxisOffset;
    int runStart = -1;
    int runY = 0;
    // Draws the pending run from its first column to the column where it ended, so neighbouring
    // runs meet, clipped at the graph's right edge.
    const auto flush = [&](int end) {
        if (runStart >= 0)
            line(canvas, x0 + runStart, runY, std::min(x0 + end, x0 + kGraphWidth), runY);
        runStart = -1;
    };
    for (int i = 0; i < kGraphWidth; ++i) {
        const double v = limits[static_cast<std::size_t>(i)];
        // A zero or non-limit value, or a column without a reading, ends the run and draws nothing
        // there.
        if (v == 0 || !isRangeLimit(v) || !present[static_cast<std::size_t>(i)]) {
            flush(i);
            continue;
        }
        int y = valueY(range, v, y0, height);
        // A lower limit that would land below the time axis is pinned to the pane's bottom edge.
        if (lower && y > axis)
            y = y0 + height;
        // A change of height ends the run: columns 0–9 at one y and 10–19 at another give two
        // lines, 0 to 10 and 10 to 20.
        if (runStart >= 0 && y != runY)
            flush(i);
        if (runStart < 0) {
            runStart = i;
            runY = y;
        }
    }
    flush(kGraphWidth);
}

} // namespace

void drawAxes(ReportCanvas &canvas, const ValueRange &range, int x0, int y0, int height, int n, const QDate &firstDate)
{
    // At least one minute, so the pixels-per-minute p below never divides by zero.
    n = std::max(n, 1);
    canvas.setTextColor(reportColors::black);
    canvas.setFontSize(kBodyFontSize);
    canvas.setFontStyle(FontStyle::Normal);
    const int axis = y0 + height - kTimeAxisOffset;

    canvas.rectangle(x0 - kFrameLeftMargin, y0, x0 + kGraphWidth + kFrameRightMargin, y0 + height + kFrameBottomMargin);
    const double p = static_cast<double>(kGraphWidth) / n;
    line(canvas, x0, y0, x0, y0 + height - kVerticalAxisGap);
    line(canvas, x0, axis, x0 + kGraphWidth, axis);

    for (int k = 1; k <= n / kMinutesPerHalfHour; ++k) {
        const int x = x0 + roundEven(kMinutesPerHalfHour * p * k);
        line(canvas, x, axis, x, axis + kHalfHourTick);
    }

    const int h = canvas.textWidth(QStringLiteral("22:00")) / 2;
    const int hours = n / kMinutesPerHour;
    const bool longPeriod = n > kMinutesPerDay;
    for (int m = 0; m < hours; ++m) {
        const int xm = x0 + roundEven(kMinutesPerHour * p * m);
        // Every day boundary after the start gets a full-height line, labelled hour or not.
        if (m > 0 && m % kDayHours == 0)
            line(canvas, xm, axis, xm, y0);
        // Periods longer than a day are labelled every 12 hours with a date at each day start;
        // shorter ones every 2 hours, where each labelled hour also gets a full-height grid line.
        const bool labelled = longPeriod ? m % kLongPeriodLabelHours == 0 : m % 2 == 0;
        if (!labelled)
            continue;
        canvas.textOut(xm - h, y0 + height - kHourLabelOffset, hourLabel(m));
        if (longPeriod && m % kDayHours == 0) {
            const QString date = shortDateText(firstDate.addDays(m / kDayHours)).left(kDateLabelLength);
            canvas.textOut(xm - h + hours / 2, y0 + height + kDateLabelOffset, date);
        }
        line(canvas, xm, axis, xm, axis + kHourTick);
        if (!longPeriod)
            line(canvas, xm, axis, xm, y0);
    }

    const ValueSteps steps = valueSteps(range);
    // Minor ticks at each whole unit down from the top label value, drawn only below the top edge,
    // until they come within kLowestTickGap of the bottom.
    for (int j = 0;; ++j) {
        const int y = valueY(range, steps.top - j, y0, height);
        if (y > y0)
            line(canvas, x0 - kValueTick, y, x0, y);
        if (y >= y0 + height - kLowestTickGap)
            break;
    }
    // Grid lines with right-aligned labels every step down from the top; the loop stops once the
    // next value would fall under range.min.
    for (int j = 0;; ++j) {
        const double v = steps.top - j * steps.step;
        const int y = valueY(range, v, y0, height);
        if (y > y0) {
            line(canvas, x0 - kValueTick, y, x0 + kGraphWidth, y);
            const QString label = valueLabel(v);
            canvas.textOut(x0 - kLabelGap - canvas.textWidth(label), y - canvas.textHeight() / 2, label);
        }
        if (v - steps.step < range.min)
            break;
    }
}

void drawCurves(ReportCanvas &canvas, const ValueRange &range, int x0, int y0, const QColor &color, int n,
                const std::vector<double> &upper, const std::vector<double> &lower, const std::vector<double> &values,
                const std::vector<bool> &present, int height)
{
    const std::vector<double> columns = resampleSeries(values, n);
    const std::vector<double> lowerColumns = resampleSeries(lower, n);
    const std::vector<double> upperColumns = resampleSeries(upper, n);
    const std::vector<bool> shown = resamplePresence(present, n);

    canvas.setPenColor(reportColors::green);
    canvas.setPenWidth(kCurveWidth);
    canvas.setPenStyle(PenStyle::Dotted);
    // Both limits use the dotted green pen, and only the lower one is pinned to the pane bottom.
    drawLimitLines(canvas, range, x0, y0, height, upperColumns, shown, false);
    drawLimitLines(canvas, range, x0, y0, height, lowerColumns, shown, true);

    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(color);
    const auto shownAt = [&](int i) { return i >= 0 && i < kGraphWidth && shown[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < kGraphWidth; ++i) {
        const int y = valueY(range, columns[static_cast<std::size_t>(i)], y0, height);
        const int x = std::min(x0 + i + 1, x0 + kGraphWidth);
        // A column is joined only when it and both neighbours have readings, and otherwise the pen
        // just moves, so strokes stop a column short of each gap and the first column always
        // begins a fresh stroke.
        if (shownAt(i - 1) && shownAt(i) && shownAt(i + 1))
            canvas.lineTo(x, y);
        else
            canvas.moveTo(x, y);
    }
    // Restores the thin pen so later drawing on the canvas does not inherit the curve width.
    canvas.setPenWidth(1);
}

void drawGraphs(ReportCanvas &canvas, const MinuteSeries &series, int n, const QDate &firstDate, bool humidityShown)
{
    canvas.setFontSize(kBodyFontSize);

    // One range covers the readings and both limit series, so the limit lines fit inside the pane,
    // and is then widened by a margin share.
    ValueRange range;
    findValueRange(range, series.t, series.present, n, true);
    findValueRange(range, series.tLower, series.present, n, false);
    findValueRange(range, series.tUpper, series.present, n, false);
    widenValueRange(range, kTemperatureMarginShare);
    const int tHeight = humidityShown ? kTemperatureHeightWithHumidity : kTemperatureHeightAlone;
    canvas.setPenColor(reportColors::silver);
    drawAxes(canvas, range, kGraphLeft, kTemperatureTop, tHeight, n, firstDate);
    drawCurves(canvas, range, kGraphLeft, kTemperatureTop, reportColors::red, n, series.tUpper, series.tLower, series.t,
               series.present, tHeight);
    canvas.setTextColor(reportColors::black);
    canvas.textOut(kQuantityLabelX, kTemperatureTop, QStringLiteral("T,C"));

    if (!humidityShown)
        return;
    findValueRange(range, series.rh, series.present, n, true);
    findValueRange(range, series.rhLower, series.present, n, false);
    findValueRange(range, series.rhUpper, series.present, n, false);
    widenValueRange(range, kHumidityMarginShare);
    canvas.setPenColor(reportColors::silver);
    drawAxes(canvas, range, kGraphLeft, kHumidityTop, kHumidityHeight, n, firstDate);
    drawCurves(canvas, range, kGraphLeft, kHumidityTop, reportColors::blue, n, series.rhUpper, series.rhLower,
               series.rh, series.present, kHumidityHeight);
    canvas.setTextColor(reportColors::black);
    canvas.textOut(kQuantityLabelX, kHumidityTop, QStringLiteral("Rh,%"));
}

void drawGraphHeader(ReportCanvas &canvas, const TReportHeader &header, const QDate &first, const QDate &second)
{
    drawInstrumentBlock(canvas, header, InstrumentBlockLayout::Graph);
    canvas.setTextColor(reportColors::black);
    canvas.setFontSize(kTitleFontSize);
    canvas.setFontStyle(FontStyle::Bold);
    QString title = QStringLiteral("Графическое представление данных за ") + shortDateText(first);
    // second is read as the day after the last one, so the title ends a day before it; an invalid
    // or earlier second leaves only the first date.
    if (second.isValid() && second >= first)
        title += QStringLiteral("..") + shortDateText(second.addDays(-1));
    canvas.textOut(kTitleCentreX - canvas.textWidth(title) / 2, kTitleY, title);
}

} // namespace th
