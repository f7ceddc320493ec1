#pragma once

#include "reports/HalfDayMeans.h"
#include "reports/ReportRequest.h"

#include <QDate>

namespace th {

// Writes registration logbooks: one document per up to 15 days, each saved,
// recorded and opened before the next one is computed. pageNumber is the next
// page's number (0: pages without numbers) and advances with every page.
class Logbook
{
public:
    Logbook(const ReportRequest &request, ReportServices services, int &pageNumber);

    // The days dFrom to dTo (both included) as consecutive documents of up to 15 days.
    void buildLongMeansTable(const QDate &dFrom, const QDate &dTo);
    // One document of at most 15 days; a longer period keeps its last 15 days.
    void buildMeansTable(QDate dFrom, const QDate &dTo);

    const HalfDayTable &halfDayTable() const { return m_table; }

private:
    const ReportRequest &m_request;
    ReportServices m_services;
    int &m_pageNumber;
    HalfDayTable m_table{};
};

} // namespace th
