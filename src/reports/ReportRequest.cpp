/*
 * Builds report requests and page headers from an instrument's database file. instrumentRequest
 * fills a request from the file's header lines; reportHeaderOf turns a request, possibly with
 * edited box texts, into the values printed on a page.
 */
#include "reports/ReportRequest.h"

#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/InstrumentRegistry.h"

namespace th {

TReportHeader reportHeaderOf(const ReportRequest &request)
{
    TReportHeader header;
    header.location = request.location;
    header.company = request.company;
    header.responsiblePerson = request.responsiblePerson;
    // A fixed sensor name for each side.
    header.sensorName = request.internalSensor ? QStringLiteral("Внутренний датчик") : QStringLiteral("Внешний датчик");
    const int line = request.internalSensor ? dbfile::InternalSensorNumberLine : dbfile::ExternalSensorNumberLine;
    // The serial number comes from the chosen sensor's header line; value() gives an empty string
    // when the file has fewer lines.
    header.serialNumber = request.headerLines.value(line);
    header.nextCheckDate = request.nextCheckDate;
    header.humidityShown = request.humidityShown;
    // firstDay and lastDay stay invalid here for the caller to set.
    return header;
}

ReportRequest instrumentRequest(const QString &dbFileName)
{
    ReportRequest request;
    request.dbFileName = dbFileName;
    request.headerLines = DbFile(dbFileName).readHeaderLines();
    request.location = request.headerLines.value(dbfile::LocationLine);
    request.company = request.headerLines.value(dbfile::CompanyLine);
    request.responsiblePerson = request.headerLines.value(dbfile::PersonLine);
    request.nextCheckDate = InstrumentRegistry::nextCheckDate(request.headerLines);
    // The sensor, humidity, window and folder options keep their defaults for the caller to set.
    return request;
}

} // namespace th
