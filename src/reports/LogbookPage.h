#pragma once

#include "card/RangeMask.h"
#include "reports/HalfDayMeans.h"

#include <QColor>
#include <QList>
#include <QString>

namespace th {

class ReportCanvas;
struct TReportHeader;

// One cell text of a logbook table column and its colour.
struct TableItem
{
    QString text;
    QColor color = Qt::black;
};

// "lower-upper" of a range mask; empty for mask 0.
QString rangeText(RangeKind kind, int mask);

// Draws one column of the table (its texts only when drawTexts), then its right
// border, and moves x to that border.
void drawTableColumn(ReportCanvas &canvas, int &x, int top, const QList<TableItem> &items, bool drawTexts);

// The instrument block, the title and the period line of a logbook page.
void drawLogbookHeader(ReportCanvas &canvas, const TReportHeader &header);

// The table of a logbook page: two rows a day from the half-day means table.
void drawLogbookTable(ReportCanvas &canvas, const TReportHeader &header, const HalfDayTable &table);

} // namespace th
