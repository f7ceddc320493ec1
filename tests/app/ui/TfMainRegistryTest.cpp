// The registry on the logbooks tab: the list of instruments, the details of
// the selected one, editing and storing its three texts.
#include "MainWindowFixture.h"

#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/TransferTestCard.h"
#include "database/InstrumentRegistry.h"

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

struct TfMainRegistryTest : MainWindowFixture
{
    TfMain *main = nullptr;
    QString dataFolder;

    void SetUp() override
    {
        main = &startRun();
        dataFolder = folder.filePath(QStringLiteral("db"));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        main->eDataDir->setText(dataFolder);

        // An instrument with readings on two days and both sensors.
        const DbFile file(dbPath(sampleRegistration().numberString));
        file.create(sampleHeader(minuteOf({2019, 3, 15})));
        std::vector<MinuteRecord> records = readingsFrom(minuteOf(kFirstDay, 8, 0), 60);
        records.push_back(readingAt(minuteOf(kLastDay, 12, 0)));
        file.writeSlots(records, records.back().minute);

        // A newly registered instrument with the external sensor only.
        DbRegistration other = sampleRegistration();
        other.numberString = kOther;
        other.location = QStringLiteral("Цех 5");
        other.internalSensorNumber = QString(16, QLatin1Char(' '));
        DbFile(dbPath(kOther))
            .create({DbHeaderText::compose(DbHeaderText::linesOf(other)), minuteOf({2019, 3, 15}), 0.0});

        main->bRefreshTHListClick();
        dialogs.messages.clear();
    }

    QString dbPath(const QString &number) const { return dataFolder + u'/' + number + QStringLiteral(".THD"); }

    int select(const QString &number)
    {
        const auto found = main->ListBox2->findItems(number, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty())
            return -1;
        main->ListBox2->setCurrentItem(found.first());
        emit main->ListBox2->itemClicked(found.first());
        return main->ListBox2->row(found.first());
    }

    QList<bool> browsingButtons() const
    {
        return {main->bShowLogBook->isEnabled(), main->bGraph->isEnabled(), main->bTable->isEnabled(),
                main->bGraphForMAnyDays->isEnabled()};
    }
};

const QList<bool> kAllOn{true, true, true, true};
const QList<bool> kAllOff{false, false, false, false};

TEST_F(TfMainRegistryTest, ListHoldsTheDataFolderWithNothingSelected)
{
    QStringList listed;
    for (int i = 0; i < main->ListBox2->count(); ++i)
        listed << main->ListBox2->item(i)->text();
    listed.sort();
    EXPECT_EQ(listed, QStringList({sampleRegistration().numberString, kOther}));
    EXPECT_TRUE(main->ListBox2->selectedItems().isEmpty());
    EXPECT_EQ(browsingButtons(), kAllOff);
    EXPECT_FALSE(main->bStoreModifications->isEnabled());
}

TEST_F(TfMainRegistryTest, SelectingAnInstrumentShowsItsDetails)
{
    const int row = select(sampleRegistration().numberString);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    EXPECT_EQ(main->eTHLocation->text(), QStringLiteral("Склад №2"));
    EXPECT_EQ(main->eCompany->text(), QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(main->eRespPerson->text(), QStringLiteral("Иванов И.И."));
    EXPECT_EQ(main->lCheck->text(), QStringLiteral("15.03.2021"));
    EXPECT_EQ(main->selectedTHReCheckDate, QStringLiteral("15.03.2021"));
    EXPECT_EQ(main->selectedTHReCheckDate_T, toDateTime(QDate(2021, 3, 15)));
    EXPECT_EQ(main->lSensorList->text(), QStringLiteral("Внутренний Внешний"));
    EXPECT_EQ(main->dbDataFrom->text(), QStringLiteral("20.03.2019"));
    EXPECT_EQ(main->dbDataTo->text(), QStringLiteral("02.04.2019"));
    EXPECT_EQ(main->dtpFirstDay->date(), kFirstDay);
    EXPECT_EQ(main->dpGraphDate->date(), kFirstDay);
    EXPECT_EQ(main->detTableDate->date(), kFirstDay);
    EXPECT_EQ(main->dtpLastDay->date(), kLastDay);
    EXPECT_EQ(main->selectedDBFileName, dbPath(sampleRegistration().numberString));
    EXPECT_EQ(main->deviceHeaderLines, DbHeaderText::linesOf(sampleRegistration()));
    ASSERT_GT(main->dbFirstDay.size(), row);
    ASSERT_GT(main->dblastDay.size(), row);
    EXPECT_EQ(main->dbFirstDay.at(row), toDateTime(kFirstDay));
    EXPECT_EQ(main->dblastDay.at(row), toDateTime(kLastDay));
    EXPECT_EQ(browsingButtons(), kAllOn);
    EXPECT_FALSE(main->bStoreModifications->isEnabled());
}

TEST_F(TfMainRegistryTest, NewInstrumentShowsTheStartOfTheTimeBaseAndItsOneSensor)
{
    select(kOther);
    EXPECT_EQ(main->eTHLocation->text(), QStringLiteral("Цех 5"));
    EXPECT_EQ(main->lSensorList->text(), QStringLiteral(" Внешний"));
    EXPECT_EQ(main->dbDataFrom->text(), QStringLiteral("01.01.2015"));
    EXPECT_EQ(main->dbDataTo->text(), QStringLiteral("01.01.2015"));
}

TEST_F(TfMainRegistryTest, TypingInAnyTextEnablesStoringAndSelectingAnotherDisablesIt)
{
    for (QLineEdit *edit : {main->eTHLocation, main->eCompany, main->eRespPerson}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        select(sampleRegistration().numberString);
        ASSERT_FALSE(main->bStoreModifications->isEnabled());
        edit->setText(edit->text() + u'!');
        EXPECT_TRUE(main->bStoreModifications->isEnabled());
        select(kOther);
        EXPECT_FALSE(main->bStoreModifications->isEnabled());
    }
}

TEST_F(TfMainRegistryTest, RefreshingClearsTheSelectionAndTheTexts)
{
    select(sampleRegistration().numberString);
    main->eCompany->setText(QStringLiteral("другое"));
    main->bRefreshTHList->click();
    EXPECT_TRUE(main->ListBox2->selectedItems().isEmpty());
    EXPECT_EQ(main->ListBox2->count(), 2);
    EXPECT_TRUE(main->eTHLocation->text().isEmpty());
    EXPECT_TRUE(main->eCompany->text().isEmpty());
    EXPECT_TRUE(main->eRespPerson->text().isEmpty());
    EXPECT_EQ(browsingButtons(), kAllOff);
    EXPECT_FALSE(main->bStoreModifications->isEnabled());
    // The captions keep what they showed.
    EXPECT_EQ(main->lCheck->text(), QStringLiteral("15.03.2021"));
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
        main->eTHLocation->setText(QStringLiteral("Лаборатория"));
        main->eRespPerson->setText(QString(70, QChar(u'Щ')));
        dialogs.messages.clear();
        dialogs.answers = {c.answer};
        main->bStoreModifications->click();

        EXPECT_EQ(dialogs.texts(), QStringList{InstrumentRegistry::storeQuestion()});
        const QByteArray after = fileBytes(path);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_TRUE(after.mid(480) == before.mid(480));
        if (c.stored) {
            expected[2] = QStringLiteral("Лаборатория");
            expected[4] = QString(64, QChar(u'Щ'));
        }
        EXPECT_EQ(DbFile(path).readHeaderLines(), expected);
        EXPECT_TRUE(main->bStoreModifications->isEnabled());
    }
}

TEST_F(TfMainRegistryTest, UnreadableInstrumentKeepsTheDetailsShownSoFar)
{
    select(kOther);
    QFile::remove(dbPath(sampleRegistration().numberString));
    select(sampleRegistration().numberString);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    EXPECT_EQ(main->eTHLocation->text(), QStringLiteral("Цех 5"));
    EXPECT_EQ(main->selectedDBFileName, dbPath(kOther));
}

} // namespace
} // namespace th::test
