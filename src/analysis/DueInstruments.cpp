/*
 * For each instrument in the data folder, reads the next check date from its database file header
 * and keeps those whose check is past or soon, sorted by date. Each file that fails adds a message
 * instead. The helpers format one list line, a tool tip and a log line naming the past checks.
 */
#include "analysis/DueInstruments.h"

#include "common/Errors.h"
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbFolder.h"
#include "database/InstrumentRegistry.h"

#include <algorithm>

namespace th {

CheckDue checkDue(const QDate &nextCheck, const QDate &today, int days)
{
    if (nextCheck < today)
        return CheckDue::Past;
    // Soon runs from today through today plus days: with days 30, a check due in 30 days is Soon
    // and one due in 31 days is Later.
    return nextCheck <= today.addDays(days) ? CheckDue::Soon : CheckDue::Later;
}

DueInstruments dueInstruments(const QString &dataFolder, const QDate &today, int days)
{
    DueInstruments result;
    const DbFolder folder(dataFolder);
    for (const QString &number : folder.instruments()) {
        try {
            const QDate next = InstrumentRegistry::nextCheckDate(DbFile(folder.filePath(number)).readHeaderLines());
            const CheckDue due = checkDue(next, today, days);
            if (due != CheckDue::Later)
                result.due.push_back({number, next, due});
        } catch (const Error &e) {
            // An instrument whose file fails adds a line to problems, and the scan goes on.
            result.problems << number + QStringLiteral(": ") + e.message();
        }
    }
    // Stable, so instruments with the same date keep the folder's order.
    std::stable_sort(result.due.begin(), result.due.end(),
                     [](const DueInstrument &a, const DueInstrument &b) { return a.nextCheck < b.nextCheck; });
    return result;
}

QString dueLine(const DueInstrument &instrument)
{
    return instrument.number + QLatin1Char('\t') + instrument.nextCheck.toString(QStringLiteral("dd.MM.yyyy"));
}

QString nextCheckToolTip(const QDate &nextCheck)
{
    return QStringLiteral("Следующая поверка: ") + shortDateText(nextCheck);
}

QString pastDueLogLine(const DueInstruments &instruments)
{
    QStringList names;
    for (const DueInstrument &i : instruments.due) {
        if (i.due == CheckDue::Past)
            names << QStringLiteral("%1 (%2)").arg(i.number, shortDateText(i.nextCheck));
    }
    // An empty string when no check is past.
    if (names.isEmpty())
        return {};
    return QStringLiteral("Срок поверки прошёл: ") + names.join(QStringLiteral(", "));
}

} // namespace th
