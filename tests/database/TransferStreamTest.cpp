/*
 * Builds card files holding one block of test words and checks how a block's readings become
 * minute records, both whole through collectStream and piece by piece through BlockRecordStream.
 * It also checks the header fields that processActualHeader reads for a transfer. streamOf writes
 * each single-block card into a fresh folder and collects it against the production minute
 * kProduction. A setting word gives the minute, and optionally the range word, that the readings
 * after it count on from.
 */
#include "CollectedStream.h"
#include "TransferTestCard.h"

#include "common/Errors.h"
#include "database/ActualHeader.h"
#include "database/BlockRecordStream.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

const DeviceMinute kProduction = minuteOf({2019, 2, 9});
const DeviceMinute kStart = minuteOf({2019, 3, 1}, 8, 0);

// The record expected for a reading of the given seed at the given minute; its measurement comes
// from measurementFor with the same seed and range-checking flag.
MinuteRecord recordOf(DeviceMinute minute, int seed, std::uint16_t ranges = kTestRanges, bool rangeChecking = true)
{
    const Measurement m = measurementFor(seed, rangeChecking);
    MinuteRecord r;
    r.minute = minute;
    r.rangeWord = ranges;
    r.Rh_int = static_cast<std::int16_t>(m.Rh_int);
    r.T_Int = static_cast<std::int16_t>(m.T_Int);
    r.Rh_ext = static_cast<std::int16_t>(m.Rh_ext);
    r.T_ext = static_cast<std::int16_t>(m.T_ext);
    r.rangeChecking = rangeChecking ? 1 : 0;
    return r;
}

// One block's words, with the records and the highest minute it should give.
struct StreamCase
{
    const char *name;
    QList<Word48> words;
    std::vector<MinuteRecord> records;
    DeviceMinute maxMinute;
};

CollectedStream streamOf(const QList<Word48> &words)
{
    TransferFolders folders;
    CardFileBuilder builder;
    const qint64 sector = builder.appendBlock(headerFor(TestInstrument{}, words), words);
    folders.writeCard(builder);
    return collectStream(folders.cardFile(), sector, kProduction);
}

} // namespace

TEST(TransferStream, ReadingsBecomeMinuteRecords)
{
    const Word48 zero{};
    // Where a setting is at kProduction - 2, its three readings fall at kProduction - 2,
    // kProduction - 1 and kProduction; only the third is on or after the production minute, so it
    // is the one record and kProduction is the highest minute. With no records at all, the highest
    // minute still follows the readings, as kProduction - 10 shows, and it is 0 where there are no
    // readings.
    const std::vector<StreamCase> cases = {
        {"readings count on from the time setting",
         {settingAt(kStart), readingWord(1), readingWord(2), readingWord(3)},
         {recordOf(kStart, 1), recordOf(kStart + 1, 2), recordOf(kStart + 2, 3)},
         kStart + 2},
        {"readings before the first setting have no minute and are skipped",
         {readingWord(7), readingWord(8), settingAt(kStart), readingWord(1)},
         {recordOf(kStart, 1)},
         kStart},
        {"a range setting sets minute and range word",
         {settingAt(kStart), readingWord(1), settingAt(kStart + 100, 0x2211, kRangeSettingWord), readingWord(2)},
         {recordOf(kStart, 1), recordOf(kStart + 100, 2, 0x2211)},
         kStart + 100},
        {"the range checking bit of each reading is kept",
         {settingAt(kStart), readingWord(1, false), readingWord(2, true)},
         {recordOf(kStart, 1, kTestRanges, false), recordOf(kStart + 1, 2)},
         kStart + 1},
        {"zero words and unknown kinds do nothing",
         {settingAt(kStart), zero, readingWord(1), Word48{0x50, 1, 2, 3, 4, 5}, readingWord(2)},
         {recordOf(kStart, 1), recordOf(kStart + 1, 2)},
         kStart + 1},
        {"readings before the production day count only for the highest minute",
         {settingAt(kProduction - 2), readingWord(1), readingWord(2), readingWord(3)},
         {recordOf(kProduction, 3)},
         kProduction},
        {"readings only before the production day give an empty stream",
         {settingAt(kProduction - 10), readingWord(1)},
         {},
         kProduction - 10},
        {"a clock set back gives the same minute twice, both in card order",
         {settingAt(kStart), readingWord(1), readingWord(2), settingAt(kStart + 1), readingWord(3)},
         {recordOf(kStart, 1), recordOf(kStart + 1, 2), recordOf(kStart + 1, 3)},
         kStart + 1},
        {"a block without readings", {settingAt(kStart)}, {}, 0},
        {"a header alone with no data sector", {}, {}, 0},
    };
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.name);
        const CollectedStream stream = streamOf(c.words);
        EXPECT_EQ(stream.records, c.records);
        EXPECT_EQ(stream.maxMinute, c.maxMinute);
        // Each record takes 16 bytes of the stream's length.
        EXPECT_EQ(stream.byteLength, static_cast<qint64>(c.records.size()) * 16);
    }
}

TEST(TransferStream, MinuteAndRangeCarryOverFromSectorToSector)
{
    // Three full sectors and 10 more words, so the minute and the range carry across three sector
    // boundaries.
    const int count = 3 * cardfile::kWordsPerSector + 10;
    const CollectedStream stream = streamOf(wordsFrom(kStart, count));
    ASSERT_EQ(stream.records.size(), static_cast<std::size_t>(count));
    // The expected seed is the reading's own minute value, kStart + i.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(stream.records[static_cast<std::size_t>(i)],
                  recordOf(kStart + static_cast<DeviceMinute>(i), static_cast<int>(kStart) + i))
            << i;
    EXPECT_EQ(stream.maxMinute, kStart + count - 1);
}

TEST(TransferStream, ABlockRunningPastTheEndOfTheFileIsRefused)
{
    TransferFolders folders;
    CardFileBuilder builder;
    const QList<Word48> words = wordsFrom(kStart, 10);
    BlockHeader header = headerFor(TestInstrument{}, words);
    // A block length of 1000 for ten words; collecting this block must throw FileError.
    header.blockLength = 1000;
    const qint64 sector = builder.appendBlock(header, words);
    folders.writeCard(builder);
    EXPECT_THROW(collectStream(folders.cardFile(), sector, kProduction), FileError);
}

TEST(TransferStream, ActualHeaderGivesWhatTheTransferNeeds)
{
    TransferFolders folders;
    CardFileBuilder builder;
    const QList<Word48> words = wordsFrom(kStart, 3);
    builder.appendBlock(headerFor(TestInstrument{}, words), words);
    // Only the second block is built with the recorded mark; sector 1, the first block's header,
    // reads as not recorded.
    const qint64 recordedSector = builder.appendBlock(headerFor(TestInstrument{}, words, true), words);
    folders.writeCard(builder);

    const ActualHeader actual = processActualHeader(folders.cardFile(), recordedSector);
    EXPECT_EQ(actual.headerSector, recordedSector);
    EXPECT_EQ(actual.thNumberString, QStringLiteral("TH-01_____001234"));
    EXPECT_EQ(actual.productionMinute, kProduction);
    EXPECT_EQ(actual.blockStartMinute, min2date(kStart));
    EXPECT_TRUE(actual.blockMarkedAsRecorded);
    EXPECT_FALSE(processActualHeader(folders.cardFile(), 1).blockMarkedAsRecorded);
}

TEST(TransferStream, ActualHeaderRefusesDamagedHeaders)
{
    TransferFolders folders;
    CardFileBuilder builder;
    const QList<Word48> words = wordsFrom(kStart, 3);
    BlockHeader badDate = headerFor(TestInstrument{}, words);
    // A production date that cannot be converted gives ConversionError, while the sector after a
    // header (a data sector) and a missing file give FileError.
    badDate.instrument.productionDate = {0x20, 0x19, 0x02, 0x30};
    const qint64 badDateSector = builder.appendBlock(badDate, words);
    folders.writeCard(builder);
    EXPECT_THROW(processActualHeader(folders.cardFile(), badDateSector), ConversionError);
    EXPECT_THROW(processActualHeader(folders.cardFile(), badDateSector + 1), FileError); // a data sector
    EXPECT_THROW(processActualHeader(folders.root.filePath(QStringLiteral("missing.bin")), 1), FileError);
}

// A block of many pieces reads as one stream, twice alike; readings after the
// last accepted minute stay in the stream but do not raise its highest minute.
TEST(TransferStream, PiecesOfALongBlockReadAsOneStreamAgainAndAgain)
{
    // Words for three full pieces, so next() must hand out at least three.
    const int count = 3 * BlockRecordStream::kSectorsPerPiece * cardfile::kWordsPerSector;
    // The reading before any setting is the single skipped reading that skipped() reports.
    QList<Word48> words{readingWord(0), settingAt(kProduction - 1)};
    words += wordsFrom(kStart, count);
    TransferFolders folders;
    CardFileBuilder builder;
    const qint64 sector = builder.appendBlock(headerFor(TestInstrument{}, words), words);
    folders.writeCard(builder);
    // Readings after kStart + 1000 still come out as records, but maxMinute stops at this limit.
    const DeviceMinute lastAccepted = kStart + 1000;

    BlockRecordStream stream(folders.cardFile(), sector, kProduction, lastAccepted);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        int pieces = 0;
        qint64 seen = 0;
        for (std::span<const MinuteRecord> piece = stream.next(); !piece.empty(); piece = stream.next()) {
            ++pieces;
            for (const MinuteRecord &r : piece) {
                ASSERT_EQ(r, recordOf(kStart + static_cast<DeviceMinute>(seen), static_cast<int>(kStart + seen)));
                ++seen;
            }
        }
        EXPECT_GE(pieces, 3);
        EXPECT_EQ(seen, count);
        EXPECT_EQ(stream.recordCount(), count);
        EXPECT_EQ(stream.maxMinute(), lastAccepted);
        EXPECT_EQ(stream.skipped(), (SkippedReadings{1, 0, 0}));
        // After rewind the second pass must give the same records, counts and skipped readings.
        stream.rewind();
    }
}

// The transfer's two passes: one that counts, one that gives the records, for
// a block of one piece (kept from the first pass) and one of several.
TEST(TransferStream, ACountingPassThenTheRecordsAsAWholePassGives)
{
    // 100 readings fill one piece; the other count spans two pieces, so the records are read from
    // the card again after rewind.
    for (const int count :
         {100, static_cast<int>(2 * BlockRecordStream::kSectorsPerPiece * cardfile::kWordsPerSector)}) {
        SCOPED_TRACE(count);
        const QList<Word48> words = wordsFrom(kStart, count);
        TransferFolders folders;
        CardFileBuilder builder;
        const qint64 sector = builder.appendBlock(headerFor(TestInstrument{}, words), words);
        folders.writeCard(builder);
        const CollectedStream whole = collectStream(folders.cardFile(), sector, kProduction, kStart + 50);

        BlockRecordStream stream(folders.cardFile(), sector, kProduction, kStart + 50);
        // The counting pass: it sets recordCount and maxMinute without the caller taking any
        // records.
        stream.readThrough();
        EXPECT_EQ(stream.recordCount(), count);
        EXPECT_EQ(stream.maxMinute(), kStart + 50);
        stream.rewind();
        std::vector<MinuteRecord> records;
        for (std::span<const MinuteRecord> piece = stream.next(); !piece.empty(); piece = stream.next())
            records.insert(records.end(), piece.begin(), piece.end());
        // Gathered piece by piece, the records must equal what collectStream gives for the same
        // limit.
        EXPECT_TRUE(records == whole.records);
        EXPECT_EQ(stream.recordCount(), count);
        EXPECT_EQ(stream.maxMinute(), whole.maxMinute);
        EXPECT_EQ(stream.skipped(), whole.skipped);
    }
}
