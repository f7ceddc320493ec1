#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace th {

// How soon an instrument's next check is due: the window marks past-due
// instruments red and those due within the warning days orange.
enum class CheckDue { Past, Soon, Later };

constexpr int kCheckWarningDays = 30;

// Past when the date lies before today; Soon when it lies from today to
// `days` days on.
CheckDue checkDue(const QDate &nextCheck, const QDate &today, int days = kCheckWarningDays);

struct DueInstrument
{
    QString number;
    QDate nextCheck;
    CheckDue due = CheckDue::Soon;

    bool operator==(const DueInstrument &) const = default;
};

// The registered instruments whose next check date is past or within `days`
// days, soonest first (by number on the same date), and what kept others
// from being read: one message a file, naming the instrument.
struct DueInstruments
{
    std::vector<DueInstrument> due;
    QStringList problems;
};

DueInstruments dueInstruments(const QString &dataFolder, const QDate &today, int days = kCheckWarningDays);

// "NUMBER<TAB>dd.MM.yyyy".
QString dueLine(const DueInstrument &instrument);
// The tooltip of a marked instrument: its next check date.
QString nextCheckToolTip(const QDate &nextCheck);
// The start-up log line that names the past-due instruments; empty when none.
QString pastDueLogLine(const DueInstruments &instruments);

} // namespace th
