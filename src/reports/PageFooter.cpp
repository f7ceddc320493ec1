#include "reports/PageFooter.h"

#include "reports/ReportCanvas.h"
#include "reports/ReportColors.h"

#include <QString>

namespace th {

namespace {

constexpr int kFooterY = 6700;
constexpr int kLabelX = 4250;
constexpr int kNumberX = 4500;
constexpr int kBlankNumberLength = 10;

// The first letter is the Latin capital C, as the printed form has it.
const QString kPageLabel = QStringLiteral("C\u0442\u0440. ");

} // namespace

void drawPageFooter(ReportCanvas &canvas, int pageNumber)
{
    canvas.setTextColor(reportColors::black);
    canvas.setFontSize(kBodyFontSize);
    const QString number = pageNumber == 0 ? QString(kBlankNumberLength, QLatin1Char(' '))
                                           : QString::number(pageNumber);
    canvas.setFontStyle(FontStyle::Bold);
    canvas.textOut(kLabelX, kFooterY, kPageLabel);
    canvas.setFontStyle(FontStyle::Underline);
    canvas.textOut(kNumberX, kFooterY, number);
}

} // namespace th
