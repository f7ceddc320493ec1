/*
 * Tests InstrumentRegistry against database files in a temporary data folder. Each file is either
 * written directly with a composed header or made by a real Transfer of a one-block card. The
 * fixture's folders live for one test, so every createFile and transferReadings call in a test
 * lands in the same folder and, for the same number, in the same file. The checks cover the
 * re-check date, the sensors text, the shown details and days with data, header edits made through
 * storeDetails, the list of instruments, and the refusal of numbers or dates that do not fit.
 */
#include "DbTestFile.h"
#include "TransferTestCard.h"

#include "common/Errors.h"
#include "database/DbFileLayout.h"
#include "database/InstrumentRegistry.h"
#include "database/Transfer.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

// The number every test uses by default; path() and displayTHData find the file by it.
const QString kNumber = QStringLiteral("TH-01_____001234");

// Nine header lines in the order the details read them: number, production date, location,
// company, person, then each sensor followed by a date. The sensor defaults give the header both
// sensors.
QStringList headerLines(const QString &productionDate,
                        const QString &internalSensor = QStringLiteral("SI-7______000042"),
                        const QString &externalSensor = QStringLiteral("SE-9______000077"))
{
    return {kNumber,
            productionDate,
            QStringLiteral("Склад №2"),
            QStringLiteral("ООО"),
            QStringLiteral("Иванов"),
            internalSensor,
            QStringLiteral("01/02/2019"),
            externalSensor,
            QStringLiteral("02/02/2019")};
}

class RegistryTest : public ::testing::Test
{
protected:
    QString dataFolder() const { return folders.dataFolder(); }
    QString path(const QString &number = kNumber) const { return folders.dbPath(number); }

    // Writes only the header and the production minute, so the file holds no slots; that is why a
    // fresh file shows the same first and last day.
    void createFile(const QStringList &lines, DeviceMinute production = minuteOf({2019, 3, 15}),
                    const QString &number = kNumber)
    {
        DbFile(path(number)).create({DbHeaderText::compose(lines), production, 0.0});
    }

    // Transfers one block of readings of the sample instrument into the data folder.
    void transferReadings(DeviceMinute first, int count)
    {
        // Each call builds a fresh card, so every call is one new block, and its readings add to
        // the file already in the fixture's folder.
        TransferFolders card;
        CardFileBuilder builder;
        const QList<Word48> words = wordsFrom(first, count);
        builder.appendBlock(headerFor(TestInstrument{}, words), words);
        card.writeCard(builder);
        ScriptedDialogs dialogs;
        ScriptedRegistration registration;
        RecordedProgress progress;
        // The fixed clock keeps the transfer time the same on every run.
        const FixedClock clock(QDateTime(QDate(2019, 6, 1), QTime(12, 0)));
        Transfer transfer(dialogs, registration, progress, clock);
        transfer.setCardFile(card.cardFile());
        transfer.setDataFolder(dataFolder());
        transfer.transferNewBlocks({{1, 1}});
    }

    TransferFolders folders;
};

} // namespace

TEST(Registry, NextCheckIsTheProductionDateTwoYearsOn)
{
    struct Case
    {
        QDate production;
        QDate recheck;
    };
    // Each case adds two years to the production date; the year 2022 has no 29 February, so that
    // case falls back to 28 February.
    const Case cases[] = {
        {{2019, 3, 15}, {2021, 3, 15}},
        {{2020, 2, 29}, {2022, 2, 28}}, // no 29 February two years on
        {{2019, 12, 31}, {2021, 12, 31}},
        {{2022, 2, 28}, {2024, 2, 28}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstrumentRegistry::addReCalibYears(c.production), c.recheck)
            << c.production.toString().toStdString();
}

TEST(Registry, SensorsTextNamesTheSensorsTheHeaderHolds)
{
    const QString blanks(16, QLatin1Char(' '));
    const QString in = QStringLiteral("SI-7______000042");
    const QString ex = QStringLiteral("SE-9______000077");
    struct Case
    {
        QString internal;
        QString external;
        QString text;
    };
    // Checked case by case: a field of sixteen blanks and an empty or null field both count as no
    // sensor. An absent internal sensor still leaves its empty part and the joining blank, giving
    // " Внешний", while an absent external one adds nothing after "Внутренний".
    const Case cases[] = {
        {in, ex, QStringLiteral("Внутренний Внешний")},
        {in, QString(), QStringLiteral("Внутренний")},
        {blanks, ex, QStringLiteral(" Внешний")},
        {QString(), blanks, QString()},
        {QStringLiteral(" "), QString(), QStringLiteral("Внутренний")}, // one blank is not sixteen
    };
    for (const Case &c : cases) {
        EXPECT_EQ(InstrumentRegistry::sensorsText(headerLines(QStringLiteral("15/03/2019"), c.internal, c.external)),
                  c.text);
    }
}

TEST_F(RegistryTest, ANewInstrumentShowsItsDetails)
{
    createFile(headerLines(QStringLiteral("15/03/2019")));
    // One read fills every field; the re-check date is the production day two years on, written as
    // day.month.year.
    const InstrumentDetails d = InstrumentRegistry::displayTHData(dataFolder(), kNumber);
    EXPECT_EQ(d.selectedDBFileName, path());
    EXPECT_EQ(d.headerLines, headerLines(QStringLiteral("15/03/2019")));
    EXPECT_EQ(d.productionMinute, minuteOf({2019, 3, 15}));
    EXPECT_EQ(d.location(), QStringLiteral("Склад №2"));
    EXPECT_EQ(d.selectedTHReCheckDate, QStringLiteral("15.03.2021"));
    EXPECT_EQ(d.selectedTHReCheckDate_T, toDateTime(QDate(2021, 3, 15)));
    EXPECT_EQ(d.sensors, QStringLiteral("Внутренний Внешний"));
    // A file without slots: both days read as the first day of the device clock.
    EXPECT_EQ(d.dbDataFrom, QStringLiteral("01.01.2015"));
    EXPECT_EQ(d.dbDataTo, QStringLiteral("01.01.2015"));
    EXPECT_EQ(d.lines(),
              (QStringList{QStringLiteral("Номер ТермоГигрометра: TH-01_____001234"),
                           QStringLiteral("Месторасположение ТермоГигрометра: Склад №2"),
                           QStringLiteral("Название организации: ООО"), QStringLiteral("Ответственное лицо: Иванов"),
                           QStringLiteral("Следущая поверка: 15.03.2021"),
                           QStringLiteral("Датчики: Внутренний Внешний"), QStringLiteral("Данные с: 01.01.2015"),
                           QStringLiteral("по: 01.01.2015")}));
}

TEST_F(RegistryTest, ProductionOnTheTwentyNinthOfFebruaryIsNoError)
{
    // The header date and the production minute both name 29 February 2020, a real day, so only
    // the re-check date moves, to 28.02.2022.
    createFile(headerLines(QStringLiteral("29/02/2020")), minuteOf({2020, 2, 29}));
    EXPECT_EQ(InstrumentRegistry::displayTHData(dataFolder(), kNumber).selectedTHReCheckDate,
              QStringLiteral("28.02.2022"));
}

TEST_F(RegistryTest, AProductionLineThatIsNoDateIsAnError)
{
    // 31 February cannot be parsed as a day, so reading the details throws instead of giving a
    // made-up date.
    createFile(headerLines(QStringLiteral("31/02/2019")));
    EXPECT_THROW(InstrumentRegistry::displayTHData(dataFolder(), kNumber), ConversionError);
}

TEST_F(RegistryTest, DaysWithDataAfterATransfer)
{
    struct Case
    {
        const char *name;
        DeviceMinute first;
        int count;
        QString from;
        QString to;
    };
    // A few readings leave their transfer copy inside the zeros the file grew by;
    // the last day is still that of the last reading.
    const Case cases[] = {
        {"three readings", minuteOf({2019, 3, 1}, 23, 58), 3, QStringLiteral("01.03.2019"),
         QStringLiteral("02.03.2019")},
        {"two days of readings", minuteOf({2019, 4, 1}), 2 * 1440, QStringLiteral("01.03.2019"),
         QStringLiteral("02.04.2019")},
    };
    // The cases share one folder and run in order, so the second transfer adds to the file the
    // first one made, and its first day stays 01.03.2019. In the first case, three readings from
    // 23:58 on 1 March end at 00:00 on 2 March, giving 02.03.2019 and lastMinute = first + 3 - 1.
    // In the second case, 2880 minutes from midnight on 1 April end at 23:59 on 2 April.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        transferReadings(c.first, c.count);
        const InstrumentDetails d = InstrumentRegistry::displayTHData(dataFolder(), kNumber);
        EXPECT_EQ(d.dbDataFrom, c.from);
        EXPECT_EQ(d.dbDataTo, c.to);
        EXPECT_EQ(d.lastMinute, c.first + static_cast<DeviceMinute>(c.count) - 1);
    }
}

TEST_F(RegistryTest, TheFirstDayIsSearchedFromTheGivenDay)
{
    transferReadings(minuteOf({2019, 3, 1}), 10);
    transferReadings(minuteOf({2019, 5, 1}), 10);
    // The March readings lie before the given day, so the search starts on 1 April and the first
    // day it finds is in the May block.
    EXPECT_EQ(InstrumentRegistry::displayTHData(dataFolder(), kNumber, QDate(2019, 4, 1)).dbDataFrom,
              QStringLiteral("01.05.2019"));
}

TEST_F(RegistryTest, StoringEditsRewritesOnlyTheThreeLines)
{
    transferReadings(minuteOf({2019, 3, 1}), 500);
    const QByteArray before = fileBytes(path());
    const InstrumentDetails d = InstrumentRegistry::displayTHData(dataFolder(), kNumber);
    const QString longText = QString(70, QChar(u'Ж'));

    ScriptedDialogs dialogs;
    // One scripted answer, which the first call uses to decline.
    dialogs.answers = {false};
    // Declining the warning returns a false result, leaves every byte of the file as it was and
    // shows exactly one warning message.
    EXPECT_FALSE(InstrumentRegistry::storeDetails(d.selectedDBFileName, d.headerLines, QStringLiteral("Цех"), longText,
                                                  QStringLiteral("Петров"), dialogs));
    EXPECT_EQ(fileBytes(path()), before);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.messages.first().text,
              QStringLiteral("Вы действительно хотите изменить данные по этому ТермоГигрометру"));

    const auto stored = InstrumentRegistry::storeDetails(d.selectedDBFileName, d.headerLines, QStringLiteral("Цех"),
                                                         longText, QStringLiteral("Петров"), dialogs);
    // The accepted call returns the header lines it stored.
    ASSERT_TRUE(stored);
    QStringList expected = d.headerLines;
    expected[dbfile::LocationLine] = QStringLiteral("Цех");
    // The 70-letter company is cut to its first 64 letters when stored.
    expected[dbfile::CompanyLine] = longText.left(64);
    expected[dbfile::PersonLine] = QStringLiteral("Петров");
    EXPECT_EQ(*stored, expected);
    const QByteArray after = fileBytes(path());
    EXPECT_EQ(DbFile(path()).readHeaderLines(), expected);
    // The first 480 bytes hold the composed header text. The file's size and everything after
    // those bytes stay as before, so only the three edited lines change.
    EXPECT_EQ(after.left(480), DbHeaderText::compose(expected));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.mid(480) == before.mid(480)); // production minute, last write time, every record
}

TEST_F(RegistryTest, TheListHoldsEveryInstrumentOfTheFolder)
{
    QStringList numbers;
    // The numbers are zero-padded, so creation order is also name order, and the list must hold
    // all 250 in exactly that order.
    for (int i = 0; i < 250; ++i) {
        const QString number = QStringLiteral("TH-01_____%1").arg(i, 6, 10, QLatin1Char('0'));
        numbers << number;
        createFile(headerLines(QStringLiteral("15/03/2019")), minuteOf({2019, 3, 15}), number);
    }
    EXPECT_EQ(InstrumentRegistry::buildTHList(dataFolder()), numbers);
    // The last of many numbers still resolves to its own file.
    EXPECT_EQ(InstrumentRegistry::displayTHData(dataFolder(), numbers.last()).selectedDBFileName, path(numbers.last()));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(InstrumentRegistry::buildTHList(folders.root.filePath(QStringLiteral("absent"))).isEmpty());
}

TEST_F(RegistryTest, ANumberThatWouldLeaveTheFolderIsRefused)
{
    // A number holding a parent-folder step would point outside the data folder, and displayTHData
    // throws FileError for it.
    EXPECT_THROW(InstrumentRegistry::displayTHData(dataFolder(), QStringLiteral("../Data/x")), FileError);
}
