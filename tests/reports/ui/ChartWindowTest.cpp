/*
 * Drives the chart window through its ChartView on a database file holding three days of minute
 * readings. The tests cover opening, zooming and panning by wheel, keys, drag and drawn rectangle,
 * the pointer's status line, the excursion list and statistics, saving an image and a failed open.
 * SetUp writes the readings, opens the window with scripted dialogs, waits until it is exposed and
 * finds the view. The helpers read the span and the geometry back from the view, so every
 * pixel-based expectation uses the same geometry the view draws with. Messages go to the scripted
 * dialogs, and tests check dialogs.messages.
 */
#include "database/DbTestFile.h"
#include "support/ScriptedDialogs.h"

#include "database/DbFile.h"
#include "reports/ChartNavigation.h"
#include "reports/ui/ChartSidePanel.h"
#include "reports/ui/ChartView.h"
#include "reports/ui/TfChart.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace th;

namespace {

const QDate kFirstDay(2024, 6, 1);
const QDate kLastDay(2024, 6, 3);
// 4320 minutes: June 1, 2 and 3, each of 1440 minutes.
constexpr int kMinutes = 3 * 1440;
// The internal sensor is too warm (27.0 °C against 15-25 °C) from 01:00 to 01:29 of the second day.
constexpr int kExcursionFirst = 1440 + 60;
// Minutes 1500 to 1529 from start, that is 01:00 to 01:29 on June 2.
constexpr int kExcursionMinutes = 30;
// The side panel's row of the minutes out of range of the temperature.
constexpr int kTemperatureOutOfRangeRow = 6;

// Three days of readings, every minute, within range but for one excursion.
class ChartWindowTest : public th::test::DbFileTestBase
{
protected:
    void SetUp() override
    {
        DbFileTestBase::SetUp();
        // start is the device minute of midnight at the beginning of the first day.
        start = date2min(toDateTime(kFirstDay));
        const DbFile file = createFile(start);
        std::vector<MinuteRecord> records;
        for (int i = 0; i < kMinutes; ++i) {
            MinuteRecord r;
            r.minute = start + static_cast<DeviceMinute>(i);
            r.rangeWord = rangeWord(4, 6, 1, 3); // internal 15-25 °C, 40-60 %; external 2-8 °C, 30-50 %
            // Values are in tenths, as the expected texts show: 270 reads as 27,0 °C and 200 as
            // 20,0 °C. Likewise Rh_int 500 is 50,0 %, T_ext 50 is 5,0 °C and Rh_ext 400 is 40,0 %.
            r.T_Int = i >= kExcursionFirst && i < kExcursionFirst + kExcursionMinutes ? 270 : 200;
            r.Rh_int = 500;
            r.T_ext = 50;
            r.Rh_ext = 400;
            r.rangeChecking = 1;
            records.push_back(r);
        }
        // The second argument is the last minute written, start + 4319.
        file.writeSlots(records, records.back().minute);

        window = std::make_unique<TfChart>(dialogs);
        // A fixed size fixes the plot width that the pixel offsets below depend on.
        window->resize(1100, 700);
        ASSERT_TRUE(
            window->open({path, QStringLiteral("TH-01_____001234"), SensorChoice::Internal, kFirstDay, kLastDay}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = window->findChild<ChartView *>(QStringLiteral("chartView"));
        ASSERT_NE(view, nullptr);
    }

    MinuteSpan whole() const { return {start, start + kMinutes}; }
    MinuteSpan visible() const { return view->visibleSpan(); }
    // Recomputed on each call from the view's current size and frame, so it follows every zoom and
    // pan.
    ChartGeometry geometry() const { return view->renderer()->geometry(view->size(), view->pictureFrame()); }
    // A point in the temperature pane at a share of its width.
    QPoint inTemperaturePane(double share) const
    {
        const QRect pane = geometry().layout.temperaturePane;
        // For a share of 0.25, the point lies a quarter of the way across the pane, at its
        // vertical centre.
        return {pane.left() + static_cast<int>(share * pane.width()), pane.center().y()};
    }
    void turnWheel(QPoint at, int degreesTimesEight)
    {
        // The angle delta is in eighths of a degree, so 120 is one 15° notch. A positive value
        // zooms in, as the tests expect.
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, degreesTimesEight), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event synchronously, so visible() already shows its effect.
        QApplication::sendEvent(view, &wheel);
    }
    template <typename T>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT: a missing child reports its name and the helper returns
        // nullptr.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString visibleReadings(SensorSide side = SensorSide::Internal) const
    {
        // Row 0 of the statistics is the count of readings in the visible span, written "N из M".
        return window->findChild<ChartSidePanel *>()->statisticsValue(side, 0);
    }

    th::test::ScriptedDialogs dialogs;
    DeviceMinute start = 0;
    std::unique_ptr<TfChart> window;
    ChartView *view = nullptr;
};

} // namespace

TEST_F(ChartWindowTest, OpensOnTheWholePeriodWithItsStatisticsAndExcursions)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("График"));
    EXPECT_EQ(visible(), whole());
    // The thousands are grouped with a non-breaking space: all 4320 readings are visible.
    EXPECT_EQ(visibleReadings(), QStringLiteral("4\u00A0320 из 4\u00A0320"));
    const QListWidget *excursions = child<QListWidget>("lbExcursions");
    ASSERT_EQ(excursions->count(), 1);
    // The end time is the excursion's last minute, 01:29, although it lasts 30 minutes.
    EXPECT_EQ(excursions->item(0)->text(), QStringLiteral("02.06.2024 01:00 – 01:29, T внутр., 30 мин, пик 27,0 °C"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ChartWindowTest, WheelZoomsAroundThePointerAndDragPans)
{
    const QPoint at = inTemperaturePane(0.25);
    // Columns are counted from the plot's left edge, so the pointer's x is shifted by plotLeft.
    const std::optional<DeviceMinute> under = geometry().columns.minuteAt(at.x() - geometry().layout.plotLeft());
    ASSERT_TRUE(under);
    turnWheel(at, 120);
    EXPECT_EQ(visible().minutes(), std::llround(kMinutes * ChartView::kWheelZoom));
    // The minute under the pointer stays under it, to within a column.
    const std::optional<DeviceMinute> still = geometry().columns.minuteAt(at.x() - geometry().layout.plotLeft());
    ASSERT_TRUE(still);
    // The minute under the pointer may move by at most 7 minutes.
    EXPECT_LE(std::abs(std::int64_t(*still) - std::int64_t(*under)), 7);
    turnWheel(at, -120);
    turnWheel(at, -120);
    // Two notches out bring the span back to exactly the whole period.
    EXPECT_EQ(visible(), whole());

    // Zoomed in, a drag to the right moves the span to earlier minutes.
    turnWheel(at, 3 * 120);
    const MinuteSpan before = visible();
    // Minutes per pixel of the zoomed span. A 100-pixel drag should move the first minute by 100
    // times this, within one minute.
    const double minutesPerPixel = static_cast<double>(before.minutes()) / geometry().layout.plotWidth();
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseMove(view, at + QPoint(100, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(100, 0));
    EXPECT_EQ(visible().minutes(), before.minutes());
    EXPECT_NEAR(double(before.first) - visible().first, 100 * minutesPerPixel, 1.0);
}

TEST_F(ChartWindowTest, KeysPanAndZoomAndDoubleClickOrTheButtonShowTheWholePeriod)
{
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Plus);
    // Plus halves the span around its centre: 1080 to 3240 minutes after start.
    EXPECT_EQ(visible(), (MinuteSpan{start + kMinutes / 4, start + 3 * kMinutes / 4}));
    QTest::keyClick(view, Qt::Key_Right);
    // Right pans by 216 minutes, a tenth of the 2160 visible minutes.
    EXPECT_EQ(visible(), (MinuteSpan{start + kMinutes / 4 + kMinutes / 20, start + 3 * kMinutes / 4 + kMinutes / 20}));
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    // Two Lefts from +216 give −216, so the first minute is start + 864.
    EXPECT_EQ(visible().first, start + kMinutes / 4 - kMinutes / 20);
    QTest::keyClick(view, Qt::Key_Minus);
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(visible(), whole());

    QTest::keyClick(view, Qt::Key_Plus);
    QTest::mouseDClick(view, Qt::LeftButton, {}, inTemperaturePane(0.5));
    EXPECT_EQ(visible(), whole());

    QTest::keyClick(view, Qt::Key_Plus);
    QTest::keyClick(view, Qt::Key_Plus);
    QTest::mouseClick(child<QPushButton>("bWholePeriod"), Qt::LeftButton);
    EXPECT_EQ(visible(), whole());
}

TEST_F(ChartWindowTest, DrawnRectangleZoomsToItsMinutesAndValues)
{
    const ChartGeometry g = geometry();
    const QRect pane = g.layout.temperaturePane;
    const QPoint from(pane.left() + 100, pane.top() + 20);
    const QPoint to(pane.left() + 300, pane.bottom() - 20);
    // The rectangle runs from the minutes of column 100 through the end of column 300, in plot
    // coordinates. The values at its top and bottom pixels become the new temperature range.
    const DeviceMinute first = *g.columns.minuteAt(100);
    const DeviceMinute end = g.columns.minutesOf(300).end;
    const double top = g.valueAt(RangeKind::Temperature, from.y());
    const double bottom = g.valueAt(RangeKind::Temperature, to.y());

    QTest::mousePress(view, Qt::RightButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::RightButton, {}, to);
    EXPECT_EQ(visible(), (MinuteSpan{first, end}));
    const ValueRange shown = geometry().temperature;
    EXPECT_NEAR(shown.max, top, 1e-9);
    EXPECT_NEAR(shown.min, bottom, 1e-9);

    // Esc drops a rectangle being drawn; nothing changes.
    const MinuteSpan zoomed = visible();
    // Shift with the left button also draws a rectangle; Esc pressed before the release drops it.
    QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(view, to);
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, to);
    EXPECT_EQ(visible(), zoomed);
}

TEST_F(ChartWindowTest, PointerShowsTheReadingInTheStatusLine)
{
    // Zoomed in to minutes that span several columns: the minute under the pointer is exact.
    const MinuteSpan excursion{start + kExcursionFirst, start + kExcursionFirst + kExcursionMinutes};
    // 90 minutes over the plot width spread each minute over several columns, so xOf hits exactly
    // the minute aimed at.
    view->showSpan({excursion.first - 30, excursion.end + 30});
    const ChartGeometry g = geometry();
    const QPoint over(static_cast<int>(g.xOf(excursion.first + 5)), g.layout.humidityPane.center().y());
    QTest::mouseMove(view, over);
    EXPECT_EQ(view->cursorMinute(), excursion.first + 5);
    // Minute 5 of the excursion shows 27,0 °C with its range and the out-of-range mark, although
    // the pointer is in the humidity pane.
    EXPECT_EQ(child<QLabel>("lStatus")->text(),
              QStringLiteral(
                  "02.06.2024 01:05   Внутренний: T 27,0 °C (норма 15-25, вне нормы), Rh 50,0 % (норма 40-60)"));

    QTest::mouseClick(child<QRadioButton>("rbBoth"), Qt::LeftButton);
    // With both sensors shown, the external reading is appended to the status line.
    EXPECT_TRUE(child<QLabel>("lStatus")->text().endsWith(
        QStringLiteral("Внешний: T 5,0 °C (норма 2-8), Rh 40,0 % (норма 30-50)")));
}

TEST_F(ChartWindowTest, ClickOnAnExcursionZoomsToItAndTheStatisticsFollow)
{
    QListWidget *excursions = child<QListWidget>("lbExcursions");
    const QRect item = excursions->visualItemRect(excursions->item(0));
    QTest::mouseClick(excursions->viewport(), Qt::LeftButton, {}, item.center());

    constexpr auto kMargin = static_cast<DeviceMinute>(kExcursionMargin);
    // The clicked excursion is shown with kExcursionMargin minutes added on each side.
    const MinuteSpan expected{start + kExcursionFirst - kMargin, start + kExcursionFirst + kExcursionMinutes + kMargin};
    EXPECT_EQ(visible(), expected);
    // The statistics update later than the span, hence the wait. The 150 readings, one per minute,
    // equal the excursion's 30 minutes plus both margins.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleReadings() == QStringLiteral("150 из 150"); }))
        << visibleReadings().toStdString();
    EXPECT_EQ(window->findChild<ChartSidePanel *>()->statisticsValue(SensorSide::Internal, kTemperatureOutOfRangeRow),
              QStringLiteral("30 мин"));
    ASSERT_EQ(excursions->count(), 1);

    // Both sensors: the external sensor's figures appear beside them.
    QTest::mouseClick(child<QRadioButton>("rbBoth"), Qt::LeftButton);
    EXPECT_EQ(visibleReadings(SensorSide::External), QStringLiteral("150 из 150"));
    EXPECT_EQ(visible(), expected);
}

TEST_F(ChartWindowTest, TheExcursionListFollowsTheVisibleSpan)
{
    // A rectangle over the first day, before the excursion: no excursion is listed.
    const ChartGeometry g = geometry();
    const QRect pane = g.layout.temperaturePane;
    const QPoint from(pane.left() + 2, pane.top() + 2);
    // A quarter of the pane's width covers about the first 1080 minutes, ending before minute 1500
    // where the excursion starts.
    const QPoint to(pane.left() + pane.width() / 4, pane.bottom() - 2);
    QTest::mousePress(view, Qt::RightButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::RightButton, {}, to);
    ASSERT_LT(visible().end, start + kExcursionFirst);
    const QListWidget *excursions = child<QListWidget>("lbExcursions");
    // The list empties later than the zoom, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return excursions->count() == 0; }));
    EXPECT_EQ(window->findChild<ChartSidePanel *>()->statisticsValue(SensorSide::Internal, kTemperatureOutOfRangeRow),
              QStringLiteral("0 мин"));

    QTest::mouseDClick(view, Qt::LeftButton, {}, inTemperaturePane(0.5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return excursions->count() == 1; }));
}

TEST_F(ChartWindowTest, SavesTheVisibleChartAsAnImage)
{
    QTemporaryDir out;
    QString answer = out.filePath(QStringLiteral("chart.png"));
    // The lambda captures answer by reference, so reassigning answer changes the path of the next
    // save.
    window->askImagePath = [&] { return answer; };
    QTest::mouseClick(child<QPushButton>("bSaveImage"), Qt::LeftButton);
    const QImage saved(answer);
    // The saved picture has the view's size.
    EXPECT_EQ(saved.size(), view->size());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    answer = out.filePath(QStringLiteral("chart.gif"));
    QTest::mouseClick(child<QPushButton>("bSaveImage"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    // Saving as .gif shows one error message and leaves no file behind.
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(ChartWindowTest, UnreadableFileLeavesTheWindowAsItWas)
{
    const MinuteSpan before = visible();
    // The open fails on a missing file, shows exactly one error, and keeps the span already shown.
    EXPECT_FALSE(window->open({folder.filePath(QStringLiteral("missing.THD")), QStringLiteral("X"),
                               SensorChoice::Internal, kFirstDay, kLastDay}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(visible(), before);
}
