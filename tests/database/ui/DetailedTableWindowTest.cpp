/*
 * Drives the detailed-table window through the main window against an instrument file written in
 * the fixture's data folder, and checks what the window shows. SetUp writes the readings first and
 * only then starts the windows, so the instrument is in the list when it is selected. Most tests
 * compare the window's lines with expectedLines, which builds the same day with DetailedTable
 * directly, so the window is checked against the builder and not against fixed text. The tests
 * that use QTimer::singleShot act while the window is still adding lines batch by batch, which
 * tests how a running build stops or restarts.
 */
#include "app/ui/MainWindowFixture.h"
#include "card/RangeMask.h"
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/DetailedTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace th;
namespace hands = th::test::hands;

namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const QDate kProductionDay(2019, 3, 10);
const QDate kFirstDay(2019, 3, 12);
const QDate kLastDay(2019, 3, 14);

// Counts from the device minute of the day's midnight and adds the time of day, so
// minuteOf(kLastDay, 8, 0) lies 8 * 60 = 480 minutes after midnight of 14.03.2019.
DeviceMinute minuteOf(const QDate &day, int hour = 0, int minute = 0)
{
    return date2min(toDateTime(day)) + static_cast<DeviceMinute>(hour * 60 + minute);
}

// One in-range reading: the column test shows these tenths as 45.0, 20.5, 44.0 and 21.0, all
// inside the ranges named on the range word.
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
        // The window lists instruments from the db folder, so the file must exist there before
        // start() runs.
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("db"))));
        path = folder.filePath(QStringLiteral("db/") + kNumber + QStringLiteral(".THD"));
        const DbFile file(path);
        // The header's production day lies two days before the first reading.
        file.create(th::test::sampleHeader(minuteOf(kProductionDay)));
        std::vector<MinuteRecord> records;
        // Fills 2 * 1440 = 2880 consecutive minutes, which is every minute of 12.03 and 13.03.
        for (int i = 0; i < 2 * 1440; ++i)
            records.push_back(reading(minuteOf(kFirstDay) + static_cast<DeviceMinute>(i)));
        // Index 600 is 10:00 of the first day; 300 tenths is 30.0, above the 25 °C limit.
        records[10 * 60].T_Int = 300;
        // Index 660 is 11:00; 260 tenths is 26.0, also above the limit, and this is the later of
        // the two bad readings.
        records[11 * 60].T_ext = 260;
        // A single reading on the third day, appended after the changes so that the indices above
        // still match the times of day.
        records.push_back(reading(minuteOf(kLastDay, 8, 0)));
        // The newest minute written is the last record's, 08:00 of 14.03.2019.
        file.writeSlots(records, records.back().minute);
        start();
    }

    // Starts the windows on the data folder and selects the instrument, with
    // the listing in the form for Excel or not.
    void start(bool excel = false)
    {
        // The settings text is written before the windows start, so the data folder and the Excel
        // checkbox are read at start-up.
        writeSettings(QStringLiteral("[General]\neDataDir.text=") + folder.filePath(QStringLiteral("db"))
                      + (excel ? QStringLiteral("\ncbExcelFormat.checked=1\n") : QStringLiteral("\n")));
        restart();
    }

    // Starts the windows on the settings file as it is and selects the instrument and the first day.
    void restart()
    {
        startShown();
        selectInstrument(kNumber);
        // The table window opens on the main window's day, so the day is set here before any test
        // opens it.
        hands::type(mainControl<QDateEdit>("detTableDate"), kFirstDay);
    }

    static QWidget *table() { return window("fDetailedTable"); }
    static QTableView *view() { return control<QTableView>("fDetailedTable", "re"); }
    static QPushButton *tableButton(const char *name) { return button("fDetailedTable", name); }
    static QDate windowDay() { return control<QDateEdit>("fDetailedTable", "showDateDT")->date(); }
    static QDate mainDay() { return mainControl<QDateEdit>("detTableDate")->date(); }
    static void openTable() { click(button("fMain", "bTable")); }
    static QStringList shownLines() { return copiedLines(view(), true); }
    static int rowCount() { return view()->model()->rowCount(); }

    // Builds the day with the same file and format that the window uses; the window's shown lines
    // must equal these texts one for one.
    QStringList expectedLines(const QDate &day, bool excel = false) const
    {
        QStringList texts;
        for (const TableLine &line : DetailedTable(path, excel).buildTable(day))
            texts << line.text;
        return texts;
    }

    QString path;
};

} // namespace

TEST_F(DetailedTableWindowTest, OpensWithTheTableOfTheDayAndTheLastLineOutOfRangeSelected)
{
    openTable();
    EXPECT_TRUE(table()->isVisible());
    EXPECT_EQ(windowDay(), kFirstDay);
    // With a reading in every minute of 12.03.2019, the window holds 1441 rows.
    EXPECT_EQ(rowCount(), 1441);

    // The row of the last reading out of its range is selected: copying gives its line.
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    // Row 660 (11:00) is selected and not row 600 (10:00), because the last line out of range is
    // chosen.
    EXPECT_EQ(selected.first().row(), 11 * 60);
    // Passing false copies only the selected row, unlike shownLines, which copies every row.
    const QStringList copied = copiedLines(view(), false);
    ASSERT_EQ(copied.size(), 1);
    EXPECT_TRUE(copied.first().startsWith(QStringLiteral("12.03.2019 11:00 "))) << copied.first().toStdString();

    EXPECT_EQ(shownLines(), expectedLines(kFirstDay));
    EXPECT_EQ(view()->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(view()->font().pointSize(), 10);
}

TEST_F(DetailedTableWindowTest, EveryColumnStandsUnderItsHeading)
{
    openTable();
    const QStringList headings = {"Дата/Время", "Rh внеш,%", "T внеш, С", "Rh внутр,%", "T внутр, C", "Контроль"};
    const QAbstractItemModel &model = *view()->model();
    ASSERT_EQ(model.columnCount(), headings.size());
    for (int column = 0; column < headings.size(); ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headings[column]);
    // The time column ends with two blanks and each value is right-aligned to a fixed width.
    const QStringList first = {"12.03.2019 00:00  ", "    45.0 (40-50)", "    20.5 (15-25)",
                               "    44.0 (40-50)",   "    21.0 (15-25)", "     Да"};
    for (int column = 0; column < first.size(); ++column)
        EXPECT_EQ(model.index(0, column).data().toString(), first[column]) << column;
}

TEST_F(DetailedTableWindowTest, ExcelFormatKeepsTheTab)
{
    // The run is ended and started again because the Excel setting is read only when the windows
    // start.
    endRun();
    start(true);
    openTable();
    // In the Excel form a tab stands between the time column and the first value.
    EXPECT_TRUE(shownLines().value(0).startsWith(QStringLiteral("12.03.2019 00:00  \t    45.0 (40-50)")));
    EXPECT_EQ(shownLines(), expectedLines(kFirstDay, true));
}

TEST_F(DetailedTableWindowTest, DayButtonsStayWithinTheDaysWithData)
{
    openTable();
    struct Step
    {
        const char *name;
        const char *button;
        QDate day;
    };
    // Each step starts from the day the previous step left: prevDay on 12.03 stays there because
    // no earlier day has data, and nextDay on 14.03 stays there for the same reason.
    const Step steps[] = {
        {"back on the first day", "prevDay", kFirstDay}, {"on", "nextDay", kFirstDay.addDays(1)},
        {"on to the last day", "nextDay", kLastDay},     {"on on the last day", "nextDay", kLastDay},
        {"back", "prevDay", kLastDay.addDays(-1)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        click(tableButton(step.button));
        EXPECT_EQ(mainDay(), step.day);
        EXPECT_EQ(windowDay(), step.day);
        // The main window's day, the window's day and the shown lines must all agree after every
        // click.
        EXPECT_EQ(shownLines(), expectedLines(step.day));
    }
}

TEST_F(DetailedTableWindowTest, WithoutASelectedInstrumentTheDayStaysAndTheTableIsBuiltAgain)
{
    openTable();
    // Refreshing the list leaves no instrument selected, as NoInstrumentSelectedAsksForOne shows
    // through the disabled report button.
    click(button("fMain", "bRefreshTHList"));
    // Without an instrument there are no days with data to move to, so the day stays on 12.03 and
    // the same day is built again.
    click(tableButton("nextDay"));
    EXPECT_EQ(mainDay(), kFirstDay);
    EXPECT_EQ(shownLines(), expectedLines(kFirstDay));
}

TEST_F(DetailedTableWindowTest, PickingADayInTheWindowBuildsIt)
{
    openTable();
    // Typing a day in the window's own date field also moves the main window's day.
    hands::type(control<QDateEdit>("fDetailedTable", "showDateDT"), kLastDay);
    EXPECT_EQ(mainDay(), kLastDay);
    EXPECT_EQ(shownLines(), expectedLines(kLastDay));
}

TEST_F(DetailedTableWindowTest, CloseStopsARunningBuild)
{
    // The click arrives while the first batch of lines is shown.
    QTimer::singleShot(0, [] { click(tableButton("bClose")); });
    openTable();
    EXPECT_FALSE(table()->isVisible());
    // Only the first batch was added before the close stopped the build.
    EXPECT_EQ(rowCount(), DetailedTable::kBatchLines);
}

TEST_F(DetailedTableWindowTest, DayButtonDuringABuildStartsTheNewDay)
{
    // The next-day click lands during the first day's build, and the finished table must be that
    // of 13.03 with no rows left over from 12.03.
    QTimer::singleShot(0, [] { click(tableButton("nextDay")); });
    openTable();
    EXPECT_TRUE(table()->isVisible());
    EXPECT_EQ(windowDay(), kFirstDay.addDays(1));
    EXPECT_EQ(shownLines(), expectedLines(kFirstDay.addDays(1)));
}

TEST_F(DetailedTableWindowTest, MainWindowCloseStopsTheBuild)
{
    // Closing the main window during the first batch must also end the table's build.
    QTimer::singleShot(0, [this] { windows->main().close(); });
    openTable();
    EXPECT_EQ(rowCount(), DetailedTable::kBatchLines);
}

TEST_F(DetailedTableWindowTest, NoInstrumentSelectedAsksForOne)
{
    click(button("fMain", "bRefreshTHList"));
    // The report buttons are off without an instrument.
    EXPECT_FALSE(button("fMain", "bTable")->isEnabled());
    EXPECT_FALSE(table()->isVisible());
}

TEST_F(DetailedTableWindowTest, WindowComesBackWhereItWasLeft)
{
    openTable();
    // A geometry different from the default, so that restoring it can be told apart from opening
    // in the default place.
    table()->setGeometry(90, 100, 500, 400);
    const QRect left(table()->pos(), table()->size());
    // Ending the run and restarting on the same settings file shows that the geometry is kept in
    // the settings and not only in memory.
    endRun();
    restart();
    openTable();
    EXPECT_EQ(QRect(table()->pos(), table()->size()), left);
}
