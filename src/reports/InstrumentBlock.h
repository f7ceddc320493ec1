#pragma once

#include <QString>

namespace th {

class ReportCanvas;
struct TReportHeader;

enum class InstrumentBlockLayout { Logbook, Graph };

// Bold label at (x, y) and the underlined value under it; leaves the style underlined.
void drawLabelOverValue(ReportCanvas &canvas, const QString &label, const QString &value, int x, int y);

// Bold label at (x, y) and the plain value right after it; moves y to the next line.
void drawLabelValueLine(ReportCanvas &canvas, int x, int &y, const QString &label, const QString &value);

// The instrument's details at the top of a report page.
void drawInstrumentBlock(ReportCanvas &canvas, const TReportHeader &header, InstrumentBlockLayout layout);

} // namespace th
