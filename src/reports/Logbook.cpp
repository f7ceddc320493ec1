/*
 * Builds portrait logbook PDFs. Each period of up to 15 days is computed into the member table,
 * drawn as header, table and page footer, and finished. The shared page counter then moves on.
 */
#include "reports/Logbook.h"

#include "common/UserDialogs.h"
#include "reports/FinishReport.h"
#include "reports/LogbookPage.h"
#include "reports/PageFooter.h"
#include "reports/ReportDocument.h"
#include "reports/ReportNaming.h"

namespace th {

namespace {

// Days after the first day of a document that its last day may lie.
constexpr int kDocumentSpan = 14;

} // namespace

Logbook::Logbook(const ReportRequest &request, ReportServices services, int &pageNumber)
    : m_request(request)
    , m_services(services)
    , m_pageNumber(pageNumber)
{
}

void Logbook::buildLongMeansTable(const QDate &dFrom, const QDate &dTo)
{
    // Documents cover whole days with no overlap: 1 to 31 March gives 1–15, 16–30 and 31 March.
    QDate d = dFrom;
    QDate e;
    do {
        e = d.daysTo(dTo) > kDocumentSpan ? d.addDays(kDocumentSpan) : dTo;
        buildMeansTable(d, e);
        d = e.addDays(1);
    } while (e < dTo);
}

void Logbook::buildMeansTable(QDate dFrom, const QDate &dTo)
{
    if (dFrom.daysTo(dTo) > kDocumentSpan) {
        m_services.dialogs.warning(QStringLiteral("Максимальная длина печати - 14 дней"));
        dFrom = dTo.addDays(-kDocumentSpan);
    }
    // If the file cannot be positioned, no document is made and the page number stays the same.
    if (!computeHalfDayMeans(m_request.dbFileName, dFrom, dTo, m_request.internalSensor, m_table))
        return;

    TReportHeader header = reportHeaderOf(m_request);
    header.firstDay = dFrom;
    header.lastDay = dTo;
    const QString fileName =
        uniquePdfName(reportBaseName(m_request.pdfDir, kLogbookPrefix), header.serialNumber, m_services.clock);
    auto document = newReportDocument(fileName, PageOrientation::Portrait);
    ReportCanvas &canvas = document->canvas();
    drawLogbookHeader(canvas, header);
    drawLogbookTable(canvas, header, m_table);
    drawPageFooter(canvas, m_pageNumber);
    finishReport(std::move(document), m_services.output, m_request.newWindow, m_services.dialogs);
    // A counter at 0 stays at 0, so unnumbered runs stay unnumbered.
    if (m_pageNumber != 0)
        ++m_pageNumber;
}

} // namespace th
