/*
 * Builds the Russian-language texts of the chart window: value and duration strings, the pointer's
 * status line, the rows of the statistics panel and the lines of the excursion list. Numbers go
 * through the current QLocale, so the decimal separator follows the system locale, and a figure
 * the statistics lack shows as a dash. durationText serves gaps, out-of-range time and excursions
 * alike, and valueText serves every reading, extreme and mean.
 */
#include "reports/ChartTexts.h"

#include "analysis/StatisticsText.h"
#include "common/TimeBase.h"
#include "reports/LogbookPage.h"

#include <QLocale>
#include <QStringList>

namespace th::chartTexts {

namespace {

constexpr int kMinutesPerHour = 60;
constexpr double kTenths = 10.0;
// Stands in for an extreme or mean that the statistics hold no value for.
const QString kNoValue = QStringLiteral("—");

QString shortQuantity(RangeKind kind)
{
    return kind == RangeKind::Temperature ? QStringLiteral("T") : QStringLiteral("Rh");
}

QString sensorShortName(SensorSide side)
{
    return side == SensorSide::Internal ? QStringLiteral("внутр.") : QStringLiteral("внеш.");
}

// Readings are stored in tenths, so a stored 214 becomes 21.4 before formatting; the range part
// and the out-of-range note are added only when the mask yields a non-empty range text.
QString readingText(const MinuteReadings &readings, SensorSide side, RangeKind kind, std::int64_t i)
{
    QString text = shortQuantity(kind) + QLatin1Char(' ') + valueText(kind, readings.value(side, kind, i) / kTenths);
    const QString range = rangeText(kind, readings.mask(side, kind, i));
    if (range.isEmpty())
        return text;
    text += QStringLiteral(" (норма ") + range;
    if (readings.outOfRange(side, kind, i))
        text += QStringLiteral(", вне нормы");
    return text + QLatin1Char(')');
}

QString extremeText(RangeKind kind, const std::optional<Extreme> &extreme)
{
    if (!extreme)
        return kNoValue;
    return valueText(kind, extreme->value) + QStringLiteral(" (") + statisticsText::minute(extreme->at)
           + QLatin1Char(')');
}

QString optionalValueText(RangeKind kind, const std::optional<double> &value)
{
    return value ? valueText(kind, *value) : kNoValue;
}

// Gives the gap count and their summed length; two gaps of 30 and 45 minutes read "2, всего 1 ч 15
// мин".
QString gapsText(const std::vector<Gap> &gaps)
{
    if (gaps.empty())
        return QStringLiteral("нет");
    std::int64_t minutes = 0;
    for (const Gap &g : gaps)
        minutes += g.minutes();
    return QStringLiteral("%1, всего %2").arg(QLocale().toString(qint64(gaps.size())), durationText(minutes));
}

} // namespace

QString quantityTitle(RangeKind kind)
{
    return kind == RangeKind::Temperature ? QStringLiteral("T, °C") : QStringLiteral("Rh, %");
}

QString sensorName(SensorSide side)
{
    return side == SensorSide::Internal ? QStringLiteral("Внутренний") : QStringLiteral("Внешний");
}

QString valueText(RangeKind kind, double value)
{
    return QLocale().toString(value, 'f', 1)
           + (kind == RangeKind::Temperature ? QStringLiteral(" °C") : QStringLiteral(" %"));
}

// An empty span still names its first minute instead of giving an empty string.
QString spanText(MinuteSpan span)
{
    if (span.isEmpty())
        return statisticsText::minute(span.first);
    return statisticsText::minute(span.first) + QStringLiteral(" – ") + statisticsText::minute(span.last());
}

// Under an hour only minutes show; under a day, hours and two-digit minutes, so 185 reads "3 ч 05
// мин"; from a day on, days and whole hours, with leftover minutes dropped.
QString durationText(std::int64_t minutes)
{
    if (minutes < kMinutesPerHour)
        return QStringLiteral("%1 мин").arg(minutes);
    if (minutes < kMinutesPerDay) {
        return QStringLiteral("%1 ч %2 мин")
            .arg(minutes / kMinutesPerHour)
            .arg(minutes % kMinutesPerHour, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1 сут %2 ч").arg(minutes / kMinutesPerDay).arg(minutes % kMinutesPerDay / kMinutesPerHour);
}

QString cursorStatus(const MinuteReadings &readings, DeviceMinute minute, SensorChoice sensors)
{
    // The index is checked against both ends and the presence flag before any value is read, so a
    // pointer outside the period or on a gap gets the no-reading text.
    const std::int64_t i = readings.indexOf(minute);
    if (i < 0 || i >= readings.size() || !readings.present(i))
        return statisticsText::minute(minute) + QStringLiteral("   нет показаний");
    QStringList parts{statisticsText::minute(minute)};
    for (SensorSide side : sidesOf(sensors)) {
        parts << sensorName(side) + QStringLiteral(": ") + readingText(readings, side, RangeKind::Temperature, i)
                     + QStringLiteral(", ") + readingText(readings, side, RangeKind::Humidity, i);
    }
    return parts.join(QStringLiteral("   "));
}

std::vector<StatisticsRow> statisticsRows(const PeriodStatistics &s)
{
    // Rows keep a fixed order: reading count, gaps, then for temperature and then humidity the
    // min, max, mean and time out of range, with the kinetic temperature right after the
    // temperature mean, eleven rows in all.
    std::vector<StatisticsRow> rows;
    rows.push_back(
        {QStringLiteral("Показаний"),
         QStringLiteral("%1 из %2").arg(QLocale().toString(qint64(s.readings)), QLocale().toString(qint64(s.minutes)))});
    rows.push_back({QStringLiteral("Пропуски"), gapsText(s.gaps)});
    for (RangeKind kind : {RangeKind::Temperature, RangeKind::Humidity}) {
        const QuantityStatistics &q = s.of(kind);
        const QString name = shortQuantity(kind);
        rows.push_back({name + QStringLiteral(" мин"), extremeText(kind, q.min)});
        rows.push_back({name + QStringLiteral(" макс"), extremeText(kind, q.max)});
        rows.push_back({name + QStringLiteral(" среднее"), optionalValueText(kind, q.mean)});
        if (kind == RangeKind::Temperature)
            rows.push_back({QStringLiteral("T кинетическая"), optionalValueText(kind, s.mkt)});
        rows.push_back({name + QStringLiteral(" вне нормы"), durationText(s.outOfRange(kind))});
    }
    return rows;
}

QString excursionText(const Excursion &e, SensorSide sensor)
{
    QString when = statisticsText::minute(e.first);
    // A one-minute excursion shows a single minute; otherwise, when both ends fall on the same
    // day, the end keeps only what follows the first space of its minute text.
    if (e.last != e.first) {
        const bool sameDay = e.first / kMinutesPerDay == e.last / kMinutesPerDay;
        const QString last = statisticsText::minute(e.last);
        when += QStringLiteral(" – ") + (sameDay ? last.section(QLatin1Char(' '), 1) : last);
    }
    return QStringLiteral("%1, %2 %3, %4, пик %5")
        .arg(when, shortQuantity(e.quantity), sensorShortName(sensor), durationText(e.minutes()),
             valueText(e.quantity, e.peak));
}

QString noReadingsText()
{
    return QStringLiteral("Нет показаний за выбранный период");
}

} // namespace th::chartTexts
