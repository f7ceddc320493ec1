/*
 * Tests CardSimulator, which builds a SimulatedCard from SimulationOptions: the card file bytes,
 * the list of blocks with their headers and words, and the last used sector. The block walker must
 * find exactly the simulated blocks. Data sectors must hold the words up to the data length, a
 * given seed must give the same file every time, and headers must carry the chosen instrument and
 * times. Words must follow one reading per minute, readings must mostly stay in range, and
 * writeFile must produce the same bytes or raise FileError.
 */
#include "card/BlockWalk.h"
#include "card/CardFileLayout.h"
#include "card/CardSimulator.h"
#include "card/DataSector.h"
#include "card/FileHeader.h"
#include "card/RangeMask.h"
#include "common/Errors.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace th;

namespace {

SimulationOptions options(int days = 3, std::uint32_t seed = 7)
{
    // Start date, day count and seed are set, and every other option keeps its default.
    SimulationOptions o;
    o.startDate = QDate(2019, 2, 9);
    o.days = days;
    o.seed = seed;
    return o;
}

BlockWalk walkCard(const SimulatedCard &card)
{
    // QBuffer needs a non-const QByteArray, so the walk reads a copy held in memory instead of a
    // file.
    QByteArray bytes = card.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return walkBlocks(buffer);
}

QByteArray sectorAt(const QByteArray &file, qint64 sector)
{
    // Sector n is bytes n * 512 up to n * 512 + 511, and mid clips the range at the end of the
    // file.
    return file.mid(sector * 512, 512);
}

bool inRange(int value, RangeKind kind, int mask)
{
    const RangeBounds b = mask2bounds(kind, mask);
    // The readings are compared on a scale ten times that of the bounds, so bounds 2 and 5 accept
    // readings 20 to 50, both ends included.
    return value >= b.lower * 10 && value <= b.upper * 10;
}

} // namespace

TEST(CardSimulator, WalkFindsExactlyTheBlocksWritten)
{
    struct Case
    {
        const char *what;
        int days;
        int minutesPerBlock;
        bool gaps;
    };
    // The cases cover one block a day, several blocks a day with gaps, 50-minute blocks, and one
    // block spanning five days.
    const Case cases[] = {
        {"one block a day", 3, 1440, false},
        {"four blocks a day with gaps", 2, SimulationOptions::minutesPerBlockFor(4), true},
        {"short blocks", 1, 50, true},
        {"one long block", 5, 5 * 1440, false},
    };
    for (const Case &c : cases) {
        SimulationOptions o = options(c.days);
        o.minutesPerBlock = c.minutesPerBlock;
        o.gaps = c.gaps;
        const SimulatedCard card = CardSimulator(o).build();
        const BlockWalk walk = walkCard(card);
        ASSERT_EQ(walk.blocks.size(), card.blocks.size()) << c.what;
        EXPECT_EQ(walk.end, WalkEnd::UsedSectorsCovered) << c.what;
        EXPECT_EQ(walk.lastUsedSector, card.lastUsedSector) << c.what;
        qint64 next = 1;
        for (qsizetype i = 0; i < walk.blocks.size(); ++i) {
            EXPECT_EQ(walk.blocks[i].headerSector, card.blocks[i].headerSector) << c.what << " " << i;
            // Headers must be contiguous from sector 1, each at the previous one plus its
            // blockLength. Lengths 3 and 2, for example, put headers at 1 and 4 and leave next at
            // 6.
            EXPECT_EQ(walk.blocks[i].headerSector, next) << c.what << " " << i;
            EXPECT_EQ(walk.blocks[i].header, card.blocks[i].header) << c.what << " " << i;
            next += walk.blocks[i].header.blockLength;
        }
        // After the last block, next - 1 is the last sector written: 5 in the example above.
        EXPECT_EQ(next - 1, card.lastUsedSector) << c.what;
    }
}

TEST(CardSimulator, FileIsZeroPaddedToWholeMebibytes)
{
    const SimulatedCard small = CardSimulator(options(1)).build();
    EXPECT_EQ(small.bytes.size(), 1024 * 1024);
    EXPECT_TRUE(hasHeaderText(small.bytes));
    // Sectors 0 to lastUsedSector are used, so the byte count is lastUsedSector + 1 sectors: 7
    // gives 4096 bytes.
    const qint64 used = (small.lastUsedSector + 1) * 512;
    EXPECT_EQ(small.bytes.mid(used), QByteArray(small.bytes.size() - used, '\0'));

    // Two hundred days overflow one mebibyte, and the size must round up to a whole number of
    // them.
    const SimulatedCard large = CardSimulator(options(200)).build();
    EXPECT_EQ(large.bytes.size() % (1024 * 1024), 0);
    EXPECT_GT(large.bytes.size(), 1024 * 1024);
    EXPECT_GE(large.bytes.size(), (large.lastUsedSector + 1) * 512);
}

TEST(CardSimulator, SameSeedSameFileOtherSeedOtherReadings)
{
    const QByteArray a = CardSimulator(options(2, 5)).build().bytes;
    EXPECT_EQ(CardSimulator(options(2, 5)).build().bytes, a);
    // Only the seed differs, and that must change the bytes.
    EXPECT_NE(CardSimulator(options(2, 6)).build().bytes, a);
}

TEST(CardSimulator, BlockHeadersDescribeInstrumentAndTime)
{
    SimulationOptions o = options(2);
    o.instrumentNumber = QStringLiteral("TH-07_____004321");
    o.productionDate = QDate(2018, 3, 15);
    const SimulatedCard card = CardSimulator(o).build();
    ASSERT_EQ(card.blocks.size(), 2);
    const BlockHeader &h = card.blocks.at(1).header;
    EXPECT_EQ(h.instrument.numberString(), QStringLiteral("TH-07_____004321"));
    // The sensor numbers take their digits from the instrument number.
    EXPECT_EQ(h.internalSensor.numberString(), QStringLiteral("SI-IN_____004321"));
    EXPECT_EQ(h.externalSensor.numberString(), QStringLiteral("SI-EX_____004321"));
    EXPECT_EQ(h.instrument.productionDateText(), QStringLiteral("15/03/2018"));
    // The recheck date is two years after the production date.
    EXPECT_EQ(h.instrument.recheckDateText(), QStringLiteral("15/03/2020"));
    EXPECT_EQ(h.instrument.productionMinute(), date2min(toDateTime(QDate(2018, 3, 15))));
    EXPECT_NE(h.instrument.uid, h.internalSensor.uid);
    EXPECT_NE(h.internalSensor.uid, h.externalSensor.uid);
    EXPECT_EQ(h.recordedFlag, 0);
    // With the default one block a day, the second block covers the whole of the second day, 00:00
    // to 23:59.
    EXPECT_EQ(fromDateTime(record2DateTime(h.startTime)), QDateTime(QDate(2019, 2, 10), QTime(0, 0)));
    EXPECT_EQ(fromDateTime(record2DateTime(h.endTime)), QDateTime(QDate(2019, 2, 10), QTime(23, 59)));
    // Default production date lies before the recording.
    const BlockHeader first = CardSimulator(options(1)).build().blocks.at(0).header;
    EXPECT_LT(first.instrument.productionMinute(), decodeServiceWord(first.startTime).deviceMinute());
}

TEST(CardSimulator, DataSectorsHoldTheWordsUpToTheDataLength)
{
    SimulationOptions o = options(1);
    o.minutesPerBlock = 200;
    o.gaps = true;
    const SimulatedCard card = CardSimulator(o).build();
    for (const SimulatedBlock &block : card.blocks) {
        const BlockHeader &h = block.header;
        EXPECT_EQ(h.dataPointCount(), block.words.size());
        // Data sectors hold 85 words each, so the count is rounded up: 200 words give (200 + 84) /
        // 85 = 3 sectors.
        EXPECT_EQ(h.blockLength - 1, (block.words.size() + 84) / 85);
        QList<Word48> read;
        for (qint64 s = 1; s < h.blockLength; ++s) {
            const QByteArray sector = sectorAt(card.bytes, block.headerSector + s);
            for (int k = 0; k < 85; ++k)
                read << dataWordAt(sector, k);
        }
        ASSERT_GE(read.size(), block.words.size());
        EXPECT_EQ(read.mid(0, block.words.size()), block.words);
        // Word slots past the data length in the last sector must be zero.
        for (qsizetype i = block.words.size(); i < read.size(); ++i)
            EXPECT_TRUE(isZeroWord(read.at(i))) << i;
    }
}

TEST(CardSimulator, WordsCountOneReadingPerMinuteFromTheTimeSetting)
{
    SimulationOptions o = options(2);
    o.minutesPerBlock = 600;
    o.gaps = true;
    const CardSimulator simulator(o);
    const SimulatedCard card = simulator.build();
    const DeviceMinute begin = date2min(toDateTime(QDate(2019, 2, 9)));
    int rangeSettings = 0;
    int readings = 0;
    for (const SimulatedBlock &block : card.blocks) {
        ASSERT_FALSE(block.words.isEmpty());
        const ServiceWord first = decodeServiceWord(block.words.first());
        // Every block opens with a time-setting word carrying the block's first minute and
        // kRanges.
        EXPECT_EQ(first.Flags, kTimeSettingWord);
        EXPECT_EQ(first.deviceMinute(), block.firstMinute);
        EXPECT_EQ(first.Ranges, CardSimulator::kRanges);
        DeviceMinute minute = first.deviceMinute();
        for (qsizetype i = 1; i < block.words.size(); ++i) {
            const Word48 &w = block.words.at(i);
            // Range-setting words carry the current minute and minute field 720, and do not
            // advance the minute.
            if (wordKind(w) == kRangeSettingWord) {
                const ServiceWord s = decodeServiceWord(w);
                EXPECT_EQ(s.deviceMinute(), minute);
                EXPECT_EQ(s.minute, 720);
                ++rangeSettings;
                continue;
            }
            ASSERT_EQ(wordKind(w), kMeasurementWord);
            // Each measurement must equal readingAt for its minute and advances the minute by one.
            EXPECT_EQ(decodeMeasurement(w), simulator.readingAt(minute));
            ++minute;
            ++readings;
        }
        // The minute counter ends one past lastMinute, and the number of minutes it advanced
        // equals readingCount.
        EXPECT_EQ(minute - 1, block.lastMinute);
        EXPECT_EQ(minute - block.firstMinute, static_cast<DeviceMinute>(block.readingCount));
    }
    EXPECT_EQ(card.blocks.first().firstMinute, begin);
    EXPECT_EQ(card.blocks.last().lastMinute, begin + 2 * 1440 - 1);
    EXPECT_GE(rangeSettings, 1);
    // The first block starts on the start date and the last ends two days later. With gaps between
    // blocks, fewer than 2880 readings are written.
    EXPECT_LT(readings, 2 * 1440) << "gaps leave minutes out";
}

TEST(CardSimulator, ReadingsFollowDailyCycleWithFewExcursions)
{
    const CardSimulator simulator(options());
    const DeviceMinute begin = date2min(toDateTime(QDate(2019, 2, 9)));
    const std::uint16_t ranges = CardSimulator::kRanges;
    // readingAt depends only on the minute, so ten days can be checked although the options cover
    // three.
    for (DeviceMinute day = 0; day < 10; ++day) {
        int outside = 0;
        for (DeviceMinute m = begin + day * 1440; m < begin + (day + 1) * 1440; ++m) {
            const Measurement r = simulator.readingAt(m);
            const bool ok =
                inRange(r.T_Int, RangeKind::Temperature,
                        rangeMask(ranges, SensorSide::Internal, RangeKind::Temperature))
                && inRange(r.Rh_int, RangeKind::Humidity, rangeMask(ranges, SensorSide::Internal, RangeKind::Humidity))
                && inRange(r.T_ext, RangeKind::Temperature,
                           rangeMask(ranges, SensorSide::External, RangeKind::Temperature))
                && inRange(r.Rh_ext, RangeKind::Humidity, rangeMask(ranges, SensorSide::External, RangeKind::Humidity));
            // A minute counts as outside when any of the four values leaves its range, and each
            // day must have between 1 and 119 such minutes.
            outside += ok ? 0 : 1;
        }
        EXPECT_GT(outside, 0) << day;
        EXPECT_LT(outside, 120) << day;
    }
    // Warmer at noon than at midnight.
    EXPECT_GT(simulator.readingAt(begin + 720).T_Int, simulator.readingAt(begin).T_Int);
}

TEST(CardSimulator, WritesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TH_Data.bin"));
    const SimulatedCard card = CardSimulator(options(1)).writeFile(path);
    // The written file is walked from disk, and its bytes must equal what build returned.
    const BlockWalk walk = walkBlocks(path);
    EXPECT_EQ(walk.blocks.size(), card.blocks.size());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), card.bytes);
}

TEST(CardSimulator, UnwritablePathIsAFileError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory "нет" does not exist, so the file cannot be created there.
    const QString path = dir.filePath(QStringLiteral("нет/TH_Data.bin"));
    try {
        CardSimulator(options(1)).writeFile(path);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}
