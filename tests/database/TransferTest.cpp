/*
 * Runs Transfer end to end on real files in a temporary folder. Each test adds blocks through
 * addBlock, writes the card image with writeCard, and calls transferNewBlocks, transferAllBlocks
 * or writeSelectedBlockToDB. It then checks the database file byte for byte, the card's
 * recorded-flag byte, and what the scripted dialogs, registration and progress captured. Expected
 * records come from recordBytes and slotOf, which rely on each reading's seed being its own
 * minute, as wordsFrom builds it. The fixture's single Transfer keeps its state across calls
 * within one test, and registerInstrument creates the database from a separate card so a test can
 * start with the instrument already known.
 */
#include "TransferTestCard.h"

#include "common/Errors.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"
#include "database/Transfer.h"
#include "database/TransferTexts.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"

#include <QFileInfo>

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace th;
using namespace th::test;

namespace {

const QDate kProductionDay{2019, 2, 9};
// Midnight at the start of the production day, which is the minute stored in the database header
// and the one that maps to offset 512.
const DeviceMinute kProduction = minuteOf(kProductionDay);
const DeviceMinute kStart = minuteOf({2019, 3, 1}, 8, 0);
const QDateTime kNow{QDate(2019, 3, 10), QTime(15, 30)};
const QString kNumber = QStringLiteral("TH-01_____001234");

// The registration question is built for kNumber, so tests that compare dialog texts expect it
// once per block of an unregistered instrument.
const QString kRegister = transfertext::registerQuestion(kNumber);
const QString kOverwrite = transfertext::overwriteQuestion();

// Builds the 16-byte record that a transfer should leave for a reading of this seed at this
// minute; its values match measurementFor with range checking on, as readingWord encodes them by
// default.
QByteArray recordBytes(DeviceMinute minute, int seed, std::uint16_t ranges = kTestRanges)
{
    const Measurement m = measurementFor(seed);
    MinuteRecord r;
    r.minute = minute;
    r.rangeWord = ranges;
    r.Rh_int = static_cast<std::int16_t>(m.Rh_int);
    r.T_Int = static_cast<std::int16_t>(m.T_Int);
    r.Rh_ext = static_cast<std::int16_t>(m.Rh_ext);
    r.T_ext = static_cast<std::int16_t>(m.T_ext);
    r.rangeChecking = 1;
    return r.encode();
}

// Returns an empty array when the file cannot be opened, so db() for a missing database compares
// equal to an empty QByteArray and does not fail the test.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_* inside a void helper returns only from the helper, so a failed write here does not stop
// the calling test by itself.
void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A reading's slot lies 16 bytes per minute after the 512-byte header, counted from the production
// minute: kProduction maps to 512, and kProduction + 3 maps to 560. A minute before production
// would give an offset below 512.
qint64 slotOf(DeviceMinute minute, DeviceMinute production = kProduction)
{
    return 512 + 16 * static_cast<qint64>(minute - production);
}

class TransferTest : public ::testing::Test
{
protected:
    // Block numbers are 1-based in the order blocks are added, and the returned header sector is
    // what recordedFlag reads back later.
    qint64 addBlock(const QList<Word48> &words, bool recorded = false, const TestInstrument &instrument = {})
    {
        const qint64 sector = builder.appendBlock(headerFor(instrument, words, recorded), words);
        blocks.append({static_cast<int>(blocks.size()) + 1, sector});
        return sector;
    }

    void writeCard() { folders.writeCard(builder); }

    // Sets the card file and data folder on every call but always returns the same object, so
    // state such as forcedReading carries from one run to the next within a test.
    Transfer &transfer()
    {
        t.setCardFile(folders.cardFile());
        t.setDataFolder(folders.dataFolder());
        return t;
    }

    QString dbPath(const QString &number = kNumber) const { return folders.dbPath(number); }
    QByteArray db(const QString &number = kNumber) const { return fileBytes(dbPath(number)); }

    // Registers the instrument through a first transfer of a block of one reading.
    void registerInstrument()
    {
        // A separate card folder leaves the fixture's card untouched, while the shared data folder
        // means the database file it creates is the one the test then uses.
        TransferFolders other;
        CardFileBuilder b;
        const QList<Word48> words = wordsFrom(kProduction, 0);
        b.appendBlock(headerFor(TestInstrument{}, words), words);
        other.writeCard(b);
        ScriptedDialogs d;
        ScriptedRegistration r;
        RecordedProgress p;
        Transfer first(d, r, p, clock);
        first.setCardFile(other.cardFile());
        first.setDataFolder(folders.dataFolder());
        // Names block 1 with its header at sector 1; the one block holds a single reading at
        // kProduction, so it is placed at offset 512.
        first.transferNewBlocks({{1, 1}});
        ASSERT_TRUE(QFile::exists(dbPath()));
    }

    TransferFolders folders;
    CardFileBuilder builder;
    QList<TransferBlock> blocks;
    ScriptedDialogs dialogs;
    ScriptedRegistration registration;
    RecordedProgress progress;
    FixedClock clock{kNow};
    // Declared after the objects it takes by reference, so they are already constructed when it is
    // built and outlive it.
    Transfer t{dialogs, registration, progress, clock};
};

} // namespace

TEST_F(TransferTest, NewInstrumentIsRegisteredAndItsBlockWrittenByteForByte)
{
    // Three readings at kStart, kStart + 1 and kStart + 2, each with its own minute as its seed.
    const qint64 sector = addBlock(wordsFrom(kStart, 3));
    writeCard();

    EXPECT_EQ(transfer().transferNewBlocks(blocks), 1);

    EXPECT_EQ(dialogs.texts(), QStringList{kRegister});
    EXPECT_EQ(registration.asked, QStringList{kNumber});
    EXPECT_EQ(progress.registered, QStringList{kNumber});
    EXPECT_EQ(progress.visited, QList<int>{1});
    // The busy flag goes on before the block is written and off after it, giving exactly two calls
    // for one block.
    EXPECT_EQ(progress.writing, (QList<bool>{true, false})); // the hourglass while the block is written
    EXPECT_EQ(progress.lines,
              (QStringList{QStringLiteral(" "), QStringLiteral("Начата запись блока №1"),
                           QStringLiteral("Блок данных с Термогигрометра TH-01_____001234  (начало блока "
                                          "01.03.2019 8:00:00) длина записанного блока - 48 байт"),
                           QStringLiteral("Блок успешно записан"), QStringLiteral(" "),
                           QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН"),
                           QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 1.")}));

    const QByteArray bytes = db();
    const QStringList lines{kNumber,
                            QStringLiteral("09/02/2019"),
                            QStringLiteral("Склад №2"),
                            QStringLiteral("ООО \"Ромашка\""),
                            QStringLiteral("Иванов И.И."),
                            QStringLiteral("SI-IN_____001234"),
                            QStringLiteral("20/01/2019"),
                            QStringLiteral("SI-EX_____001234"),
                            QStringLiteral("21/01/2019")};
    EXPECT_EQ(DbFile(dbPath()).readHeaderLines(), lines);
    // The header layout checked here: bytes 0 to 479 hold the composed text lines, 480 the
    // production minute, 484 the time of writing taken from the clock, and 492 to 511 are zero.
    EXPECT_EQ(bytes.left(480), DbHeaderText::compose(lines));
    EXPECT_EQ(DbFileHeader::decodeMinute(bytes.constData() + 480), kProduction);
    EXPECT_EQ(DbFileHeader::decodeDateTime(bytes.constData() + 484), toDateTime(kNow));
    EXPECT_EQ(bytes.mid(492, 20), QByteArray(20, '\0'));

    // Growth: 16 * maxMinute beyond an empty file, in 512-byte units plus two.
    const DeviceMinute maxMinute = kStart + 2;
    // Integer division drops the remainder, then two more 512-byte units are added, which leaves
    // room past 512 + 16 * maxMinute for at least 512 bytes, enough for the 48-byte copy written
    // there.
    const qint64 grownTo = 512 + 512 * ((16 * static_cast<qint64>(maxMinute)) / 512 + 2);
    EXPECT_EQ(bytes.size(), grownTo);
    QByteArray expected(grownTo, '\0');
    expected.replace(0, 512, bytes.left(512));
    const QByteArray three = recordBytes(kStart, static_cast<int>(kStart))
                             + recordBytes(kStart + 1, static_cast<int>(kStart + 1))
                             + recordBytes(kStart + 2, static_cast<int>(kStart + 2));
    expected.replace(slotOf(kStart), three.size(), three);
    // The block's three records appear a second time, starting at 512 + 16 * maxMinute. That
    // offset counts from minute zero, not from production, and is the reason the file grows with
    // the highest minute.
    expected.replace(512 + 16 * static_cast<qint64>(maxMinute), three.size(), three); // transfer copy
    EXPECT_TRUE(bytes == expected);

    EXPECT_EQ(folders.recordedFlag(sector), 1);
}

TEST_F(TransferTest, GrowthOfTheFileFollowsTheHighestMinute)
{
    // A reading at minute 2,100,000 makes an empty file 33,601,536 bytes long.
    TestInstrument early;
    early.production = QDate(2015, 1, 1);
    // With production in 2015 the slot at 512 + 16 * (minute − production) lies inside the file,
    // so only the copy at 512 + 16 * 2,100,000 sets its length: 16 * 2,100,000 / 512 = 65,625,
    // plus 2 gives 65,627 units, and 512 + 65,627 * 512 = 33,601,536.
    addBlock(wordsFrom(2'100'000, 1), false, early);
    writeCard();
    transfer().transferNewBlocks(blocks);
    EXPECT_EQ(QFileInfo(dbPath()).size(), 33'601'536);
}

TEST_F(TransferTest, SlotsFromTheProductionMinuteUpToMidnightTomorrow)
{
    // The latest minute accepted is 00:00 of the day after the clock's date, with kNow fixed at 10
    // March 2019.
    const DeviceMinute midnightTomorrow = minuteOf(kNow.date().addDays(1));
    struct Case
    {
        const char *name;
        DeviceMinute minute;
        bool placed;
    };
    const Case cases[] = {
        {"the production minute goes to offset 512", kProduction, true},
        {"00:00 of the next day is accepted", midnightTomorrow, true},
        {"a minute later is not", midnightTomorrow + 1, false},
    };
    // One block per case, each holding a single reading at the case's minute.
    for (const Case &c : cases)
        addBlock(wordsFrom(c.minute, 1));
    writeCard();
    transfer().transferNewBlocks(blocks);

    const QByteArray bytes = db();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray slot = bytes.mid(slotOf(c.minute), 16);
        // A refused minute's slot must stay zero, which also shows that the file was grown by the
        // accepted blocks and not by the refused one.
        EXPECT_EQ(slot, c.placed ? recordBytes(c.minute, static_cast<int>(c.minute)) : QByteArray(16, '\0'));
        // A placed reading is in the transfer copy of its block; a refused one
        // has no copy out at its own minute, so the file does not grow for it.
        const QByteArray copy = bytes.mid(512 + 16 * static_cast<qint64>(c.minute), 16);
        if (c.placed)
            EXPECT_EQ(copy, recordBytes(c.minute, static_cast<int>(c.minute)));
        else
            EXPECT_EQ(copy.count('\0'), copy.size());
    }
    EXPECT_EQ(bytes.mid(512, 16), recordBytes(kProduction, static_cast<int>(kProduction)));
}

TEST_F(TransferTest, ReadingsLeftOutAreToldPerBlockAndAllBlocksBringsTheLateOnesInOnceTheClockIsRight)
{
    // Block 1 runs from 23:00 today past 00:00 tomorrow (a PC clock set back);
    // block 2 has a reading before any time setting and two before the
    // production day; block 3 leaves nothing out.
    const DeviceMinute lateStart = minuteOf(kNow.date(), 23, 0);
    // 120 readings from 23:00 run to 00:59 tomorrow: 60 fall before midnight, 00:00 itself is
    // accepted, and the remaining 59 are refused, which is the count in the message.
    addBlock(wordsFrom(lateStart, 120));
    // readingWord(1) comes before any time setting. The setting two minutes before production then
    // places seeds 2 and 3 on the previous day, both refused, and seed 4 at kProduction, where it
    // is written.
    addBlock({readingWord(1), settingAt(kProduction - 2), readingWord(2), readingWord(3), readingWord(4)});
    addBlock(wordsFrom(kStart, 3));
    writeCard();
    const QString late = QStringLiteral("Не записаны показания: позже 00:00 завтрашнего дня - 59 (их перенесёт "
                                        "\"Все блоки\", когда часы ПК и ТГ будут верны)");
    const QString early =
        QStringLiteral("Не записаны показания: раньше дня выпуска ТГ - 2, до первой установки времени в блоке - 1");
    // Returns the line two places after the "block started" line, that is, the one following the
    // block's length line, where left-out readings or success are reported.
    const auto lineAfterLength = [&](int block) {
        const qsizetype started = progress.lines.indexOf(QStringLiteral("Начата запись блока №%1").arg(block));
        return progress.lines.value(started + 2);
    };

    transfer().transferNewBlocks(blocks);
    EXPECT_EQ(lineAfterLength(1), late);
    EXPECT_EQ(lineAfterLength(2), early);
    EXPECT_EQ(lineAfterLength(3), QStringLiteral("Блок успешно записан"));
    EXPECT_EQ(progress.lines.last(), QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 3."));
    EXPECT_EQ(folders.recordedFlag(blocks.at(0).headerSector), 1) << "marked as it always was";
    const DeviceMinute midnight = minuteOf(kNow.date().addDays(1));
    EXPECT_EQ(db().mid(slotOf(midnight), 16), recordBytes(midnight, static_cast<int>(midnight)));
    // Exactly one minute past midnight is left empty on the first run.
    EXPECT_EQ(db().mid(slotOf(midnight + 1), 16).count('\0'), 16);

    // Two days on, "Все блоки" takes every block again: the late readings go in.
    clock.current = kNow.addDays(2);
    progress.lines.clear();
    transfer().transferAllBlocks(blocks);
    EXPECT_EQ(lineAfterLength(1), QStringLiteral("Блок успешно записан"));
    EXPECT_EQ(lineAfterLength(2), early);
    const QByteArray bytes = db();
    for (DeviceMinute m = lateStart; m < lateStart + 120; ++m)
        ASSERT_EQ(bytes.mid(slotOf(m), 16), recordBytes(m, static_cast<int>(m))) << m;
}

TEST_F(TransferTest, OnlyBitZeroOfTheFlagsByteMarksABlockRecorded)
{
    // Registering first keeps the registration question out of this test, so only the flags byte
    // decides which blocks go in.
    registerInstrument();
    struct Case
    {
        std::uint8_t flags;
        bool transferred;
    };
    // Bit zero is set only for flags 1 and 3, so three of the five blocks count as new.
    const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {0xFE, true}};
    for (const Case &c : cases) {
        // Each block starts 10 minutes after the previous one and holds two readings, so no two
        // blocks share a slot.
        const QList<Word48> words = wordsFrom(kStart + 10 * static_cast<DeviceMinute>(blocks.size()), 2);
        BlockHeader h = headerFor(TestInstrument{}, words);
        h.recordedFlag = c.flags;
        blocks.append({static_cast<int>(blocks.size()) + 1, builder.appendBlock(h, words)});
    }
    writeCard();
    EXPECT_EQ(transfer().transferNewBlocks(blocks), 3);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].flags));
        const DeviceMinute first = kStart + 10 * static_cast<DeviceMinute>(i);
        EXPECT_EQ(db().mid(slotOf(first), 16) == recordBytes(first, static_cast<int>(first)), cases[i].transferred);
        // A transferred block's flags byte becomes 1; the others keep theirs.
        EXPECT_EQ(folders.recordedFlag(blocks.at(i).headerSector), cases[i].transferred ? 1 : cases[i].flags);
    }
}

TEST_F(TransferTest, TheLaterOfTwoReadingsOfOneMinuteWins)
{
    // The first setting puts seed 1 at kStart and seed 2 at kStart + 1. The second setting goes
    // back to kStart + 1, so seed 3 replaces seed 2 there.
    addBlock({settingAt(kStart), readingWord(1), readingWord(2), settingAt(kStart + 1), readingWord(3)});
    writeCard();
    transfer().transferNewBlocks(blocks);
    const QByteArray bytes = db();
    EXPECT_EQ(bytes.mid(slotOf(kStart), 32), recordBytes(kStart, 1) + recordBytes(kStart + 1, 3));
}

TEST_F(TransferTest, ABlockWithoutReadingsIsStillMarked)
{
    registerInstrument();
    const QByteArray before = db();
    const qint64 sector = addBlock({settingAt(kStart)});
    writeCard();
    transfer().transferNewBlocks(blocks);
    // Index 2 is the length line, after the blank line and the "block started" line; a block with
    // no readings reports 0 bytes.
    EXPECT_EQ(progress.lines.at(2), QStringLiteral("Блок данных с Термогигрометра TH-01_____001234  (начало блока "
                                                   "01.03.2019 8:00:00) длина записанного блока - 0 байт"));
    EXPECT_EQ(folders.recordedFlag(sector), 1);
    const QByteArray after = db();
    EXPECT_EQ(after.size(), before.size()); // no growth
    // Only bytes 484 to 491, the time of writing, may differ, because the clock's time is stored
    // again when the block is marked.
    EXPECT_EQ(after.left(484), before.left(484));
    EXPECT_EQ(after.mid(492), before.mid(492));
}

TEST_F(TransferTest, TransferringAgainWritesTheSameSlots)
{
    addBlock(wordsFrom(kStart, 200));
    writeCard();
    transfer().transferNewBlocks(blocks);
    const QByteArray first = db();

    clock.current = kNow.addDays(1);
    progress.lines.clear();
    EXPECT_EQ(transfer().transferAllBlocks(blocks), 1);
    const QByteArray second = db();
    EXPECT_EQ(second.size(), first.size());
    // A repeated transfer rewrites the same records at the same offsets, so the body and size
    // match the first run and only the time of writing changes.
    EXPECT_EQ(second.mid(512), first.mid(512));
    EXPECT_EQ(second.left(484), first.left(484));
    EXPECT_EQ(DbFileHeader::decodeDateTime(second.constData() + 484), toDateTime(kNow.addDays(1)));
    EXPECT_FALSE(dialogs.texts().contains(kOverwrite)); // "Все блоки" does not ask
    // After a transferAllBlocks run, forcedReading is set; the selected-block test below relies on
    // this.
    EXPECT_TRUE(transfer().forcedReading());
}

TEST_F(TransferTest, AllRecordedGivesNoNewBlocksAndAllBlocksTakesThemWithoutAsking)
{
    registerInstrument();
    const qint64 a = addBlock(wordsFrom(kStart, 2), true);
    const qint64 b = addBlock(wordsFrom(kStart + 10, 2), true);
    writeCard();

    // When every block is already marked, the run stops with one informational message and never
    // visits a block or writes a progress line.
    EXPECT_EQ(transfer().transferNewBlocks(blocks), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Нет новых блоков для сохранения на ПК"));
    EXPECT_TRUE(progress.lines.isEmpty());
    EXPECT_TRUE(progress.visited.isEmpty());

    dialogs.messages.clear();
    // transferAllBlocks ignores the flags, asks nothing, writes both blocks and marks them.
    EXPECT_EQ(transfer().transferAllBlocks(blocks), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(progress.visited, (QList<int>{1, 2}));
    EXPECT_EQ(progress.lines.last(), QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 2."));
    EXPECT_EQ(db().mid(slotOf(kStart + 10), 16), recordBytes(kStart + 10, static_cast<int>(kStart + 10)));
    EXPECT_EQ(folders.recordedFlag(a), 1);
    EXPECT_EQ(folders.recordedFlag(b), 1);
}

TEST_F(TransferTest, DeclinedRegistrationWritesNothingAndLeavesTheBlockUnrecorded)
{
    struct Case
    {
        const char *name;
        bool answer;       // to the registration question
        bool acceptDialog; // the new-instrument dialog
        QStringList asked;
    };
    const Case cases[] = {
        {"No to the question", false, true, {}},
        {"the dialog cancelled", true, false, {kNumber}},
    };
    const qint64 sector = addBlock(wordsFrom(kStart, 3));
    addBlock(wordsFrom(kStart + 10, 3));
    writeCard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        // Two answers, because each of the two blocks of the still unregistered instrument asks
        // the question again.
        dialogs.answers = {c.answer, c.answer};
        registration.accept = c.acceptDialog;
        registration.asked.clear();
        progress.lines.clear();
        // Both blocks are counted, and the closing success lines appear, even though no database
        // file is created and no block is marked.
        EXPECT_EQ(transfer().transferNewBlocks(blocks), 2);
        EXPECT_EQ(dialogs.texts(), (QStringList{kRegister, kRegister}));
        // The dialog is reached only after a Yes, so it is asked once per block in the cancelled
        // case and never in the No case.
        EXPECT_EQ(registration.asked, c.asked + c.asked);
        EXPECT_TRUE(progress.writing.isEmpty());
        EXPECT_FALSE(QFile::exists(dbPath()));
        EXPECT_EQ(folders.recordedFlag(sector), 0);
        EXPECT_EQ(progress.lines,
                  (QStringList{QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН"),
                               QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 2.")}));
    }
}

TEST_F(TransferTest, SelectedBlockAsksBeforeOverwritingARecordedBlock)
{
    registerInstrument();
    const qint64 sector = addBlock(wordsFrom(kStart, 3), true);
    writeCard();
    const QByteArray before = db();

    // Answering No to the overwrite warning leaves the database and the progress log as they were.
    dialogs.answers = {false};
    transfer().writeSelectedBlockToDB(blocks.first());
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.messages.first().text, kOverwrite);
    EXPECT_EQ(db(), before);
    EXPECT_TRUE(progress.lines.isEmpty());

    dialogs.answers = {true};
    transfer().writeSelectedBlockToDB(blocks.first());
    EXPECT_EQ(db().mid(slotOf(kStart), 16), recordBytes(kStart, static_cast<int>(kStart)));
    EXPECT_EQ(progress.lines.at(1), QStringLiteral("Начата запись блока №1"));
    EXPECT_EQ(folders.recordedFlag(sector), 1);
    // The five lines are the blank line, the start line, the length line, the success line and a
    // closing blank line, without the two run-ending lines that transferNewBlocks adds.
    EXPECT_EQ(progress.lines.size(), 5); // no closing lines of a run
}

TEST_F(TransferTest, SelectedBlockObeysTheLastRunsForcedReading)
{
    registerInstrument();
    addBlock(wordsFrom(kStart, 3), true);
    writeCard();
    // Sets forcedReading, so the following selected-block write overwrites a recorded block
    // without a warning.
    transfer().transferAllBlocks(blocks);
    dialogs.messages.clear();
    transfer().writeSelectedBlockToDB(blocks.first());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A transferNewBlocks run clears forcedReading again, and the selected block asks before
    // overwriting once more.
    transfer().transferNewBlocks(blocks);
    dialogs.messages.clear();
    dialogs.answers = {false};
    transfer().writeSelectedBlockToDB(blocks.first());
    EXPECT_EQ(dialogs.texts(), QStringList{kOverwrite});
}

TEST_F(TransferTest, NoSelectedBlockIsAnError)
{
    transfer().writeSelectedBlockToDB(std::nullopt);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Не выбран блок данных"));
}

TEST_F(TransferTest, RegistrationTakesTheHeaderOfTheBlockBeingTransferred)
{
    TestInstrument other;
    other.number = QStringLiteral("TH-02_____000777");
    other.production = QDate(2018, 6, 30);
    other.internalSensor = QStringLiteral("SI-IN_____000777");
    other.externalSensor = QStringLiteral("SI-EX_____000777");
    other.externalProduction = QDate(2018, 5, 4);
    addBlock(wordsFrom(kStart, 2), false, other);
    // Registration must use the header of the block actually being written, the first one here,
    // and not the header of whichever block was read last.
    addBlock(wordsFrom(kStart, 2)); // the last block the map read belongs to another instrument
    writeCard();
    transfer().writeSelectedBlockToDB(blocks.first());

    const DbFile file(dbPath(other.number));
    EXPECT_EQ(file.readHeaderLines(),
              (QStringList{other.number, QStringLiteral("30/06/2018"), QStringLiteral("Склад №2"),
                           QStringLiteral("ООО \"Ромашка\""), QStringLiteral("Иванов И.И."), other.internalSensor,
                           QStringLiteral("20/01/2019"), other.externalSensor, QStringLiteral("04/05/2018")}));
    EXPECT_EQ(file.readProductionMinute(), minuteOf(other.production));
    EXPECT_EQ(file.readRecord(kStart)->minute, kStart);
    // No database is created for the second block's instrument, since only the first block was
    // written.
    EXPECT_FALSE(QFile::exists(dbPath()));
}

TEST_F(TransferTest, RegisteringNeverReplacesAnExistingFile)
{
    addBlock(wordsFrom(kStart, 2));
    writeCard();
    // processActualHeader takes the block's header so that createDBFile knows which path to
    // create; a file put there afterwards must make createDBFile throw and stay as it was.
    transfer().processActualHeader(blocks.first());
    putBytes(dbPath(), "other");
    EXPECT_THROW(transfer().createDBFile(), FileError);
    EXPECT_EQ(db(), QByteArray("other"));
}

TEST_F(TransferTest, AFailedDatabaseWriteLeavesTheBlockUnrecordedAndSaysSo)
{
    const qint64 first = addBlock(wordsFrom(kStart, 3));
    const qint64 second = addBlock(wordsFrom(kStart + 10, 3));
    writeCard();
    // Registration happens after writeCard, from its own card, so the fixture's card still has
    // both blocks unmarked.
    registerInstrument();
    {
        // While this object lives, the run has to fail on block 1 with a FileError whose message
        // ends with the not-written sentence for block 1.
        const FileSizeLimit limit(4096);
        try {
            transfer().transferNewBlocks(blocks);
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().endsWith(
                QStringLiteral("Блок данных №1 не записан в базу данных и не отмечен на карте как записанный.")))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(folders.recordedFlag(first), 0);
    EXPECT_EQ(folders.recordedFlag(second), 0);              // the run ended at the first block
    EXPECT_EQ(progress.writing, (QList<bool>{true, false})); // the hourglass goes with the error too
    EXPECT_FALSE(progress.lines.contains(QStringLiteral("Блок успешно записан")));
    EXPECT_FALSE(progress.lines.contains(QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН")));
}

TEST_F(TransferTest, ADatabaseFileThatCannotBeOpenedLeavesTheBlockUnrecorded)
{
    const qint64 sector = addBlock(wordsFrom(kStart, 3));
    writeCard();
    // A folder with the database file's own name makes the database file impossible to open as a
    // file.
    ASSERT_TRUE(QDir(folders.dataFolder()).mkdir(kNumber + QStringLiteral(".THD")));
    EXPECT_THROW(transfer().writeSelectedBlockToDB(blocks.first()), FileError);
    EXPECT_EQ(folders.recordedFlag(sector), 0);
}

TEST_F(TransferTest, ANumberStringThatWouldLeaveTheDataFolderIsRefused)
{
    // Each name is padded with '_' to ten characters and followed by "000001", for example
    // "../x______000001". The names contain a parent-folder step, a backslash and a control
    // character.
    const QStringList names = {QStringLiteral("../x"), QStringLiteral("a\\b"), QStringLiteral("TH\x01")};
    for (const QString &name : names) {
        TestInstrument bad;
        bad.number = name.leftJustified(10, QLatin1Char('_')) + QStringLiteral("000001");
        addBlock(wordsFrom(kStart, 2), false, bad);
    }
    writeCard();
    const QByteArray card = folders.cardBytes();
    for (const TransferBlock &block : blocks) {
        SCOPED_TRACE(block.number);
        try {
            transfer().writeSelectedBlockToDB(block);
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("не может быть именем файла базы данных")));
        }
    }
    // Refusal comes before the registration dialog, the card is not modified, and nothing is
    // created in the data folder or next to it.
    EXPECT_TRUE(registration.asked.isEmpty());
    EXPECT_EQ(folders.cardBytes(), card);
    EXPECT_TRUE(QDir(folders.dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QStringList top = QDir(folders.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    top.sort();
    EXPECT_EQ(top, (QStringList{QStringLiteral("Data"), QStringLiteral("card")}));
}

TEST_F(TransferTest, BlocksBeforeAFailedOneAreFlushedMarkedAndShown)
{
    TestInstrument other;
    other.number = QStringLiteral("TH-02_____000777");
    const qint64 good = addBlock(wordsFrom(kStart, 3));
    const qint64 bad = addBlock(wordsFrom(kStart, 3), false, other);
    const qint64 after = addBlock(wordsFrom(kStart + 10, 3));
    writeCard();
    registerInstrument();
    // Only the second block's instrument gets the blocking folder, so block 1 is written and
    // marked before block 2 fails, and block 3 is never reached.
    ASSERT_TRUE(QDir(folders.dataFolder()).mkdir(other.number + QStringLiteral(".THD")));
    try {
        transfer().transferNewBlocks(blocks);
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().endsWith(
            QStringLiteral("Блок данных №2 не записан в базу данных и не отмечен на карте как записанный.")))
            << e.message().toStdString();
    }
    EXPECT_EQ(folders.recordedFlag(good), 1);
    EXPECT_EQ(folders.recordedFlag(bad), 0);
    EXPECT_EQ(folders.recordedFlag(after), 0);
    EXPECT_EQ(db().mid(slotOf(kStart), 16), recordBytes(kStart, static_cast<int>(kStart)));
    // Block 1's full set of lines, then the blank line before block 2 and its start line.
    // progress.lines.value(2) accepts whichever length line block 1 produced.
    EXPECT_EQ(progress.lines,
              (QStringList{QStringLiteral(" "), QStringLiteral("Начата запись блока №1"), progress.lines.value(2),
                           QStringLiteral("Блок успешно записан"), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral("Начата запись блока №2")}));
}
