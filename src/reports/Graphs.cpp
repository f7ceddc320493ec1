/*
 * Builds landscape graph PDFs from a database file, one document per period of up to 14 days. For
 * each document the code reads the period's minute readings and names the file uniquely from the
 * serial number and clock. It then draws the graphs and then the header onto a new document. The
 * document is passed to finishReport before the next period is read.
 */
#include "reports/Graphs.h"

#include "common/TimeBase.h"
#include "common/UserDialogs.h"
#include "reports/FinishReport.h"
#include "reports/GraphPage.h"
#include "reports/MinuteSeries.h"
#include "reports/ReportDocument.h"
#include "reports/ReportNaming.h"

namespace th {

namespace {

constexpr int kDocumentDays = 14;
// The instrument is due for its check two years (730 days) after its production day.
constexpr DeviceMinute kCheckIntervalMinutes = 730 * kMinutesPerDay;

// The time of day is dropped, so a minute maps to the day that contains it.
QDate dateOfMinute(DeviceMinute m)
{
    return fromDateTime(min2date(m)).date();
}

} // namespace

Graphs::Graphs(const ReportRequest &request, ReportServices services)
    : m_request(request)
    , m_services(services)
{
}

void Graphs::BuildGraphForLongDates(const QDate &dateFrom, const QDate &dateTo)
{
    // Each document's end is the next one's start: 1 to 31 March gives 1–15, 15–29 and 29–31
    // March. Equal dates still produce one document, because the body runs before the test.
    QDate d = dateFrom;
    QDate e;
    do {
        e = d.daysTo(dateTo) > kDocumentDays ? d.addDays(kDocumentDays) : dateTo;
        BuildGraphForDates(d, e);
        d = e;
    } while (e < dateTo);
}

void Graphs::BuildGraphForDates(QDate dateFrom, QDate dateTo)
{
    // A request longer than 14 days shows a warning and keeps the 14 days that end at dateTo.
    if (dateFrom.daysTo(dateTo) > kDocumentDays) {
        m_services.dialogs.warning(QStringLiteral("Максимальная длина печати - 14 дней"));
        dateFrom = dateTo.addDays(-kDocumentDays);
    }
    DeviceMinute a = date2min(toDateTime(dateFrom));
    DeviceMinute b = date2min(toDateTime(dateTo));
    const DeviceMinute production = readProductionMinute(m_request.dbFileName);
    // Both ends are clamped to the production minute, and the dates follow, so the axis labels and
    // the title begin at the production day. A period that lies wholly before production shrinks
    // to that single minute.
    if (a < production) {
        a = production;
        dateFrom = dateOfMinute(production);
    }
    if (b < production) {
        b = production;
        dateTo = dateOfMinute(production);
    }
    const GraphReadings readings = readPeriodReadings(m_request.dbFileName, a, b, m_request.internalSensor);

    const TReportHeader header = reportHeaderOf(m_request);
    const QString fileName =
        uniquePdfName(reportBaseName(m_request.pdfDir, kGraphPrefix), header.serialNumber, m_services.clock);
    auto document = newReportDocument(fileName, PageOrientation::Landscape);
    // The graph spans as many minutes as there are readings, starting at dateFrom.
    drawGraphs(document->canvas(), readings.series, readings.series.size(), dateFrom, header.humidityShown);
    drawGraphHeader(document->canvas(), header, dateFrom, dateTo);
    finishReport(std::move(document), m_services.output, m_request.newWindow, m_services.dialogs);
}

void Graphs::BuildGraphForDate(const QDate &graphDate)
{
    const DeviceMinute a = date2min(toDateTime(graphDate));
    const GraphReadings readings = readDayReadings(m_request.dbFileName, a, m_request.internalSensor);

    TReportHeader header = reportHeaderOf(m_request);
    // The check date comes from the production minute returned with the day's readings.
    header.nextCheckDate = dateOfMinute(readings.productionMinute + kCheckIntervalMinutes);
    const QString fileName =
        uniquePdfName(reportBaseName(m_request.pdfDir, kGraphPrefix), header.serialNumber, m_services.clock);
    auto document = newReportDocument(fileName, PageOrientation::Landscape);
    drawGraphs(document->canvas(), readings.series, readings.series.size(), graphDate, header.humidityShown);
    drawGraphHeader(document->canvas(), header, graphDate, QDate());
    finishReport(std::move(document), m_services.output, m_request.newWindow, m_services.dialogs);
}

} // namespace th
