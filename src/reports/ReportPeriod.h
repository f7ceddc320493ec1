#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace th {

class UserDialogs;

// The longest period one command writes, in days.
constexpr int kMaxReportDays = 70;

inline const QString kLogbookTooLongQuestion = QStringLiteral("Слишком много страниц журнала, продолжить");
inline const QString kGraphTooLongQuestion = QStringLiteral("Слишком много страниц графиков, продолжить");

// Checks a period asked for on the logbooks tab. Gives the last day to use (cut
// to 70 days when the user agrees to go on), or nothing when the command stops.
std::optional<QDate> checkReportPeriod(const QDate &firstDay, const QDate &lastDay, const QString &tooLongQuestion,
                                       UserDialogs &dialogs);

// "Взять": the last `days` days up to today, as first and last day.
struct ReportPeriod
{
    QDate firstDay;
    QDate lastDay;
};
ReportPeriod lastDaysPeriod(const QDate &today, int days);

} // namespace th
