#include "analysis/ChartTestReadings.h"

#include "analysis/ChartSeries.h"
#include "common/Errors.h"
#include "reports/ChartImage.h"
#include "reports/ChartRenderer.h"
#include "reports/ChartStyle.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace th;
using namespace th::test;

namespace {

// 600 minutes of steady readings (20.0 °C, 50.0 %) with a one-minute spike to
// 30.0 °C at minute 300 and no readings at minutes 400 to 449.
constexpr int kMinutes = 600;
constexpr int kSpike = 300;
constexpr int kGapFirst = 400;
constexpr int kGapEnd = 450;

ChartSeries knownSeries()
{
    std::vector<MinuteRecord> records = steadyReadings(kChartStart, kMinutes);
    records[kSpike].T_Int = 300;
    records.erase(records.begin() + kGapFirst, records.begin() + kGapEnd);
    return ChartSeries(MinuteReadings::fromRecords(minutesFrom(kChartStart, kMinutes), records));
}

class ChartImageTest : public ::testing::Test
{
protected:
    // A picture whose panes are `plotWidth` columns wide.
    QImage render(MinuteSpan span, int plotWidth)
    {
        size = QSize(ChartLayout::kValueLabelWidth + plotWidth + ChartLayout::kRightMargin, 420);
        frame.span = span;
        frame.sensors = SensorChoice::Internal;
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        renderer.paint(painter, size, frame);
        geometry = renderer.geometry(size, frame);
        return image;
    }

    int yOf(double celsius) const
    {
        return static_cast<int>(std::lround(geometry.yOf(RangeKind::Temperature, celsius)));
    }

    // Rows of the temperature pane at column x that show the red curve, whole
    // or blended into the background (the frame and the missing strip left out).
    int redRowsAt(const QImage &image, int x) const
    {
        const QRect pane = geometry.layout.temperaturePane;
        int rows = 0;
        for (int y = pane.top() + 1; y < pane.bottom() - chartStyle::kMissingStrip; ++y) {
            const QColor c = image.pixelColor(x, y);
            rows += c.red() > 200 && c.green() < 200 && std::abs(c.green() - c.blue()) < 10 ? 1 : 0;
        }
        return rows;
    }

    const ChartSeries series = knownSeries();
    const ChartRenderer renderer{series};
    ChartFrame frame;
    QSize size;
    ChartGeometry geometry;
    const QColor red = chartStyle::curve(SensorSide::Internal, RangeKind::Temperature);
};

} // namespace

TEST_F(ChartImageTest, SpikeAndGapShowWhenColumnsHoldSeveralMinutes)
{
    const QImage image = render(series.period(), 200); // three minutes a column
    const int left = geometry.layout.plotLeft();
    const int spike = left + geometry.columns.columnOf(kChartStart + kSpike);

    // The spike's column is red from the steady value up to 30 °C.
    for (int y = yOf(30.0); y <= yOf(20.0); ++y)
        ASSERT_EQ(image.pixelColor(spike, y), red) << "row " << y;
    EXPECT_NE(image.pixelColor(spike, yOf(30.0) - 2), red);
    // Its neighbours show only the steady value.
    EXPECT_EQ(redRowsAt(image, spike - 2), 1);
    EXPECT_EQ(image.pixelColor(spike - 2, yOf(20.0)), red);

    // Columns wholly inside the gap hold no curve and are marked missing along the pane's bottom.
    const int gapFirst = left + geometry.columns.columnOf(kChartStart + kGapFirst) + 1;
    const int gapLast = left + geometry.columns.columnOf(kChartStart + kGapEnd - 1) - 1;
    ASSERT_LT(gapFirst, gapLast);
    for (int x = gapFirst; x <= gapLast; ++x) {
        EXPECT_EQ(redRowsAt(image, x), 0) << "column " << x - left;
        EXPECT_EQ(image.pixelColor(x, geometry.layout.temperaturePane.bottom() - 1), chartStyle::missing);
    }
    EXPECT_EQ(image.pixelColor(gapFirst - 3, yOf(20.0)), red);
    EXPECT_NE(image.pixelColor(gapFirst - 3, geometry.layout.temperaturePane.bottom() - 1), chartStyle::missing);
}

TEST_F(ChartImageTest, GapBreaksTheLineWhenMinutesSpanSeveralColumns)
{
    // Minutes 390 to 469 on 320 columns: four columns a minute.
    const QImage image = render(minutesFrom(kChartStart + 390, 80), 320);
    const int left = geometry.layout.plotLeft();
    const auto middleOf = [&](DeviceMinute minute) { return static_cast<int>(geometry.xOf(kChartStart + minute)); };
    EXPECT_GT(redRowsAt(image, middleOf(395)), 0);
    EXPECT_GT(redRowsAt(image, middleOf(455)), 0);
    // No line is drawn across the gap, from a little after the last reading to a little before the next.
    for (int x = middleOf(kGapFirst); x <= middleOf(kGapEnd - 1); ++x)
        ASSERT_EQ(redRowsAt(image, x), 0) << "column " << x - left;
}

TEST_F(ChartImageTest, SavesPngOrPdfByTheExtension)
{
    QTemporaryDir dir;
    frame.span = series.period();
    const QSize pictureSize(640, 400);
    saveChartImage(dir.filePath(QStringLiteral("chart.PNG")), renderer, frame, pictureSize);
    const QImage png(dir.filePath(QStringLiteral("chart.PNG")));
    EXPECT_EQ(png.size(), pictureSize);

    saveChartImage(dir.filePath(QStringLiteral("chart.pdf")), renderer, frame, pictureSize);
    QFile pdf(dir.filePath(QStringLiteral("chart.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    EXPECT_THROW(saveChartImage(dir.filePath(QStringLiteral("chart.jpg")), renderer, frame, pictureSize), Error);
    EXPECT_THROW(saveChartImage(dir.filePath(QStringLiteral("no/such/folder/chart.png")), renderer, frame, pictureSize),
                 FileError);
}
