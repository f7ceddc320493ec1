/*
 * Builds the Russian texts of a period's statistics for the statistics window and the command
 * line. summary gives seven fixed header lines. excursionCells and gapCells give one table row
 * each, and lines reuses those same cells for its indented lines, so the tables and the plain text
 * always agree. Decimal numbers follow the current QLocale, while counts stay plain digits.
 */
#include "analysis/StatisticsText.h"

#include <QLocale>

#include <cmath>

namespace th::statisticsText {

namespace {

constexpr int kReadingDecimals = 1; // readings are whole tenths
constexpr int kMeanDecimals = 2;
// Shown in place of figures wherever a quantity or the MKT has no value.
const QString kNoReadings = QStringLiteral("нет показаний");
const QString kIndent = QStringLiteral("  ");

QString number(double value, int decimals)
{
    // Uses the default QLocale, so 8.5 with one decimal reads "8,5" in a locale with a decimal
    // comma.
    return QLocale().toString(value, 'f', decimals);
}

// Counts without group separators: the window's text view would turn the
// locale's non-breaking one into a blank, and scripts read the lines too.
QString count(qint64 n)
{
    return QString::number(n);
}

QString unit(RangeKind kind)
{
    return kind == RangeKind::Temperature ? QStringLiteral("°C") : QStringLiteral("%");
}

QString sensorName(SensorSide sensor)
{
    return sensor == SensorSide::Internal ? QStringLiteral("внутренний датчик") : QStringLiteral("внешний датчик");
}

QString periodText(const MinuteSpan &span)
{
    // A span of whole days shows just its first and last day; any other span shows its first and
    // last minute.
    if (span.coversWholeDays())
        return shortDateText(span.firstDay()) + QStringLiteral(" - ") + shortDateText(span.lastDay());
    return minute(span.first) + QStringLiteral(" - ") + minute(span.last());
}

// The share in percent with one decimal, cut rather than rounded, so that
// a record with a missing minute never reads as 100 %.
QString coverageText(const PeriodStatistics &s)
{
    constexpr double kPermille = 1000.0;
    // With 14399 readings in 14400 minutes, 0.99993 × 1000 = 999.93, cut to 999, shown as 99.9 %;
    // rounding would have shown 100.0. Zero minutes gives a coverage of 0, shown as 0.0 %.
    const double tenthsOfPercent = std::floor(s.coverage() * kPermille);
    return number(tenthsOfPercent / 10.0, 1) + QStringLiteral(" %");
}

QString quantityLine(const QString &caption, const QuantityStatistics &q)
{
    // The mean tells whether there were readings at all; when it is set, min and max are
    // dereferenced as well.
    if (!q.mean)
        return caption + QStringLiteral(": ") + kNoReadings;
    return caption
           + QStringLiteral(": минимум %1 (%2), максимум %3 (%4), среднее %5")
                 .arg(number(q.min->value, kReadingDecimals), minute(q.min->at), number(q.max->value, kReadingDecimals),
                      minute(q.max->at), number(*q.mean, kMeanDecimals));
}

} // namespace

QString minute(DeviceMinute m)
{
    // Trimmed so no surrounding blanks reach the table cells or the text lines.
    return dateTime2str(min2date(m)).trimmed();
}

QString quantity(RangeKind kind)
{
    return kind == RangeKind::Temperature ? QStringLiteral("температура") : QStringLiteral("влажность");
}

QStringList summary(const PeriodStatistics &s, const QString &instrument)
{
    // The lines come in a fixed order: instrument and sensor, period, minutes and coverage,
    // temperature, MKT, humidity, then minutes out of range.
    return {
        QStringLiteral("ТермоГигрометр %1, %2").arg(instrument, sensorName(s.sensor)),
        QStringLiteral("Период: ") + periodText(s.span),
        QStringLiteral("Минут в периоде: %1, с показаниями: %2 (%3)")
            .arg(count(s.minutes), count(s.readings), coverageText(s)),
        quantityLine(QStringLiteral("Температура, °C"), s.temperature),
        QStringLiteral("Средняя кинетическая температура, °C: ")
            + (s.mkt ? number(*s.mkt, kMeanDecimals) : kNoReadings),
        quantityLine(QStringLiteral("Влажность, %"), s.humidity),
        QStringLiteral("Вне диапазона, минут: температура %1, влажность %2")
            .arg(count(s.temperatureOutOfRange), count(s.humidityOutOfRange)),
    };
}

QStringList excursionHeadings()
{
    // Same order as the six cells of excursionCells.
    return {QStringLiteral("Величина"), QStringLiteral("Начало"), QStringLiteral("Конец"),
            QStringLiteral("Минут"),    QStringLiteral("Пик"),    QStringLiteral("Время пика")};
}

QStringList excursionCells(const Excursion &e)
{
    return {quantity(e.quantity),
            minute(e.first),
            minute(e.last),
            count(e.minutes()),
            number(e.peak, kReadingDecimals) + QLatin1Char(' ') + unit(e.quantity),
            minute(e.peakAt)};
}

QStringList gapHeadings()
{
    return {QStringLiteral("Начало"), QStringLiteral("Конец"), QStringLiteral("Минут")};
}

QStringList gapCells(const Gap &g)
{
    return {minute(g.first), minute(g.last), count(g.minutes())};
}

QStringList lines(const PeriodStatistics &s, const QString &instrument)
{
    QStringList result = summary(s, instrument);
    if (s.excursions.empty()) {
        result << QStringLiteral("Выходы за диапазон: нет");
    } else {
        // A count line first, then one indented line per excursion.
        result << QStringLiteral("Выходы за диапазон: %1").arg(count(qint64(s.excursions.size())));
        for (const Excursion &e : s.excursions) {
            const QStringList c = excursionCells(e);
            // c[0] to c[5] are the cells of excursionCells in order, so the text line and the
            // table row show the same values.
            result << kIndent
                          + QStringLiteral("%1: %2 - %3, %4 мин., пик %5 (%6)").arg(c[0], c[1], c[2], c[3], c[4], c[5]);
        }
    }
    if (s.gaps.empty()) {
        result << QStringLiteral("Пропуски в записи: нет");
    } else {
        result << QStringLiteral("Пропуски в записи: %1").arg(count(qint64(s.gaps.size())));
        for (const Gap &g : s.gaps) {
            const QStringList c = gapCells(g);
            // c[0] to c[2] are first minute, last minute and length, as gapCells gives them.
            result << kIndent + QStringLiteral("%1 - %2, %3 мин.").arg(c[0], c[1], c[2]);
        }
    }
    return result;
}

} // namespace th::statisticsText
