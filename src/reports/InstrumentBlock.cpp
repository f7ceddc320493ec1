/*
 * Draws the instrument details at the top of a report page. Four labels with their values beneath
 * (location, company, responsible person, signature) stand at fixed positions chosen by the
 * layout. Below them, three label-value lines are stacked 100 units apart. Black text at body size
 * is set once, and each helper sets its own font style and leaves it changed.
 */
#include "reports/InstrumentBlock.h"

#include "common/TimeBase.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportColors.h"
#include "reports/ReportHeader.h"

namespace th {

namespace {

constexpr int kValueGap = 10;     // between a label's cell and the value under it
constexpr int kLineAdvance = 100; // from one label-and-value line to the next

struct Position
{
    int x;
    int y;
};

// Where the entries of the block stand in one layout.
struct BlockPlacement
{
    Position location;
    Position company;
    Position responsiblePerson;
    Position signature;
    Position lines; // the first of the three label-and-value lines
};

constexpr BlockPlacement kLogbookPlacement{{600, 400}, {2600, 400}, {2600, 650}, {2600, 900}, {600, 950}};
constexpr BlockPlacement kGraphPlacement{{200, 500}, {2500, 500}, {5000, 500}, {5000, 1000}, {200, 950}};

// A blank line of underscores, drawn underlined, for the signature.
const QString kSignatureLine(36, QLatin1Char('_'));

} // namespace

void drawLabelOverValue(ReportCanvas &canvas, const QString &label, const QString &value, int x, int y)
{
    canvas.setFontStyle(FontStyle::Bold);
    canvas.textOut(x, y, label);
    // The height is measured while the font is still bold, so the gap is counted from the bold
    // label's height.
    const int labelHeight = canvas.textHeight();
    canvas.setFontStyle(FontStyle::Underline);
    canvas.textOut(x, y + labelHeight + kValueGap, value);
}

void drawLabelValueLine(ReportCanvas &canvas, int x, int &y, const QString &label, const QString &value)
{
    canvas.setFontStyle(FontStyle::Bold);
    // The width is taken in bold before the style switches, so the plain value starts exactly
    // where the bold label ends. The labels' trailing spaces provide the gap.
    const int labelWidth = canvas.textWidth(label);
    canvas.textOut(x, y, label);
    canvas.setFontStyle(FontStyle::Normal);
    canvas.textOut(x + labelWidth, y, value);
    y += kLineAdvance;
}

void drawInstrumentBlock(ReportCanvas &canvas, const TReportHeader &header, InstrumentBlockLayout layout)
{
    const BlockPlacement &at = layout == InstrumentBlockLayout::Logbook ? kLogbookPlacement : kGraphPlacement;
    canvas.setTextColor(reportColors::black);
    canvas.setFontSize(kBodyFontSize);

    drawLabelOverValue(canvas, QStringLiteral("Месторасположение Термогигрометра"), header.location, at.location.x,
                       at.location.y);
    drawLabelOverValue(canvas, QStringLiteral("Организация"), header.company, at.company.x, at.company.y);
    drawLabelOverValue(canvas, QStringLiteral("Ответственное лицо"), header.responsiblePerson, at.responsiblePerson.x,
                       at.responsiblePerson.y);
    drawLabelOverValue(canvas, QStringLiteral("Подпись"), kSignatureLine, at.signature.x, at.signature.y);

    // In both layouts the lines stand at y 950, 1050 and 1150.
    int y = at.lines.y;
    drawLabelValueLine(canvas, at.lines.x, y, QStringLiteral("Датчик "), header.sensorName);
    drawLabelValueLine(canvas, at.lines.x, y, QStringLiteral("Серийный № "), header.serialNumber);
    drawLabelValueLine(canvas, at.lines.x, y, QStringLiteral("Следущая поверка "), shortDateText(header.nextCheckDate));
}

} // namespace th
