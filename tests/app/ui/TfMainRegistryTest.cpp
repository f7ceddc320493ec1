// The registry on the logbooks tab: the list of instruments, the details of
// the selected one, editing and storing its three texts.
#include "MainWindowFixture.h"

#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/TransferTestCard.h"
#include "database/InstrumentRegistry.h"
#include "database/ui/LogbooksTab.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace th::test {
namespace {

const QString kOther = QStringLiteral("TH-09_____000999");
const QDate kFirstDay{2019, 3, 20};
const QDate kLastDay{2019, 4, 2};

// Before each test there are two instruments in a db folder that is set as the data folder, the
// list is refreshed and nothing is selected. The sample instrument has 60 readings from 08:00 on
// kFirstDay plus one reading at 12:00 on kLastDay. kOther has a header only.
struct TfMainRegistryTest : MainWindowFixture
{
    TfMain *main = nullptr;
    QString dataFolder;

    void SetUp() override
    {
        main = &startShown();
        dataFolder = folder.filePath(QStringLiteral("db"));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        openTab(kSettingsTab);
        // The data folder is set before the files are made, and the list is refreshed only after
        // both exist.
        hands::type(edit("eDataDir"), dataFolder);

        // An instrument with readings on two days and both sensors.
        const DbFile file(dbPath(sampleRegistration().numberString));
        file.create(sampleHeader(minuteOf({2019, 3, 15})));
        std::vector<MinuteRecord> records = readingsFrom(minuteOf(kFirstDay, 8, 0), 60);
        // One lone reading on the last day makes the data span 20.03.2019 to 02.04.2019.
        records.push_back(readingAt(minuteOf(kLastDay, 12, 0)));
        file.writeSlots(records, records.back().minute);

        // A newly registered instrument with the external sensor only.
        DbRegistration other = sampleRegistration();
        other.numberString = kOther;
        other.location = QStringLiteral("Цех 5");
        // Sixteen spaces leave the internal sensor blank, so only the external sensor is listed
        // for this instrument.
        other.internalSensorNumber = QString(16, QLatin1Char(' '));
        DbFile(dbPath(kOther))
            .create({DbHeaderText::compose(DbHeaderText::linesOf(other)), minuteOf({2019, 3, 15}), 0.0});

        openTab(kLogbooksTab);
        click(button("fMain", "bRefreshTHList"));
        dialogs.messages.clear();
    }

    static QLineEdit *edit(const char *name) { return mainControl<QLineEdit>(name); }
    static QListWidget *instruments() { return mainControl<QListWidget>("ListBox2"); }
    static QDate date(const char *name) { return mainControl<QDateEdit>(name)->date(); }

    QString dbPath(const QString &number) const { return dataFolder + u'/' + number + QStringLiteral(".THD"); }

    // A missing or duplicate entry fails the test here, but only returns from this helper. The
    // caller goes on after it.
    static void select(const QString &number)
    {
        const auto found = instruments()->findItems(number, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        clickRow(instruments(), instruments()->row(found.first()));
    }

    static QList<bool> browsingButtons()
    {
        return {button("fMain", "bShowLogBook")->isEnabled(), button("fMain", "bGraph")->isEnabled(),
                button("fMain", "bTable")->isEnabled(), button("fMain", "bGraphForMAnyDays")->isEnabled()};
    }
    static bool storeEnabled() { return button("fMain", "bStoreModifications")->isEnabled(); }
};

const QList<bool> kAllOn{true, true, true, true};
const QList<bool> kAllOff{false, false, false, false};

TEST_F(TfMainRegistryTest, ListHoldsTheDataFolderWithNothingSelected)
{
    QStringList listed;
    for (int i = 0; i < instruments()->count(); ++i)
        listed << instruments()->item(i)->text();
    // Sorted first, because the list's order is not what this test checks.
    listed.sort();
    EXPECT_EQ(listed, QStringList({sampleRegistration().numberString, kOther}));
    EXPECT_TRUE(instruments()->selectedItems().isEmpty());
    EXPECT_EQ(browsingButtons(), kAllOff);
    EXPECT_FALSE(storeEnabled());
}

TEST_F(TfMainRegistryTest, SelectingAnInstrumentShowsItsDetails)
{
    select(sampleRegistration().numberString);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    EXPECT_EQ(edit("eTHLocation")->text(), QStringLiteral("Склад №2"));
    EXPECT_EQ(edit("eCompany")->text(), QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(edit("eRespPerson")->text(), QStringLiteral("Иванов И.И."));
    EXPECT_EQ(labelText("fMain", "lCheck"), QStringLiteral("15.03.2021"));
    EXPECT_EQ(labelText("fMain", "lSensorList"), QStringLiteral("Внутренний Внешний"));
    EXPECT_EQ(labelText("fMain", "dbDataFrom"), QStringLiteral("20.03.2019"));
    EXPECT_EQ(labelText("fMain", "dbDataTo"), QStringLiteral("02.04.2019"));
    EXPECT_EQ(date("dtpFirstDay"), kFirstDay);
    // The graph date and table date pickers jump to the first day of data, and the last-day picker
    // jumps to the last.
    EXPECT_EQ(date("dpGraphDate"), kFirstDay);
    EXPECT_EQ(date("detTableDate"), kFirstDay);
    EXPECT_EQ(date("dtpLastDay"), kLastDay);
    const ReportSelection selected = main->logbooksTab().selection();
    EXPECT_EQ(selected.number, sampleRegistration().numberString);
    EXPECT_EQ(selected.dbFileName, dbPath(sampleRegistration().numberString));
    EXPECT_EQ(selected.firstDay, kFirstDay);
    EXPECT_EQ(selected.lastDay, kLastDay);
    EXPECT_EQ(browsingButtons(), kAllOn);
    EXPECT_FALSE(storeEnabled());
}

TEST_F(TfMainRegistryTest, NewInstrumentShowsTheStartOfTheTimeBaseAndItsOneSensor)
{
    select(kOther);
    EXPECT_EQ(edit("eTHLocation")->text(), QStringLiteral("Цех 5"));
    EXPECT_EQ(labelText("fMain", "lSensorList"), QStringLiteral(" Внешний"));
    // With no readings, both dates fall back to 01.01.2015.
    EXPECT_EQ(labelText("fMain", "dbDataFrom"), QStringLiteral("01.01.2015"));
    EXPECT_EQ(labelText("fMain", "dbDataTo"), QStringLiteral("01.01.2015"));
}

TEST_F(TfMainRegistryTest, TypingInAnyTextEnablesStoringAndSelectingAnotherDisablesIt)
{
    for (const char *name : {"eTHLocation", "eCompany", "eRespPerson"}) {
        SCOPED_TRACE(name);
        select(sampleRegistration().numberString);
        ASSERT_FALSE(storeEnabled());
        edit(name)->setFocus();
        // End and then '!' append one character, so the text is sure to differ from what was
        // loaded.
        hands::key(edit(name), Qt::Key_End);
        QTest::keyClick(edit(name), '!');
        EXPECT_TRUE(storeEnabled());
        // Selecting another instrument turns storing off again.
        select(kOther);
        EXPECT_FALSE(storeEnabled());
    }
}

TEST_F(TfMainRegistryTest, RefreshingClearsTheSelectionAndTheTexts)
{
    select(sampleRegistration().numberString);
    hands::type(edit("eCompany"), QStringLiteral("другое"));
    click(button("fMain", "bRefreshTHList"));
    EXPECT_TRUE(instruments()->selectedItems().isEmpty());
    EXPECT_EQ(instruments()->count(), 2);
    EXPECT_TRUE(edit("eTHLocation")->text().isEmpty());
    EXPECT_TRUE(edit("eCompany")->text().isEmpty());
    EXPECT_TRUE(edit("eRespPerson")->text().isEmpty());
    EXPECT_EQ(browsingButtons(), kAllOff);
    EXPECT_FALSE(storeEnabled());
    EXPECT_TRUE(main->logbooksTab().selection().dbFileName.isEmpty());
    // The captions keep what they showed.
    EXPECT_EQ(labelText("fMain", "lCheck"), QStringLiteral("15.03.2021"));
}

TEST_F(TfMainRegistryTest, StoringTheEditsRewritesOnlyTheirLines)
{
    struct Case
    {
        const char *name;
        bool answer;
        bool stored;
    };
    for (const Case &c : {Case{"yes", true, true}, Case{"no", false, false}}) {
        SCOPED_TRACE(c.name);
        const QString path = dbPath(sampleRegistration().numberString);
        select(sampleRegistration().numberString);
        const QByteArray before = fileBytes(path);
        QStringList expected = DbFile(path).readHeaderLines();
        hands::type(edit("eTHLocation"), QStringLiteral("Лаборатория"));
        hands::type(edit("eRespPerson"), QString(70, QChar(u'Щ')));
        dialogs.messages.clear();
        // The answer is queued before the click, because the store question is asked during the
        // click.
        dialogs.answers = {c.answer};
        click(button("fMain", "bStoreModifications"));

        EXPECT_EQ(dialogs.texts(), QStringList{InstrumentRegistry::storeQuestion()});
        const QByteArray after = fileBytes(path);
        ASSERT_EQ(after.size(), before.size());
        // The file keeps its size, and every byte from offset 480 on is unchanged.
        EXPECT_TRUE(after.mid(480) == before.mid(480));
        if (c.stored) {
            expected[2] = QStringLiteral("Лаборатория");
            expected[4] = QString(64, QChar(u'Щ'));
        }
        EXPECT_EQ(DbFile(path).readHeaderLines(), expected);
        // Storing stays enabled after either answer.
        EXPECT_TRUE(storeEnabled());
    }
}

TEST_F(TfMainRegistryTest, UnreadableInstrumentKeepsTheDetailsShownSoFar)
{
    select(kOther);
    // The sample file is removed while kOther is selected, so selecting the sample next fails to
    // read it.
    QFile::remove(dbPath(sampleRegistration().numberString));
    select(sampleRegistration().numberString);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    // The failed read leaves kOther's details and selection in place.
    EXPECT_EQ(edit("eTHLocation")->text(), QStringLiteral("Цех 5"));
    EXPECT_EQ(main->logbooksTab().selection().dbFileName, dbPath(kOther));
}

} // namespace
} // namespace th::test
