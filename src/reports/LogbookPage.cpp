/*
 * Draws a logbook page: the instrument block, a centred title and period, and a table with a date
 * column and two rows per day, one row for each half-day entry. tableColumns turns the half-day
 * table into columns of text. drawTableColumn draws each column at the running x, sizes it to its
 * widest text and moves x past its right border, so the columns lay out left to right. Once the
 * right edge is known, the caption is centred over the value columns and the horizontal rules are
 * drawn.
 */
#include "reports/LogbookPage.h"

#include "common/TimeBase.h"
#include "reports/InstrumentBlock.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportColors.h"
#include "reports/ReportHeader.h"

#include <QLocale>

#include <algorithm>

namespace th {

namespace {

constexpr int kTitleCentreX = 2479;
constexpr int kTitleY = 1400;
constexpr int kPeriodY = 1560;

// Table geometry.
constexpr int kCaptionTop = 1800;
constexpr int kHeadingTop = 1950;
constexpr int kRowsTop = 2100;
constexpr int kRowHeight = 150;
constexpr int kDayHeight = 2 * kRowHeight;
constexpr int kLeftBorder = 600;
constexpr int kDateX = 620;
constexpr int kCellPadding = 20;
constexpr int kCaptionTextY = 1820;

const QString kBlank = QStringLiteral(" ");
// Sixteen blanks push "Да" under the middle of the wide heading.
const QString kRangesChangedMark = QString(16, QLatin1Char(' ')) + QStringLiteral("Да");

// A mean of exactly 0 is also shown blank. Digits follow the default locale, so 21.5 may print as
// 21,5.
QString meanText(bool hasData, double mean)
{
    if (!hasData || mean == 0)
        return kBlank;
    return QLocale().toString(mean, 'f', 1);
}

TableItem resultItem(const THalfDayEntry &e, std::uint8_t result)
{
    // A half-day whose range changed shows no result; the last column marks it instead.
    if (!e.hasData || e.tRangeChanged || e.rhRangeChanged || result == kResultNone)
        return {kBlank};
    if (result == kResultNormal)
        return {QStringLiteral("Норма")};
    return {QStringLiteral("Тревога"), reportColors::red};
}

TableItem rangeItem(const THalfDayEntry &e, RangeKind kind, int mask)
{
    return {e.hasData ? rangeText(kind, mask) : kBlank};
}

// The value columns of the table, each as its heading and one item per entry.
struct Column
{
    int top;
    QList<TableItem> items;
    bool drawTexts;
};

QList<Column> tableColumns(const HalfDayTable &table, int entryCount, bool humidityShown)
{
    Column time{kHeadingTop, {{QStringLiteral("Время")}}, true};
    Column t{kHeadingTop, {{QStringLiteral("T,C")}}, true};
    Column tRange{kHeadingTop, {{QStringLiteral("T норма")}}, true};
    Column tResult{kHeadingTop, {{QStringLiteral("результат")}}, true};
    Column rh{kHeadingTop, {{QStringLiteral("Rh,%")}}, humidityShown};
    Column rhRange{kHeadingTop, {{QStringLiteral("Rh норма")}}, humidityShown};
    Column rhResult{kHeadingTop, {{QStringLiteral("результат")}}, humidityShown};
    // This column starts one row higher with a blank item, so its heading text falls in the
    // heading row: 1800 + 150 = 1950.
    Column changed{kCaptionTop, {{kBlank}, {QStringLiteral("Диапазоны изменялись")}}, true};
    for (int i = 0; i < entryCount; ++i) {
        const THalfDayEntry &e = table.at(static_cast<std::size_t>(i));
        // Even entries are a day's first half-day and are labelled 8:00; odd entries are labelled
        // 20:00.
        time.items.append({i % 2 == 0 ? QStringLiteral("8:00") : QStringLiteral("20:00")});
        t.items.append({meanText(e.hasData, e.tMean)});
        tRange.items.append(rangeItem(e, RangeKind::Temperature, e.tRange));
        tResult.items.append(resultItem(e, e.tResult));
        rh.items.append({meanText(e.hasData, e.rhMean)});
        rhRange.items.append(rangeItem(e, RangeKind::Humidity, e.rhRange));
        rhResult.items.append(resultItem(e, e.rhResult));
        const bool rangesChanged = e.hasData && (e.tRangeChanged || e.rhRangeChanged);
        changed.items.append({rangesChanged ? kRangesChangedMark : kBlank});
    }
    return {time, t, tRange, tResult, rh, rhRange, rhResult, changed};
}

void horizontalLine(ReportCanvas &canvas, int x1, int x2, int y)
{
    canvas.moveTo(x1, y);
    canvas.lineTo(x2, y);
}

void verticalLine(ReportCanvas &canvas, int x, int y1, int y2)
{
    canvas.moveTo(x, y1);
    canvas.lineTo(x, y2);
}

} // namespace

QString rangeText(RangeKind kind, int mask)
{
    // A zero mask gives no text; any other mask gives its bounds as lower-upper.
    if (mask == 0)
        return {};
    const RangeBounds bounds = mask2bounds(kind, mask);
    return QStringLiteral("%1-%2").arg(bounds.lower).arg(bounds.upper);
}

void drawTableColumn(ReportCanvas &canvas, int &x, int top, const QList<TableItem> &items, bool drawTexts)
{
    int widest = 0;
    for (qsizetype n = 0; n < items.size(); ++n) {
        const TableItem &item = items.at(n);
        // Widths are measured even when texts are hidden, so without humidity the humidity columns
        // keep their size and border.
        if (drawTexts) {
            // Each item sets its own colour, and that colour stays set after the column is drawn.
            canvas.setTextColor(item.color);
            // Item n sits n rows below top: headings at 1970 and entry 0 at 2120.
            canvas.textOut(x + kCellPadding, top + kCellPadding + kRowHeight * static_cast<int>(n), item.text);
        }
        widest = std::max(widest, canvas.textWidth(item.text));
    }
    const int right = x + 2 * kCellPadding + widest;
    verticalLine(canvas, right, top, top + kRowHeight * static_cast<int>(items.size()));
    x = right;
}

void drawLogbookHeader(ReportCanvas &canvas, const TReportHeader &header)
{
    drawInstrumentBlock(canvas, header, InstrumentBlockLayout::Logbook);

    canvas.setFontSize(kTitleFontSize);
    canvas.setFontStyle(FontStyle::Bold);
    const QString title = QStringLiteral("Журнал регистрации");
    // Centred on x 2479 by its width measured at title size.
    canvas.textOut(kTitleCentreX - canvas.textWidth(title) / 2, kTitleY, title);

    canvas.setFontSize(kBodyFontSize);
    canvas.setFontStyle(FontStyle::Normal);
    // The "c" is the Latin letter, as on the printed form.
    const QString period =
        QStringLiteral("c ") + shortDateText(header.firstDay) + QStringLiteral(" по ") + shortDateText(header.lastDay);
    canvas.textOut(kTitleCentreX - canvas.textWidth(period) / 2, kPeriodY, period);
}

void drawLogbookTable(ReportCanvas &canvas, const TReportHeader &header, const HalfDayTable &table)
{
    canvas.setTextColor(reportColors::black);
    canvas.setFontSize(kBodyFontSize);
    canvas.setFontStyle(FontStyle::Normal);

    // Both ends are included: 1 to 15 March gives 15 days and a table bottom of 2100 + 300 · 15 =
    // 6600.
    const int days = static_cast<int>(header.firstDay.daysTo(header.lastDay)) + 1;
    const int tableBottom = kRowsTop + kDayHeight * days;
    int dateWidth = 0;
    for (int i = 0; i < days; ++i) {
        const QString date = shortDateText(header.firstDay.addDays(i));
        // Each date goes at the top of its day's second row, so day 0 is at 2250.
        canvas.textOut(kDateX, kRowsTop + kRowHeight + kDayHeight * i, date);
        dateWidth = std::max(dateWidth, canvas.textWidth(date));
    }
    const int left = kLeftBorder + 2 * kCellPadding + dateWidth;
    verticalLine(canvas, kLeftBorder, kCaptionTop, tableBottom);
    verticalLine(canvas, left, kCaptionTop, tableBottom);

    const QString dateHeading = QStringLiteral("Дата");
    canvas.textOut(kLeftBorder + (dateWidth + 2 * kCellPadding) / 2 - canvas.textWidth(dateHeading) / 2, kHeadingTop,
                   dateHeading);

    // Two entries per day, capped at the table's 65.
    const int entryCount = std::min(2 * days, kHalfDayEntryCount);
    int x = left;
    for (const Column &column : tableColumns(table, entryCount, header.humidityShown))
        drawTableColumn(canvas, x, column.top, column.items, column.drawTexts);
    const int right = x;

    // The colour goes back to black because the last column leaves its last item's colour set.
    canvas.setTextColor(reportColors::black);
    const QString caption = QStringLiteral("Показания");
    canvas.textOut(left + (right - left) / 2 - canvas.textWidth(caption) / 2, kCaptionTextY, caption);

    // These lines run across the value columns only: the top of the heading row, then the middle
    // of every day. They split each day's two rows while leaving the date cell whole.
    for (int j = 0; j <= days; ++j)
        horizontalLine(canvas, left, right, kHeadingTop + kDayHeight * j);
    // Day boundaries across the full width, from 1800 down to the table bottom at 2100 + 300 ·
    // days.
    for (int j = 0; j <= days + 1; ++j)
        horizontalLine(canvas, kLeftBorder, right, kCaptionTop + kDayHeight * j);
}

} // namespace th
