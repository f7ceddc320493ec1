/*
 * Checks the texts chartTexts builds for the chart. These are the status line for the minute under
 * the cursor, for one or both sensors, with each reading's range and an out-of-range note; the
 * duration and excursion captions; and the statistics rows for a period. Numbers use a decimal
 * comma, and the readings come from the shared chart test records.
 */
#include "analysis/ChartTestReadings.h"

#include "reports/ChartTexts.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

TEST(ChartTexts, StatusLineShowsTheReadingsAndRangesOfTheShownSensors)
{
    const std::vector<MinuteRecord> records{chartReading(kChartStart + 14 * 60 + 37, 214, 612)};
    // The readings cover one day from kChartStart with a single record at 14:37; every other
    // minute has none.
    const MinuteReadings readings = MinuteReadings::fromRecords(minutesFrom(kChartStart, 1440), records);
    EXPECT_EQ(chartTexts::cursorStatus(readings, kChartStart + 14 * 60 + 37, SensorChoice::Internal),
              QStringLiteral(
                  "01.06.2024 14:37   Внутренний: T 21,4 °C (норма 15-25), Rh 61,2 % (норма 40-60, вне нормы)"));
    EXPECT_EQ(chartTexts::cursorStatus(readings, kChartStart + 14 * 60 + 37, SensorChoice::Both),
              QStringLiteral("01.06.2024 14:37   Внутренний: T 21,4 °C (норма 15-25), Rh 61,2 % (норма 40-60, вне "
                             "нормы)   Внешний: T 11,4 °C (норма 2-8, вне нормы), Rh 51,2 % (норма 30-50, вне нормы)"));
    // 15:00 has no record, so only the time and the no-readings note follow.
    EXPECT_EQ(chartTexts::cursorStatus(readings, kChartStart + 15 * 60, SensorChoice::External),
              QStringLiteral("01.06.2024 15:00   нет показаний"));
}

TEST(ChartTexts, DurationsAndExcursions)
{
    EXPECT_EQ(chartTexts::durationText(0), QStringLiteral("0 мин"));
    EXPECT_EQ(chartTexts::durationText(59), QStringLiteral("59 мин"));
    // 185 minutes is 3 h with the minutes padded to two digits. Once days appear, the minutes are
    // dropped: 3130 minutes, 2 days 4 h 10 min, prints as 2 days 4 h.
    EXPECT_EQ(chartTexts::durationText(185), QStringLiteral("3 ч 05 мин"));
    EXPECT_EQ(chartTexts::durationText(2 * 1440 + 250), QStringLiteral("2 сут 4 ч"));

    Excursion e{RangeKind::Humidity, kChartStart + 600, kChartStart + 646, 65.3, kChartStart + 610};
    // Both first and last are counted, so 600 to 646 is 47 minutes.
    EXPECT_EQ(chartTexts::excursionText(e, SensorSide::External),
              QStringLiteral("01.06.2024 10:00 – 10:46, Rh внеш., 47 мин, пик 65,3 %"));
    e.last = kChartStart + 1440 + 5;
    e.quantity = RangeKind::Temperature;
    // 600 to 1445 is 846 minutes, 14 h 06 min. The end gets its own date because it falls on the
    // next day, and the peak takes the unit of the new quantity.
    EXPECT_EQ(chartTexts::excursionText(e, SensorSide::Internal),
              QStringLiteral("01.06.2024 10:00 – 02.06.2024 00:05, T внутр., 14 ч 06 мин, пик 65,3 °C"));
}

TEST(ChartTexts, StatisticsRowsSayWhenASpanHasNoReading)
{
    PeriodStatistics s;
    s.minutes = 1440;
    // Even with no readings there are 11 rows. The listed value rows read a dash, while the gaps
    // row says none.
    const std::vector<chartTexts::StatisticsRow> empty = chartTexts::statisticsRows(s);
    ASSERT_EQ(empty.size(), 11u);
    EXPECT_EQ(empty[0].label, QStringLiteral("Показаний"));
    // The thousands are split by a no-break space.
    EXPECT_EQ(empty[0].value, QStringLiteral("0 из 1\u00A0440"));
    EXPECT_EQ(empty[1].label, QStringLiteral("Пропуски"));
    EXPECT_EQ(empty[1].value, QStringLiteral("нет"));
    for (const std::size_t row : {2u, 3u, 4u, 5u, 7u, 8u, 9u})
        EXPECT_EQ(empty[row].value, QStringLiteral("—")) << empty[row].label.toStdString();

    s.readings = 1440;
    s.temperature.min = Extreme{17.5, kChartStart + 60};
    s.mkt = 21.04;
    s.temperatureOutOfRange = 75;
    s.gaps = {{kChartStart + 100, kChartStart + 104}, {kChartStart + 200, kChartStart + 259}};
    const std::vector<chartTexts::StatisticsRow> rows = chartTexts::statisticsRows(s);
    // Gap ends are inclusive, so 5 + 60 minutes make 1 h 05 min.
    EXPECT_EQ(rows[1].value, QStringLiteral("2, всего 1 ч 05 мин"));
    EXPECT_EQ(rows[2].label, QStringLiteral("T мин"));
    EXPECT_EQ(rows[2].value, QStringLiteral("17,5 °C (01.06.2024 01:00)"));
    EXPECT_EQ(rows[5].label, QStringLiteral("T кинетическая"));
    // An MKT of 21.04 is shown to one decimal.
    EXPECT_EQ(rows[5].value, QStringLiteral("21,0 °C"));
    EXPECT_EQ(rows[6].label, QStringLiteral("T вне нормы"));
    EXPECT_EQ(rows[6].value, QStringLiteral("1 ч 15 мин"));
    EXPECT_EQ(rows[10].label, QStringLiteral("Rh вне нормы"));
    // An out-of-range row gives a duration even when it is zero.
    EXPECT_EQ(rows[10].value, QStringLiteral("0 мин"));
}
