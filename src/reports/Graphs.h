#pragma once

#include "reports/ReportRequest.h"

#include <QDate>

namespace th {

// Writes graph documents: a day, or a period as documents of up to 14 days,
// each saved, recorded and opened before the next one is read.
class Graphs
{
public:
    Graphs(const ReportRequest &request, ReportServices services);

    // The days from dateFrom up to dateTo (excluded), 14 days a document.
    void BuildGraphForLongDates(const QDate &dateFrom, const QDate &dateTo);
    // One document for the days from dateFrom up to dateTo (excluded); a longer
    // period keeps its last 14 days.
    void BuildGraphForDates(QDate dateFrom, QDate dateTo);
    // One document for one day.
    void BuildGraphForDate(const QDate &graphDate);

private:
    const ReportRequest &m_request;
    ReportServices m_services;
};

} // namespace th
