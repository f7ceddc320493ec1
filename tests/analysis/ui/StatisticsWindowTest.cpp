/*
 * Drives TfStatistics on an analysis file with one warm internal minute, one humid external minute
 * and a five-minute gap. The summary pane is compared with statisticsText::summary of
 * computeStatistics on the same file, so the window is checked against what the analysis computes.
 * The rgStatSensor radio group picks the sensor and recomputes on a click or an arrow key.
 * showStatistics and open load a span, and errors go to ScriptedDialogs.
 */
#include "analysis/PeriodStatistics.h"
#include "analysis/StatisticsText.h"
#include "analysis/ui/TfStatistics.h"
#include "widgets/RadioGroup.h"
#include "support/ScriptedDialogs.h"

#include "../AnalysisTestFile.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace th;
using th::test::minuteAt;

namespace {

const QDate kDay(2020, 3, 2);

// Collects the texts of every column of a top-level row, or an empty list when there is no such
// row, so a comparison fails plainly.
QStringList rowTexts(const QTreeWidget *view, int row)
{
    QStringList texts;
    const QTreeWidgetItem *item = view->topLevelItem(row);
    for (int c = 0; item && c < item->columnCount(); ++c)
        texts << item->text(c);
    return texts;
}

// An instrument whose internal sensor runs warm at 10:05 and whose external
// sensor runs humid at 10:10; no readings from 10:20 to 10:24.
class StatisticsWindowTest : public th::test::AnalysisFileTest
{
protected:
    void SetUp() override
    {
        AnalysisFileTest::SetUp();
        // Record i is the minute 10:00 plus i, so index 5 is 10:05, index 10 is 10:10 and indexes
        // 20 to 24 are 10:20 to 10:24.
        std::vector<MinuteRecord> records = th::test::calmReadings(minuteAt(kDay, 10), 30);
        // 270 tenths is 27.0 °C, which later shows as the peak "27,0 °C".
        records[5].T_Int = 270;
        records[10].Rh_ext = 410;
        records.erase(records.begin() + 20, records.begin() + 25);
        writeFile(records);
        // The window is shown and exposed before loading, so mouse and key clicks reach its
        // buttons.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.showStatistics(path, kNumber, SensorSide::Internal, span);
    }

    QString summaryOf(SensorSide sensor) const
    {
        // Recomputes from the file the way the window should, joined by newlines as the pane shows
        // it.
        return statisticsText::summary(computeStatistics(path, sensor, span), kNumber).join(QLatin1Char('\n'));
    }

    QRadioButton *sensorButton(int item) const
    {
        // Button 0 is the internal sensor and button 1 the external one, as the tests use them. A
        // missing index gives a null pointer.
        return window.rgStatSensor->findChildren<QRadioButton *>().value(item);
    }

    const MinuteSpan span = MinuteSpan::ofDays(kDay, kDay);
    th::test::ScriptedDialogs dialogs;
    // Members are built in declaration order, so dialogs exists before the window is given it.
    TfStatistics window{dialogs};
};

} // namespace

TEST_F(StatisticsWindowTest, ShowsTheSummaryTheExcursionsAndTheGaps)
{
    EXPECT_EQ(window.reSummary->toPlainText(), summaryOf(SensorSide::Internal));
    EXPECT_TRUE(sensorButton(0)->isChecked());
    ASSERT_EQ(window.tvExcursions->topLevelItemCount(), 1);
    // A single-minute excursion: it starts and ends at 10:05, lasts 1 minute and peaks at 27,0 °C
    // at 10:05.
    EXPECT_EQ(rowTexts(window.tvExcursions, 0),
              (QStringList{QStringLiteral("температура"), QStringLiteral("02.03.2020 10:05"),
                           QStringLiteral("02.03.2020 10:05"), QStringLiteral("1"), QStringLiteral("27,0 °C"),
                           QStringLiteral("02.03.2020 10:05")}));
    ASSERT_EQ(window.tvGaps->topLevelItemCount(), 1);
    // The gap 10:20 to 10:24 counts both ends, giving 5 minutes.
    EXPECT_EQ(rowTexts(window.tvGaps, 0), (QStringList{QStringLiteral("02.03.2020 10:20"),
                                                       QStringLiteral("02.03.2020 10:24"), QStringLiteral("5")}));
    EXPECT_EQ(window.tvExcursions->headerItem()->text(4), QStringLiteral("Пик"));
}

TEST_F(StatisticsWindowTest, AClickOnTheOtherSensorShowsItsStatistics)
{
    QTest::mouseClick(sensorButton(1), Qt::LeftButton);
    EXPECT_EQ(window.reSummary->toPlainText(), summaryOf(SensorSide::External));
    ASSERT_EQ(window.tvExcursions->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(window.tvExcursions, 0).value(0), QStringLiteral("влажность"));
    // Switching sensors raises no message.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(StatisticsWindowTest, ArrowKeysMoveBetweenTheSensors)
{
    sensorButton(0)->setFocus();
    QTest::keyClick(sensorButton(0), Qt::Key_Down);
    EXPECT_TRUE(sensorButton(1)->isChecked());
    EXPECT_EQ(window.reSummary->toPlainText(), summaryOf(SensorSide::External));
    QTest::keyClick(sensorButton(1), Qt::Key_Up);
    EXPECT_EQ(window.reSummary->toPlainText(), summaryOf(SensorSide::Internal));
}

TEST_F(StatisticsWindowTest, AFileGoneSinceShowsTheErrorAndEmptyLists)
{
    // The file is removed after the window has loaded it, so the next sensor switch reads it again
    // and fails. The message names the path, and the panes are emptied rather than keeping the old
    // sensor's figures.
    ASSERT_TRUE(QFile::remove(path));
    QTest::mouseClick(sensorButton(1), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(path)) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(window.reSummary->toPlainText().isEmpty());
    EXPECT_EQ(window.tvExcursions->topLevelItemCount(), 0);
    EXPECT_EQ(window.tvGaps->topLevelItemCount(), 0);
}

TEST_F(StatisticsWindowTest, EscapeOrTheCloseButtonClosesTheWindow)
{
    // Escape hides the window, and so does bClose after it is shown again.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    QTest::mouseClick(window.bClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StatisticsWindowTest, OpensOnARequestWithTheFirstSensorOfItsChoice)
{
    window.hide();
    // open returns true, shows the window and checks the first sensor of the choice: External
    // selects button 1.
    ASSERT_TRUE(window.open({path, kNumber, SensorChoice::External, kDay, kDay}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(sensorButton(1)->isChecked());
    EXPECT_EQ(window.reSummary->toPlainText(), summaryOf(SensorSide::External));
}

TEST_F(StatisticsWindowTest, ARequestForAMissingFileShowsTheErrorAndNoWindow)
{
    window.hide();
    // A missing file makes open return false, leaves the window hidden and raises one error.
    EXPECT_FALSE(
        window.open({folder.filePath(QStringLiteral("missing.THD")), kNumber, SensorChoice::Both, kDay, kDay}));
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
}
