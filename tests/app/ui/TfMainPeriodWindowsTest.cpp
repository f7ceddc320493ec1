// The logbooks tab's windows on a period's readings ("Статистика",
// "Экспорт…", "График на экране") and its marks of the next check date.
#include "MainWindowFixture.h"

#include "../../analysis/ui/FileQuestionScript.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/TransferTestCard.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

namespace th::test {
namespace {

// The day the readings start. The fixture's today falls two weeks later.
const QDate kFirstDay{2024, 3, 1};

// Production dates against the fixture's today, 15.03.2024: the next check
// falls two years later.
const QString kPastDue = QStringLiteral("TH-01_____000001");  // checked by 15.03.2023
const QString kDueSoon = QStringLiteral("TH-01_____000002");  // due 01.04.2024
const QString kDueLater = QStringLiteral("TH-01_____000003"); // due 01.01.2025

// Before each test, three instruments are registered in a db folder with different production
// dates. Each has 120 readings starting at 08:00 on kFirstDay, and the folder is then entered as
// the data folder.
struct TfMainPeriodWindowsTest : MainWindowFixture
{
    QString dataFolder;

    void SetUp() override
    {
        startShown();
        dataFolder = folder.filePath(QStringLiteral("db"));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        // Two years after each date: 15/03/2021 gives 15.03.2023, already past; 01/04/2022 gives
        // 01.04.2024, about two weeks ahead; 01/01/2023 gives 01.01.2025.
        register_(kPastDue, QStringLiteral("15/03/2021"));
        register_(kDueSoon, QStringLiteral("01/04/2022"));
        register_(kDueLater, QStringLiteral("01/01/2023"));
        openTab(kSettingsTab);
        // The data folder is typed in only after all three files exist.
        hands::type(mainControl<QLineEdit>("eDataDir"), dataFolder);
        dialogs.messages.clear();
    }

    // An instrument with two hours of readings on the first day.
    void register_(const QString &number, const QString &productionDate)
    {
        DbRegistration registration = sampleRegistration();
        registration.numberString = number;
        registration.productionDate = productionDate;
        const DbFile file(dataFolder + u'/' + number + QStringLiteral(".THD"));
        file.create({DbHeaderText::compose(DbHeaderText::linesOf(registration)), minuteOf({2021, 3, 15}), 0.0});
        const std::vector<MinuteRecord> records = readingsFrom(minuteOf(kFirstDay, 8, 0), 120);
        file.writeSlots(records, records.back().minute);
    }

    // Returns nullptr unless exactly one entry has this exact text, so a duplicate fails the
    // caller's check just as a missing entry does.
    static QListWidgetItem *listed(const QString &number)
    {
        const auto found = mainControl<QListWidget>("ListBox2")->findItems(number, Qt::MatchExactly);
        return found.size() == 1 ? found.first() : nullptr;
    }
};

TEST_F(TfMainPeriodWindowsTest, ListMarksChecksPastAndDueSoonWithTheDate)
{
    openTab(kLogbooksTab);
    click(button("fMain", "bRefreshTHList"));
    struct Case
    {
        QString number;
        QColor colour;
        QString toolTip;
    };
    // The unmarked colour is read from the list rather than fixed in the test. The last check only
    // makes sure it is not red.
    const QColor unmarked = listed(kDueLater)->foreground().color();
    for (const Case &c : {Case{kPastDue, QColor(Qt::red), QStringLiteral("Следующая поверка: 15.03.2023")},
                          Case{kDueSoon, QColor(0xff, 0x8c, 0x00), QStringLiteral("Следующая поверка: 01.04.2024")},
                          Case{kDueLater, unmarked, QString()}}) {
        SCOPED_TRACE(c.number.toStdString());
        QListWidgetItem *item = listed(c.number);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->foreground().color(), c.colour);
        EXPECT_EQ(item->toolTip(), c.toolTip);
    }
    EXPECT_NE(unmarked, QColor(Qt::red));
}

TEST_F(TfMainPeriodWindowsTest, StartLogNamesOnlyThePastDueInstruments)
{
    // The data folder is in the settings now: a new start reads it.
    startShown();
    // Processes pending events, so the start's log lines are written before they are read.
    QTest::qWait(0);
    const QStringList pastDue = cardLog().filter(QStringLiteral("Срок поверки прошёл"));
    ASSERT_EQ(pastDue.size(), 1) << cardLog().join(u'\n').toStdString();
    EXPECT_EQ(pastDue.first(), QStringLiteral("Срок поверки прошёл: ") + kPastDue + QStringLiteral(" (15.03.2023)"));
}

TEST_F(TfMainPeriodWindowsTest, PeriodButtonsWaitForAnInstrumentAndOpenItsPeriod)
{
    openTab(kLogbooksTab);
    click(button("fMain", "bRefreshTHList"));
    // All three period buttons stay off until an instrument is selected.
    for (const char *name : {"bStatistics", "bExport", "bChartOnScreen"})
        EXPECT_FALSE(button("fMain", name)->isEnabled()) << name;

    selectInstrument(kDueLater);
    click(button("fMain", "bStatistics"));
    QWidget *statistics = window("fStatistics");
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->isVisible());
    const QString summary = control<QPlainTextEdit>("fStatistics", "reSummary")->toPlainText();
    EXPECT_TRUE(summary.contains(kDueLater)) << summary.toStdString();
    // 120 is the number of readings written for each instrument.
    EXPECT_TRUE(summary.contains(QStringLiteral("120"))) << summary.toStdString();

    click(button("fMain", "bChartOnScreen"));
    QWidget *chart = window("fChart");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(labelText("fChart", "lChartTitle").contains(kDueLater))
        << labelText("fChart", "lChartTitle").toStdString();

    // HOME points at the test folder only while the export runs and is restored right after it.
    // The typed name therefore has to land in that folder, where the file is read from below.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder.path()));
    // The answer is set up before the click, because the file dialog opens during the click.
    whenTheQuestionOpens([](QFileDialog *dialog) { typeName(dialog, QStringLiteral("period.csv")); });
    click(button("fMain", "bExport"));
    qputenv("HOME", home);
    QFile exported(folder.filePath(QStringLiteral("period.csv")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = exported.readAll().split('\n');
    // The header, a row a reading and the empty piece after the last line end.
    EXPECT_EQ(rows.size(), 1 + 120 + 1);
    EXPECT_TRUE(rows.first().contains("T внеш")) << "both sensors are exported";
    // After the export, a message names the file.
    EXPECT_TRUE(dialogs.texts().join(u'\n').contains(QStringLiteral("period.csv")))
        << dialogs.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace th::test
