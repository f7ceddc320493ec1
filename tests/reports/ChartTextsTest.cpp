#include "analysis/ChartTestReadings.h"

#include "reports/ChartTexts.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

TEST(ChartTexts, StatusLineShowsTheReadingsAndRangesOfTheShownSensors)
{
    const std::vector<MinuteRecord> records{chartReading(kChartStart + 14 * 60 + 37, 214, 612)};
    const MinuteReadings readings = MinuteReadings::fromRecords(minutesFrom(kChartStart, 1440), records);
    EXPECT_EQ(chartTexts::cursorStatus(readings, kChartStart + 14 * 60 + 37, ChartSensors::Internal),
              QStringLiteral("01.06.2024 14:37   Внутренний: T 21,4 °C (норма 15-25), Rh 61,2 % (норма 40-60, вне нормы)"));
    EXPECT_EQ(chartTexts::cursorStatus(readings, kChartStart + 14 * 60 + 37, ChartSensors::Both),
              QStringLiteral("01.06.2024 14:37   Внутренний: T 21,4 °C (норма 15-25), Rh 61,2 % (норма 40-60, вне "
                             "нормы)   Внешний: T 11,4 °C (норма 2-8, вне нормы), Rh 51,2 % (норма 30-50, вне нормы)"));
    EXPECT_EQ(chartTexts::cursorStatus(readings, kChartStart + 15 * 60, ChartSensors::External),
              QStringLiteral("01.06.2024 15:00   нет показаний"));
}

TEST(ChartTexts, DurationsAndExcursions)
{
    EXPECT_EQ(chartTexts::durationText(0), QStringLiteral("0 мин"));
    EXPECT_EQ(chartTexts::durationText(59), QStringLiteral("59 мин"));
    EXPECT_EQ(chartTexts::durationText(185), QStringLiteral("3 ч 05 мин"));
    EXPECT_EQ(chartTexts::durationText(2 * 1440 + 250), QStringLiteral("2 сут 4 ч"));

    SpanExcursion e{SensorSide::External, RangeKind::Humidity, kChartStart + 600, kChartStart + 646, 47, 65.3};
    EXPECT_EQ(chartTexts::excursionText(e), QStringLiteral("01.06.2024 10:00 – 10:46, Rh внеш., 47 мин, пик 65,3 %"));
    e.last = kChartStart + 1440 + 5;
    e.minutes = 846;
    e.quantity = RangeKind::Temperature;
    EXPECT_EQ(chartTexts::excursionText(e),
              QStringLiteral("01.06.2024 10:00 – 02.06.2024 00:05, T внеш., 14 ч 06 мин, пик 65,3 °C"));
}

TEST(ChartTexts, StatisticsRowsSayWhenASpanHasNoReading)
{
    SpanStatistics s;
    s.minutes = 1440;
    const std::vector<chartTexts::StatisticsRow> empty = chartTexts::statisticsRows(s);
    ASSERT_EQ(empty.size(), 9u);
    EXPECT_EQ(empty[0].label, QStringLiteral("Показаний"));
    EXPECT_EQ(empty[0].value, QStringLiteral("0 из 1\u00A0440"));
    EXPECT_EQ(empty[1].value, QStringLiteral("—"));

    s.readings = 1440;
    s.temperature.min = 17.5;
    s.temperature.minAt = kChartStart + 60;
    s.temperature.outOfRangeMinutes = 75;
    const std::vector<chartTexts::StatisticsRow> rows = chartTexts::statisticsRows(s);
    EXPECT_EQ(rows[1].label, QStringLiteral("T мин"));
    EXPECT_EQ(rows[1].value, QStringLiteral("17,5 °C (01.06.2024 01:00)"));
    EXPECT_EQ(rows[4].label, QStringLiteral("T вне нормы"));
    EXPECT_EQ(rows[4].value, QStringLiteral("1 ч 15 мин"));
}
