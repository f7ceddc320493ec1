/*
 * Checks and builds the date ranges that report commands cover.
 */
#include "reports/ReportPeriod.h"

#include "analysis/MinuteSpan.h"
#include "common/UserDialogs.h"

namespace th {

std::optional<QDate> checkReportPeriod(const QDate &firstDay, const QDate &lastDay, const QString &tooLongQuestion,
                                       UserDialogs &dialogs)
{
    if (lastDay < firstDay) {
        dialogs.information(kPeriodReversedText);
        return std::nullopt;
    }
    // More than 70 days apart: on yes, the last day becomes firstDay plus 69 days, 70 days in all.
    if (firstDay.daysTo(lastDay) > kMaxReportDays) {
        if (!dialogs.confirm(tooLongQuestion, ConfirmButtons::YesNo, MessageIcon::Information))
            return std::nullopt;
        return firstDay.addDays(kMaxReportDays - 1);
    }
    return lastDay;
}

ReportPeriod lastDaysPeriod(const QDate &today, int days)
{
    // For days = 7 and today the 10th, the period runs from the 4th to the 10th.
    return {today.addDays(-days + 1), today};
}

} // namespace th
