#include "app/ui/MainWindowFixture.h"
#include "card/RangeMask.h"
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/DetailedTable.h"
#include "database/ui/TfDetailedTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace th;

namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const QDate kProductionDay(2019, 3, 10);
const QDate kFirstDay(2019, 3, 12);
const QDate kLastDay(2019, 3, 14);

DeviceMinute minuteOf(const QDate &day, int hour = 0, int minute = 0)
{
    return date2min(toDateTime(day)) + static_cast<DeviceMinute>(hour * 60 + minute);
}

MinuteRecord reading(DeviceMinute minute)
{
    MinuteRecord r;
    r.minute = minute;
    r.rangeWord = rangeWord(4, 2, 4, 2); // 15-25 °C, 40-50 %
    r.Rh_ext = 450;
    r.T_ext = 205;
    r.Rh_int = 440;
    r.T_Int = 210;
    r.rangeChecking = 1;
    return r;
}

// The instrument has readings in every minute of 12.03.2019 and 13.03.2019 and
// at 08:00 of 14.03.2019; on the first day the readings of 10:00 and 11:00 are
// too warm.
class DetailedTableWindowTest : public th::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        TfMain &main = startRun();
        QCoreApplication::processEvents(); // the start's own list refresh, before the list is filled here
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("db"))));
        main.eDataDir->setText(folder.filePath(QStringLiteral("db")));
        path = folder.filePath(QStringLiteral("db/") + kNumber + QStringLiteral(".THD"));
        const DbFile file(path);
        file.create(th::test::sampleHeader(minuteOf(kProductionDay)));
        std::vector<MinuteRecord> records;
        for (int i = 0; i < 2 * 1440; ++i)
            records.push_back(reading(minuteOf(kFirstDay) + static_cast<DeviceMinute>(i)));
        records[10 * 60].T_Int = 300;
        records[11 * 60].T_ext = 260;
        records.push_back(reading(minuteOf(kLastDay, 8, 0)));
        file.writeSlots(records, records.back().minute);

        main.bRefreshTHListClick();
        main.ListBox2->setCurrentRow(0);
        main.ListBox2Click();
        main.detTableDate->setDate(kFirstDay);
    }

    TfMain &main() { return windows->main(); }
    TfDetailedTable &window() { return *context->fDetailedTable; }

    QString expectedText(const QDate &day) const
    {
        QStringList texts;
        for (const TableLine &line : DetailedTable(path, false).buildTable(day))
            texts << line.text;
        return texts.join(QLatin1Char('\n'));
    }

    QString path;
};

} // namespace

TEST_F(DetailedTableWindowTest, OpensWithTheTableOfTheDayAndTheLastLineOutOfRangeSelected)
{
    main().bTableClick();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().showDateDT->date(), kFirstDay);
    EXPECT_EQ(window().re->toPlainText(), expectedText(kFirstDay));
    EXPECT_EQ(window().re->document()->blockCount(), 1441);

    const QTextCursor selection = window().re->textCursor();
    const int lineStart = window().re->document()->findBlockByNumber(11 * 60).position();
    EXPECT_EQ(selection.selectionStart(), lineStart);
    EXPECT_EQ(selection.selectionEnd(), lineStart + DetailedTable::kSelectionLength);
    EXPECT_TRUE(selection.selectedText().startsWith(QStringLiteral("12.03.2019 11:00 ")));

    EXPECT_EQ(window().re->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(window().re->font().pointSize(), 10);
    EXPECT_EQ(window().re->lineWrapMode(), QTextEdit::NoWrap);
}

TEST_F(DetailedTableWindowTest, ExcelFormatKeepsTheTab)
{
    main().cbExcelFormat->setChecked(true);
    main().bTableClick();
    EXPECT_TRUE(window().re->toPlainText().startsWith(QStringLiteral("12.03.2019 00:00  \t    45.0 (40-50)")));
}

TEST_F(DetailedTableWindowTest, DayButtonsStayWithinTheDaysWithData)
{
    main().bTableClick();
    struct Step
    {
        const char *name;
        QPushButton *TfDetailedTable::*button;
        QDate day;
    };
    const Step steps[] = {
        {"back on the first day", &TfDetailedTable::prevDay, kFirstDay},
        {"on", &TfDetailedTable::nextDay, kFirstDay.addDays(1)},
        {"on to the last day", &TfDetailedTable::nextDay, kLastDay},
        {"on on the last day", &TfDetailedTable::nextDay, kLastDay},
        {"back", &TfDetailedTable::prevDay, kLastDay.addDays(-1)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        (window().*step.button)->click();
        EXPECT_EQ(main().detTableDate->date(), step.day);
        EXPECT_EQ(window().showDateDT->date(), step.day);
        EXPECT_EQ(window().re->toPlainText(), expectedText(step.day));
    }
}

TEST_F(DetailedTableWindowTest, WithoutASelectedInstrumentTheDayStaysAndTheTableIsBuiltAgain)
{
    main().bTableClick();
    main().bRefreshTHListClick();
    window().re->clear();
    window().nextDay->click();
    EXPECT_EQ(main().detTableDate->date(), kFirstDay);
    EXPECT_EQ(window().re->toPlainText(), expectedText(kFirstDay));
}

TEST_F(DetailedTableWindowTest, PickingADayInTheWindowBuildsIt)
{
    main().bTableClick();
    window().showDateDT->setDate(kLastDay);
    EXPECT_EQ(main().detTableDate->date(), kLastDay);
    EXPECT_EQ(window().re->toPlainText(), expectedText(kLastDay));
}

TEST_F(DetailedTableWindowTest, CloseStopsARunningBuild)
{
    // The click arrives while the first batch of lines is shown.
    QTimer::singleShot(0, window().bClose, &QPushButton::click);
    main().bTableClick();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(window().re->document()->blockCount(), DetailedTable::kBatchLines);
}

TEST_F(DetailedTableWindowTest, DayButtonDuringABuildStartsTheNewDay)
{
    QTimer::singleShot(0, window().nextDay, &QPushButton::click);
    main().bTableClick();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().showDateDT->date(), kFirstDay.addDays(1));
    EXPECT_EQ(window().re->toPlainText(), expectedText(kFirstDay.addDays(1)));
}

TEST_F(DetailedTableWindowTest, MainWindowCloseStopsTheBuild)
{
    QTimer::singleShot(0, &main(), &QWidget::close);
    main().bTableClick();
    EXPECT_EQ(window().re->document()->blockCount(), DetailedTable::kBatchLines);
}

TEST_F(DetailedTableWindowTest, NoInstrumentSelectedAsksForOne)
{
    main().bRefreshTHListClick();
    main().bTableClick();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Выберите ТермоГигрометр в списке \"Номер ТермоГигрометра\""));
}
