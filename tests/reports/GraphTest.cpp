/*
 * Builds graph PDFs through Graphs from readings written by the fixture, and checks them through
 * extracted words and rendered pixels. The checks cover page size and title position, the hour and
 * date labels on the time axis, the next check date, and the curve and grid colours. They also
 * cover the split of long periods into 14-day documents, the warning when one document is asked to
 * cover more, the axes of a day without readings, and the single tall graph drawn when humidity is
 * off. Positions are given in page units and converted with kPointsPerUnit.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"
#include "ReportFixture.h"

#include "reports/Graphs.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace th {
namespace {

using test::internalReading;
using test::kPointsPerUnit;
using test::minuteOf;
using test::PdfWord;

// Four page units of slack, in points, for word positions.
constexpr double kTolerance = 4 * kPointsPerUnit;
const QDate kDay(2020, 6, 1);

// Collects the word texts so that a title split into words can be searched as one joined string.
QStringList textsOf(const QList<PdfWord> &words)
{
    QStringList texts;
    for (const PdfWord &w : words)
        texts << w.text;
    return texts;
}

// Pixels of a rendered page close to a colour.
int pixelsNear(const QImage &image, const QColor &colour, int tolerance = 40)
{
    // A pixel counts only when each of red, green and blue differs from the colour by less than
    // the tolerance.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < tolerance && std::abs(c.green() - colour.green()) < tolerance
                && std::abs(c.blue() - colour.blue()) < tolerance)
                ++count;
        }
    }
    return count;
}

class GraphTest : public test::PdfReportFixture
{
protected:
    // Each call builds a fresh Graphs on the fixture's dialogs, clock and output, so created files
    // and messages collect in the fixture.
    Graphs graphs(const ReportRequest &r) { return Graphs(r, ReportServices{dialogs, clock, output}); }

    // A day of readings with a daily swing, range masks 4 (15-25 °C) and 3 (30-50 %).
    void writeSwingingDay(const QDate &day, int missingMinute = -1)
    {
        std::vector<MinuteRecord> records;
        for (int m = 0; m < kMinutesPerDay; ++m) {
            if (m == missingMinute)
                continue;
            // In tenths, the temperature swings between 16.0 and 24.0 °C over the day, inside mask
            // 4, and the humidity climbs from 45.0 to 50.9 % within each hour. missingMinute is
            // skipped; the default of -1 skips nothing.
            const int t = 200 + static_cast<int>(40 * std::sin(m * 2 * M_PI / kMinutesPerDay));
            records.push_back(internalReading(minuteOf(day, m), t, 450 + (m % 60), 4, 3));
        }
        writeReadings(records);
    }
};

TEST_F(GraphTest, DayGraphTitleHoursAndPicture)
{
    writeSwingingDay(kDay);
    graphs(request()).BuildGraphForDate(kDay);
    ASSERT_EQ(createdFiles.size(), 1);
    const QString file = createdFiles.first();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("_СутЗнач_SI-7______000042_20_05_2024")));

    // 842 by 595 points is an A4 page in landscape.
    const QSizeF page = test::pdfPageSize(file);
    EXPECT_NEAR(page.width(), 842, 1);
    EXPECT_NEAR(page.height(), 595, 1);

    const QList<PdfWord> words = test::pdfWords(file);
    const auto first = test::findWord(words, QStringLiteral("Графическое"));
    const auto date = test::findWord(words, QStringLiteral("01.06.2020"));
    ASSERT_TRUE(first && date);
    // The title, from its first word to the date, is centred on x = 3100 units and starts at y =
    // 1300.
    EXPECT_NEAR((first->xMin + date->xMax) / 2, 3100 * kPointsPerUnit, kTolerance);
    EXPECT_NEAR(first->yMin, 1300 * kPointsPerUnit, kTolerance);

    // Hour labels 00:00 to 22:00 under each graph, no date labels.
    QStringList hours;
    for (const PdfWord &w : words) {
        // Hour labels are five characters with a colon at y = 2880, which is 40 units above the
        // bottom of the 1420-unit band that starts at 1500.
        if (w.text.size() == 5 && w.text.at(2) == QLatin1Char(':')
            && std::abs(w.yMin / kPointsPerUnit - (1500 + 1420 - 40)) < 4)
            hours << w.text;
    }
    // Only the labels at that height are collected: twelve of them, two hours apart.
    EXPECT_EQ(hours.size(), 12);
    EXPECT_EQ(hours.value(0), QStringLiteral("00:00"));
    EXPECT_EQ(hours.value(4), QStringLiteral("08:00"));
    EXPECT_EQ(hours.value(11), QStringLiteral("22:00"));
    EXPECT_FALSE(test::findWord(words, QStringLiteral("01.06")));

    // The day graph's next check date: 730 days after production on 15.03.2019.
    EXPECT_TRUE(test::findWord(words, QStringLiteral("14.03.2021")));

    const QImage picture = test::renderPdfInColour(file, 100, QRect(0, 0, 1170, 827));
    // Each check counts pixels near one drawing colour, and the numbers are lower bounds, not
    // exact counts.
    EXPECT_GT(pixelsNear(picture, QColor(255, 0, 0)), 500) << "red temperature curve";
    EXPECT_GT(pixelsNear(picture, QColor(0, 0, 255)), 500) << "blue humidity curve";
    EXPECT_GT(pixelsNear(picture, QColor(0, 128, 0), 30), 200) << "green limit lines";
    EXPECT_GT(pixelsNear(picture, QColor(192, 192, 192), 20), 1000) << "silver grid";
}

TEST_F(GraphTest, TwoDayPeriodShowsTwelveHourLabelsDatesAndStoredCheckDate)
{
    writeSwingingDay(kDay);
    writeSwingingDay(kDay.addDays(1));
    // The end date is one past the last day shown, since the title reads 01.06.2020..02.06.2020.
    graphs(request()).BuildGraphForLongDates(kDay, kDay.addDays(2));
    ASSERT_EQ(createdFiles.size(), 1);
    const QList<PdfWord> words = test::pdfWords(createdFiles.first());
    QStringList labels;
    for (const PdfWord &w : words) {
        // Hour labels every 12 hours sit at the hour-label height, and dates sit 60 units below
        // the band's bottom edge.
        if (std::abs(w.yMin / kPointsPerUnit - (1500 + 1420 - 40)) < 4)
            labels << w.text;
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("00:00"), QStringLiteral("12:00"), QStringLiteral("00:00"),
                                   QStringLiteral("12:00")}));
    QStringList dates;
    for (const PdfWord &w : words) {
        if (std::abs(w.yMin / kPointsPerUnit - (1500 + 1420 + 60)) < 4)
            dates << w.text;
    }
    EXPECT_EQ(dates, (QStringList{QStringLiteral("01.06"), QStringLiteral("02.06")}));
    EXPECT_TRUE(textsOf(words).join(QLatin1Char(' ')).contains(QStringLiteral("01.06.2020..02.06.2020")));
    // Unlike the day graph's computed 14.03.2021, the period graph prints the stored date.
    EXPECT_TRUE(test::findWord(words, QStringLiteral("15.03.2021"))); // stored next check date
}

TEST_F(GraphTest, LongPeriodsGoFourteenDaysADocument)
{
    struct Split
    {
        int days;
        int documents;
    };
    // Fourteen days fill one document, so 15 days need 2 and 70 need 5. createdFiles is cleared so
    // that each count belongs to one run.
    for (const Split s : {Split{1, 1}, Split{14, 1}, Split{15, 2}, Split{70, 5}}) {
        createdFiles.clear();
        graphs(request()).BuildGraphForLongDates(kDay, kDay.addDays(s.days));
        EXPECT_EQ(createdFiles.size(), s.documents) << s.days;
    }
    const QString lastTitle = textsOf(test::pdfWords(createdFiles.last())).join(QLatin1Char(' '));
    // The fifth of the 70-day documents covers days 56 to 69.
    EXPECT_TRUE(
        lastTitle.contains(shortDateText(kDay.addDays(56)) + QStringLiteral("..") + shortDateText(kDay.addDays(69))))
        << lastTitle.toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GraphTest, OneDocumentOfMoreThan14DaysKeepsTheLastFourteen)
{
    // Twenty days are asked for in one document. A warning is shown, and only the last 14, days 6
    // to 19, are drawn.
    graphs(request()).BuildGraphForDates(kDay, kDay.addDays(20));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Максимальная длина печати - 14 дней"));
    const QString title = textsOf(test::pdfWords(createdFiles.value(0))).join(QLatin1Char(' '));
    EXPECT_TRUE(title.contains(shortDateText(kDay.addDays(6)) + QStringLiteral("..") + shortDateText(kDay.addDays(19))))
        << title.toStdString();
}

TEST_F(GraphTest, DayWithoutReadingsHasAxesFromAboutMinusOneToOne)
{
    // Five days before production there are no readings, so the axes fall back to about -1 to 1,
    // with labels 1,0 and 0,0, and no red curve is drawn.
    graphs(request()).BuildGraphForDate(test::kProductionDay.addDays(-5));
    ASSERT_EQ(createdFiles.size(), 1);
    const QStringList texts = textsOf(test::pdfWords(createdFiles.first()));
    EXPECT_TRUE(texts.contains(QStringLiteral("1,0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0,0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("T,C")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rh,%")));
    const QImage picture = test::renderPdfInColour(createdFiles.first(), 50, QRect(0, 0, 585, 413));
    EXPECT_EQ(pixelsNear(picture, QColor(255, 0, 0)), 0);
}

TEST_F(GraphTest, HumidityOffDrawsOneTallGraph)
{
    writeSwingingDay(kDay);
    ReportRequest r = request();
    r.humidityShown = false;
    graphs(r).BuildGraphForDate(kDay);
    const QString file = createdFiles.value(0);
    const QList<PdfWord> words = test::pdfWords(file);
    EXPECT_FALSE(test::findWord(words, QStringLiteral("Rh,%")));
    const auto midnight = test::findWord(words, QStringLiteral("00:00"));
    ASSERT_TRUE(midnight);
    // Without the humidity graph the temperature band is 2920 units tall, so the hour labels sit
    // at 1500 + 2920 - 40.
    EXPECT_NEAR(midnight->yMin, (1500 + 2920 - 40) * kPointsPerUnit, kTolerance);
    // The frame's bottom edge at y = 4470 is silver across the page.
    const QImage edge = test::renderPdfInColour(file, 600, QRect(1000, 4465, 2000, 10));
    EXPECT_GT(pixelsNear(edge, QColor(192, 192, 192), 30), 1000);
    // No blue pixels means no humidity curve was drawn.
    EXPECT_EQ(pixelsNear(test::renderPdfInColour(file, 50, QRect(0, 0, 585, 413)), QColor(0, 0, 255)), 0);
}

} // namespace
} // namespace th
