/*
 * Checks the two reports made from a PeriodStatistics. statisticsText renders it as Russian lines
 * for a person, with day-first dates, decimal commas and rounded figures. statisticsJson writes
 * the same figures unrounded, under fixed English keys. Both suites share sampleStatistics (three
 * days round a leap day) and emptyStatistics (one day with no readings), so the text and JSON
 * expectations can be read side by side. parsed and sortedKeys turn the JSON bytes into an object
 * and compare key sets in any order.
 */
#include "analysis/StatisticsJson.h"
#include "analysis/StatisticsText.h"

#include "AnalysisTestFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace th;
using th::test::minuteAt;

namespace {

// The instrument number is passed through unchanged to the text heading, the JSON "instrument" key
// and, in the window tests, the summary.
const QString kNumber = QStringLiteral("TH-01_____001234");
const QDate kLeapDay(2020, 2, 29);

// Three days round a leap day with one minute missing, one excursion and one gap.
PeriodStatistics sampleStatistics()
{
    PeriodStatistics s;
    // ofDays takes both end days whole, so 28 February to 1 March is three days. The fields below
    // are filled by hand rather than computed, so minutes must be kept at 3 × 1440 = 4320 to
    // match.
    s.span = MinuteSpan::ofDays(kLeapDay.addDays(-1), kLeapDay.addDays(1));
    s.minutes = 4320;
    // One reading is missing: 4319 of 4320 is 99.977 %, which the text shows as "99,9 %", not
    // "100,0 %".
    s.readings = 4319;
    // The means carry extra decimals so the text is seen to round to two places (22,37 and 48,13),
    // while the JSON keeps 22.3749 and 48.126 exactly.
    s.temperature = {Extreme{18.2, minuteAt(kLeapDay, 4, 12)}, Extreme{27.5, minuteAt(kLeapDay, 14, 20)}, 22.3749};
    s.humidity = {Extreme{35.0, minuteAt(kLeapDay, 4, 12)}, Extreme{61.2, minuteAt(kLeapDay, 14, 20)}, 48.126};
    s.mkt = 22.614;
    s.temperatureOutOfRange = 35;
    // The excursion runs from 14:00 to 14:34 with both ends counted, which gives 35 minutes and
    // matches temperatureOutOfRange. Its peak equals the maximum at 14:20.
    s.excursions = {{RangeKind::Temperature, minuteAt(kLeapDay, 14, 0), minuteAt(kLeapDay, 14, 34), 27.5,
                     minuteAt(kLeapDay, 14, 20)}};
    // This gap, 10:00 to 10:39, is reported as 40 minutes, so both of its ends count.
    s.gaps = {{minuteAt(kLeapDay.addDays(1), 10, 0), minuteAt(kLeapDay.addDays(1), 10, 39)}};
    return s;
}

// Extremes, means and MKT stay at their defaults, which the reports treat as "no readings". The
// sensor is set to External so the heading and the "sensor" key are seen to follow it; the sample
// leaves it at its default, which renders as internal.
PeriodStatistics emptyStatistics()
{
    PeriodStatistics s;
    s.span = MinuteSpan::ofDays(kLeapDay, kLeapDay);
    s.sensor = SensorSide::External;
    s.minutes = 1440;
    return s;
}

// A parse error is recorded as a non-fatal failure with Qt's message. The function still returns
// an object, empty in that case, so the later checks fail instead of crashing.
QJsonObject parsed(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

// The whole output is compared, so any added, dropped or reordered line fails.
TEST(StatisticsTextTest, SummaryExcursionsAndGapsReadAsAnInspectorExpects)
{
    EXPECT_EQ(statisticsText::lines(sampleStatistics(), kNumber),
              (QStringList{
                  QStringLiteral("ТермоГигрометр TH-01_____001234, внутренний датчик"),
                  QStringLiteral("Период: 28.02.2020 - 01.03.2020"),
                  QStringLiteral("Минут в периоде: 4320, с показаниями: 4319 (99,9 %)"),
                  QStringLiteral("Температура, °C: минимум 18,2 (29.02.2020 04:12), максимум 27,5 (29.02.2020 14:20), "
                                 "среднее 22,37"),
                  QStringLiteral("Средняя кинетическая температура, °C: 22,61"),
                  QStringLiteral("Влажность, %: минимум 35,0 (29.02.2020 04:12), максимум 61,2 (29.02.2020 14:20), "
                                 "среднее 48,13"),
                  QStringLiteral("Вне диапазона, минут: температура 35, влажность 0"),
                  QStringLiteral("Выходы за диапазон: 1"),
                  QStringLiteral("  температура: 29.02.2020 14:00 - 29.02.2020 14:34, 35 мин., пик 27,5 °C "
                                 "(29.02.2020 14:20)"),
                  QStringLiteral("Пропуски в записи: 1"),
                  QStringLiteral("  01.03.2020 10:00 - 01.03.2020 10:39, 40 мин."),
              }));
}

// Each quantity and the MKT say "нет показаний", and excursions and gaps say "нет", while the
// out-of-range counts still print as zeros.
TEST(StatisticsTextTest, APeriodWithoutReadingsSaysSo)
{
    EXPECT_EQ(statisticsText::lines(emptyStatistics(), kNumber),
              (QStringList{
                  QStringLiteral("ТермоГигрометр TH-01_____001234, внешний датчик"),
                  QStringLiteral("Период: 29.02.2020 - 29.02.2020"),
                  QStringLiteral("Минут в периоде: 1440, с показаниями: 0 (0,0 %)"),
                  QStringLiteral("Температура, °C: нет показаний"),
                  QStringLiteral("Средняя кинетическая температура, °C: нет показаний"),
                  QStringLiteral("Влажность, %: нет показаний"),
                  QStringLiteral("Вне диапазона, минут: температура 0, влажность 0"),
                  QStringLiteral("Выходы за диапазон: нет"),
                  QStringLiteral("Пропуски в записи: нет"),
              }));
}

TEST(StatisticsTextTest, ASpanOfMinutesShowsItsTimes)
{
    PeriodStatistics s = emptyStatistics();
    // The span ends at 10:46 but is shown as 10:45, so the end is exclusive and the text prints
    // the last minute included. A span that does not fall on whole days gets times after its
    // dates.
    s.span = MinuteSpan{minuteAt(kLeapDay, 10, 30), minuteAt(kLeapDay, 10, 46)};
    EXPECT_EQ(statisticsText::summary(s, kNumber).at(1), QStringLiteral("Период: 29.02.2020 10:30 - 29.02.2020 10:45"));
}

TEST(StatisticsJsonTest, HoldsExactlyTheAgreedKeysWithUnroundedValues)
{
    const QJsonObject root = parsed(statisticsJson(sampleStatistics(), kNumber));
    EXPECT_EQ(sortedKeys(root), (QStringList{"excursions", "from", "gaps", "humidity", "instrument", "minutes",
                                             "out_of_range", "readings", "sensor", "temperature", "to"}));
    EXPECT_EQ(root["instrument"].toString(), kNumber);
    EXPECT_EQ(root["sensor"].toString(), QStringLiteral("internal"));
    EXPECT_EQ(root["from"].toString(), QStringLiteral("2020-02-28"));
    EXPECT_EQ(root["to"].toString(), QStringLiteral("2020-03-01"));
    // A whole-day span gives "from" and "to" as plain ISO dates, while instants below are ISO
    // minutes without seconds.
    EXPECT_EQ(root["minutes"].toInteger(), 4320);
    EXPECT_EQ(root["readings"].toInteger(), 4319);

    const QJsonObject t = root["temperature"].toObject();
    EXPECT_EQ(sortedKeys(t), (QStringList{"max", "max_at", "mean", "min", "min_at", "mkt"}));
    EXPECT_EQ(t["min"].toDouble(), 18.2);
    EXPECT_EQ(t["min_at"].toString(), QStringLiteral("2020-02-29T04:12"));
    EXPECT_EQ(t["max"].toDouble(), 27.5);
    EXPECT_EQ(t["max_at"].toString(), QStringLiteral("2020-02-29T14:20"));
    // An exact double comparison holds only because the mean reaches the JSON without rounding.
    EXPECT_EQ(t["mean"].toDouble(), 22.3749);
    EXPECT_EQ(t["mkt"].toDouble(), 22.614);
    const QJsonObject rh = root["humidity"].toObject();
    // Humidity carries the same keys as temperature except "mkt".
    EXPECT_EQ(sortedKeys(rh), (QStringList{"max", "max_at", "mean", "min", "min_at"}));
    EXPECT_EQ(rh["mean"].toDouble(), 48.126);

    const QJsonObject out = root["out_of_range"].toObject();
    EXPECT_EQ(sortedKeys(out), (QStringList{"humidity_minutes", "temperature_minutes"}));
    EXPECT_EQ(out["temperature_minutes"].toInteger(), 35);
    EXPECT_EQ(out["humidity_minutes"].toInteger(), 0);

    const QJsonArray excursions = root["excursions"].toArray();
    ASSERT_EQ(excursions.size(), 1);
    const QJsonObject e = excursions[0].toObject();
    EXPECT_EQ(sortedKeys(e), (QStringList{"from", "minutes", "peak", "quantity", "to"}));
    EXPECT_EQ(e["quantity"].toString(), QStringLiteral("temperature"));
    EXPECT_EQ(e["from"].toString(), QStringLiteral("2020-02-29T14:00"));
    EXPECT_EQ(e["to"].toString(), QStringLiteral("2020-02-29T14:34"));
    EXPECT_EQ(e["minutes"].toInteger(), 35);
    EXPECT_EQ(e["peak"].toDouble(), 27.5);

    const QJsonArray gaps = root["gaps"].toArray();
    ASSERT_EQ(gaps.size(), 1);
    const QJsonObject g = gaps[0].toObject();
    EXPECT_EQ(sortedKeys(g), (QStringList{"from", "minutes", "to"}));
    EXPECT_EQ(g["from"].toString(), QStringLiteral("2020-03-01T10:00"));
    EXPECT_EQ(g["to"].toString(), QStringLiteral("2020-03-01T10:39"));
    EXPECT_EQ(g["minutes"].toInteger(), 40);
}

TEST(StatisticsJsonTest, APeriodWithoutReadingsHasNulls)
{
    const QJsonObject root = parsed(statisticsJson(emptyStatistics(), kNumber));
    EXPECT_EQ(root["sensor"].toString(), QStringLiteral("external"));
    EXPECT_EQ(root["readings"].toInteger(), 0);
    // Every key present under each quantity must be null when there are no readings.
    for (const char *quantity : {"temperature", "humidity"}) {
        const QJsonObject q = root[QLatin1String(quantity)].toObject();
        for (const QString &key : q.keys())
            EXPECT_TRUE(q[key].isNull()) << quantity << "." << key.toStdString();
    }
    // The loop only visits keys that exist, so this separately requires "mkt" to be present, as a
    // null.
    EXPECT_TRUE(root["temperature"].toObject().contains(QStringLiteral("mkt")));
    EXPECT_TRUE(root["excursions"].toArray().isEmpty());
    EXPECT_TRUE(root["gaps"].toArray().isEmpty());
}
