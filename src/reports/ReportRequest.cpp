#include "reports/ReportRequest.h"

#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"

namespace th {

TReportHeader reportHeaderOf(const ReportRequest &request)
{
    TReportHeader header;
    header.location = request.location;
    header.company = request.company;
    header.responsiblePerson = request.responsiblePerson;
    header.sensorName = request.internalSensor ? QStringLiteral("Внутренний датчик")
                                               : QStringLiteral("Внешний датчик");
    const int line = request.internalSensor ? dbfile::InternalSensorNumberLine : dbfile::ExternalSensorNumberLine;
    header.serialNumber = request.headerLines.value(line);
    header.nextCheckDate = request.nextCheckDate;
    header.humidityShown = request.humidityShown;
    return header;
}

QDate nextCheckDateOf(const QStringList &headerLines)
{
    constexpr int kCheckIntervalYears = 2;
    return str2time(headerLines.value(dbfile::ProductionDateLine)).addYears(kCheckIntervalYears);
}

ReportRequest instrumentRequest(const QString &dbFileName)
{
    ReportRequest request;
    request.dbFileName = dbFileName;
    request.headerLines = DbFile(dbFileName).readHeaderLines();
    request.location = request.headerLines.value(dbfile::LocationLine);
    request.company = request.headerLines.value(dbfile::CompanyLine);
    request.responsiblePerson = request.headerLines.value(dbfile::PersonLine);
    request.nextCheckDate = nextCheckDateOf(request.headerLines);
    return request;
}

} // namespace th
