#pragma once

#include "reports/ReportHeader.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace th {

class Clock;
class UserDialogs;
struct ReportOutput;

// What a report command is asked for: the selected instrument, the texts of its
// detail boxes and the options of the logbooks tab.
struct ReportRequest
{
    QString dbFileName;      // the selected instrument's database file
    QStringList headerLines; // its header lines
    QDate nextCheckDate;     // its stored next check date
    QString location;
    QString company;
    QString responsiblePerson;
    bool internalSensor = true;
    bool humidityShown = true;
    bool newWindow = false;
    QString pdfDir;
};

// Who a report command talks to and where its documents go.
struct ReportServices
{
    UserDialogs &dialogs;
    const Clock &clock;
    ReportOutput &output;
};

// The report header of a request: the boxes' texts, the chosen sensor's name and
// serial number, the stored next check date.
TReportHeader reportHeaderOf(const ReportRequest &request);

// A request for the instrument whose database file this is: its header lines,
// the detail texts of lines 2 to 4 and the next check date, two years after the
// production date of line 1.
ReportRequest instrumentRequest(const QString &dbFileName);

} // namespace th
