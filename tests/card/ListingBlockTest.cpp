/*
 * Tests BlockListing by building an in-memory card file that holds one block with CardFileBuilder,
 * wrapping it in a QBuffer and running the listing with callbacks. The callbacks collect each
 * batch of lines, count sectors and can ask the listing to stop. Helpers turn calendar times into
 * device minutes and build setting and measurement words with the same encoders the listing
 * decodes. This lets expectations reuse the line builders rangesLine, readingLine and reformat.
 * The cases cover the block heading, settings and the reset mark, unknown words, late settings,
 * stop requests, declared lengths that disagree with the file, and production dates that raise
 * ConversionError.
 */
#include "card/BlockListing.h"
#include "card/CardFileBuilder.h"
#include "card/ListingLines.h"
#include "common/Errors.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace th;

namespace {

// listWords writes this production date into every header unless a test passes another one;
// resetMinute below falls on the same day.
const BcdDate kProduction{0x20, 0x19, 0x01, 0x15}; // 2019-01-15

// Minutes since the device epoch: whole days after kDeviceEpochDay times kMinutesPerDay, plus the
// time of day. For example, 10:05 adds 605 to the start of that day.
DeviceMinute minuteOf(const QDate &date, int hour, int minute)
{
    return DeviceMinute((dayNumber(date) - kDeviceEpochDay) * kMinutesPerDay + hour * 60 + minute);
}

// Noon on the production date. A setting word at exactly this minute gets the "сброс на дату
// изготовления" mark, and one a minute later does not.
DeviceMinute resetMinute()
{
    return minuteOf(QDate(2019, 1, 15), 12, 0);
}

// An encoded service word of the given kind, at the given minute, carrying the range mask, with
// the flag argument of serviceWordAt false.
Word48 setting(int kind, DeviceMinute minute, std::uint16_t ranges)
{
    return encodeServiceWord(serviceWordAt(kind, minute, ranges, false));
}

// Arguments are external first, but the Measurement aggregate takes internal RH and T first, so
// they are reordered here.
Word48 reading(std::uint16_t rhExt, std::uint16_t tExt, std::uint16_t rhInt, std::uint16_t tInt, bool checking)
{
    return encodeMeasurement({rhInt, tInt, rhExt, tExt, checking});
}

// Each element is one addLines call, kept apart so tests can check how the listing groups lines;
// lines() joins them in call order.
struct Listed
{
    QList<QStringList> batches;
    QStringList lines() const
    {
        QStringList all;
        for (const QStringList &b : batches)
            all += b;
        return all;
    }
};

// Lists the one block of a file holding the words; its header at sector 1.
Listed listWords(const QList<Word48> &words, bool excel, BcdDate production = kProduction,
                 std::optional<std::int32_t> blockLength = std::nullopt, int stopAfterSectors = -1)
{
    // The header is sized for the word count; production date and, optionally, blockLength are
    // then overridden so a test can declare a length the words don't fill.
    BlockHeader header = blockHeaderFor(int(words.size()));
    header.instrument.productionDate = production;
    if (blockLength)
        header.blockLength = *blockLength;
    CardFileBuilder builder;
    // appendBlock returns the sector of the header, where run starts. The expected heading
    // "Начальный сектор блока - 1" shows it is 1.
    const qint64 headerSector = builder.appendBlock(header, words);
    QByteArray bytes = builder.bytes();
    // The buffer reads from the local bytes array, which lives until run returns.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);

    Listed listed;
    int sectors = 0;
    BlockListing::Callbacks callbacks;
    callbacks.addLines = [&](const QStringList &lines) { listed.batches << lines; };
    callbacks.beforeSector = [&] { ++sectors; };
    // With stopAfterSectors at its default of -1 this never asks to stop. Otherwise it asks once
    // beforeSector has counted that many sectors.
    callbacks.stopRequested = [&] { return stopAfterSectors >= 0 && sectors >= stopAfterSectors; };
    // Exceptions from run, such as ConversionError for a bad production date, pass straight out of
    // listWords.
    BlockListing(excel).run(file, headerSector, callbacks);
    return listed;
}

} // namespace

TEST(ListingBlock, TimeSettingThenReadingsOneMinuteApart)
{
    const DeviceMinute start = minuteOf(QDate(2019, 2, 9), 10, 5);
    const Listed listed = listWords({setting(kTimeSettingWord, start, 0x3164), reading(523, 1, 456, 215, true),
                                     reading(0, 2047, 1023, 0, false)},
                                    true);
    const QStringList lines = listed.lines();
    // Six lines: block heading, blank line, setting line, the ranges line after it, and one line
    // per reading.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0), QStringLiteral("Начальный сектор блока - 1, длина 2 секторов"));
    EXPECT_EQ(lines.at(1), QStringLiteral(" "));
    EXPECT_EQ(lines.at(2), QStringLiteral("Установка времени 09.02.2019 10:05  , код 20"));
    EXPECT_EQ(lines.at(3), rangesLine(0x3164));
    // The first reading carries the setting's own minute, 10:05.
    EXPECT_EQ(lines.at(4), readingLine(start, decodeMeasurement(reading(523, 1, 456, 215, true)), 0x3164));
    // The second reading is one minute later, 10:06. External RH 0 prints as "  0.0" and external
    // T 2047 as 204.7, both under the (30-50) range from the mask.
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("09.02.2019 10:06  \t\t  0.0 (30-50)\t204.7")));
    // The block line comes first, then the lines of each data sector together.
    EXPECT_EQ(listed.batches.size(), 2);
}

TEST(ListingBlock, ExcelFormKeepsTabsAndScreenFormLaysOut)
{
    const DeviceMinute start = minuteOf(QDate(2021, 6, 1), 8, 0);
    const QList<Word48> words{setting(kRangeSettingWord, start, 0x1234), reading(1, 2, 3, 4, false)};
    const QStringList excel = listWords(words, true).lines();
    const QStringList screen = listWords(words, false).lines();
    ASSERT_EQ(excel.size(), 5);
    ASSERT_EQ(screen.size(), 5);
    EXPECT_EQ(excel.at(3).count(u'\t'), 5);
    EXPECT_EQ(excel.at(4).count(u'\t'), 6);
    // The screen form is exactly reformat applied to the excel line, so any change to column stops
    // shows up in both tests.
    EXPECT_EQ(screen.at(3), reformat(excel.at(3)));
    EXPECT_EQ(screen.at(4), reformat(excel.at(4)));
    EXPECT_FALSE(screen.at(4).contains(u'\t'));
    // Setting lines are never laid out anew.
    EXPECT_EQ(screen.at(2), excel.at(2));
}

TEST(ListingBlock, ResetMinuteIsMarkedOnBothSettingKinds)
{
    const QStringList lines =
        listWords({setting(kTimeSettingWord, resetMinute(), 0), setting(kRangeSettingWord, resetMinute(), 0x0011),
                   setting(kTimeSettingWord, resetMinute() + 1, 0)},
                  true)
            .lines();
    // Each setting gives two lines, the setting and its ranges, so 2 + 3 × 2 = 8, with the setting
    // lines at 2, 4 and 6.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(2), QStringLiteral("Установка времени 15.01.2019 12:00  , код 20 (сброс на дату изготовления)"));
    EXPECT_EQ(lines.at(4),
              QStringLiteral("Установка диапазонов 15.01.2019 12:00  , код 30 (сброс на дату изготовления)"));
    // One minute after the reset minute the mark is gone.
    EXPECT_EQ(lines.at(6), QStringLiteral("Установка времени 15.01.2019 12:01  , код 20"));
}

TEST(ListingBlock, WordsOfOtherKinds)
{
    const DeviceMinute start = minuteOf(QDate(2019, 2, 9), 0, 0);
    // Word48{} adds no line: the count below leaves room only for the 00 00 00 00 00 01 word, the
    // twelve kinds and the FF word.
    QList<Word48> words{setting(kTimeSettingWord, start, 0), Word48{0, 0, 0, 0, 0, 1}, Word48{}};
    QStringList expected;
    for (int kind = 4; kind <= 15; ++kind) {
        // The kind sits in the high nibble of the first byte. Each such word prints as "Служебная
        // запись" with its six bytes in upper-case hex.
        const Word48 w{std::uint8_t(kind << 4), 0x11, 0x22, 0x33, 0x44, 0x55};
        words << w;
        expected << QStringLiteral("Служебная запись   %1 11 22 33 44 55").arg(QString::number(kind << 4, 16).toUpper());
    }
    words << Word48{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const QStringList lines = listWords(words, true).lines();
    // Block heading, blank line, setting and ranges (4), the 00…01 word (1), kinds 4 to 15 (12)
    // and the FF word (1).
    ASSERT_EQ(lines.size(), 4 + 1 + 12 + 1);
    EXPECT_EQ(lines.at(4), QStringLiteral("Служебная запись   00 00 00 00 00 01"));
    EXPECT_EQ(lines.mid(5, 12), expected);
    EXPECT_EQ(lines.last(), QStringLiteral("Служебная запись   FF FF FF FF FF FF"));
}

TEST(ListingBlock, LateSettingDayIsPassedOver)
{
    const DeviceMinute start = minuteOf(QDate(2019, 2, 9), 10, 5);
    ServiceWord late = serviceWordAt(kTimeSettingWord, 0, 0x7777, false);
    // The day field is set by hand to a value past what the listing accepts for a setting.
    late.Day = 12801;
    const QStringList lines = listWords({setting(kTimeSettingWord, start, 0x3164), reading(1, 1, 1, 1, false),
                                         encodeServiceWord(late), reading(2, 2, 2, 2, false)},
                                        true)
                                  .lines();
    // The late setting adds no line. The next reading still follows at 10:06 under the earlier
    // mask (30-50), and external RH 2 prints as ".2".
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("09.02.2019 10:06  \t\t.2 (30-50)")))
        << lines.at(5).toStdString();
}

TEST(ListingBlock, ReadingsBeforeAnySettingStartAtTheCounterStart)
{
    // With no setting first, the reading is timed from where the listing's minute counter starts.
    const QStringList lines = listWords({reading(1, 1, 1, 1, false)}, true).lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("30.01.2015 04:05  "))) << lines.at(2).toStdString();
}

TEST(ListingBlock, SettingBeforeTheCounterStartSilencesTheRest)
{
    // Minute 100 after the epoch is 01:40 on 01.01.2015, as the expected setting line shows.
    const QStringList lines = listWords({setting(kTimeSettingWord, 100, 0), reading(1, 1, 1, 1, false),
                                         setting(kTimeSettingWord, minuteOf(QDate(2019, 2, 9), 0, 0), 0),
                                         Word48{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                                        true)
                                  .lines();
    // Only the first setting and its ranges line are listed. The reading, the later setting and
    // the FF word after it add nothing.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(2), QStringLiteral("Установка времени 01.01.2015 01:40  , код 20"));
}

TEST(ListingBlock, StopEndsAfterTheCurrentSector)
{
    QList<Word48> words{setting(kTimeSettingWord, minuteOf(QDate(2020, 1, 1), 0, 0), 0)};
    // One setting plus 255 readings, three sectors' worth at 85 words each, which matches the 84
    // readings that fit after the setting in the first.
    for (int i = 0; i < 3 * 85; ++i)
        words << reading(500, 200, 400, 210, false);
    const Listed listed = listWords(words, false, kProduction, std::nullopt, 1);
    const QStringList lines = listed.lines();
    // Stop is requested once the first data sector is counted, so only the heading batch and that
    // sector's batch arrive.
    ASSERT_EQ(listed.batches.size(), 2);
    EXPECT_EQ(lines.size(), 2 + 2 + 84);
    // 84 readings starting at 00:00 one minute apart end at 01:23.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("01.01.2020 01:23"))) << lines.last().toStdString();
}

TEST(ListingBlock, BlockLongerThanTheFileEndsWithTheFile)
{
    // The header declares 100000 sectors but the file holds one data sector. The listing stops at
    // the end of the file and still names the declared length in the heading.
    const QStringList lines = listWords({reading(1, 1, 1, 1, false)}, true, kProduction, 100000).lines();
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("Начальный сектор блока - 1, длина 100000 секторов"));
}

TEST(ListingBlock, ShortBlockStillReadsOneDataSector)
{
    // A declared length of one sector or less, even negative, still lists the single data sector.
    for (const std::int32_t length : {1, 0, -5}) {
        const QStringList lines = listWords({reading(1, 1, 1, 1, false)}, true, kProduction, length).lines();
        EXPECT_EQ(lines.size(), 3) << length;
    }
}

TEST(ListingBlock, ProductionDateThatIsNoDateEndsBeforeAnyLine)
{
    // Month 13, day 32, and an all-zero year and century: each must throw before listWords returns
    // any line.
    for (const BcdDate bad :
         {BcdDate{0x20, 0x19, 0x13, 0x01}, BcdDate{0x20, 0x19, 0x02, 0x32}, BcdDate{0x00, 0x00, 0x01, 0x01}}) {
        EXPECT_THROW(listWords({reading(1, 1, 1, 1, false)}, true, bad), ConversionError);
    }
}

TEST(ListingBlock, ResetMinuteFromTheProductionDateBytes)
{
    const struct
    {
        BcdDate bytes;
        QDate day;
    } cases[] = {
        {{0x20, 0x19, 0x02, 0x09}, QDate(2019, 2, 9)},
        {{0x1A, 0x00, 0x03, 0x04}, QDate(2018, 3, 4)}, // year digits are no number
        {{0x20, 0x21, 0x1B, 0x07}, QDate(2021, 1, 7)}, // month digits are no number
        {{0x20, 0x21, 0x05, 0xFF}, QDate(2021, 5, 1)}, // day digits are no number
    };
    // Each case pairs header bytes with the day whose noon resetMinute must give. The last three
    // show the day taken when a field's digits are not decimal.
    for (const auto &c : cases) {
        BlockHeader header = blockHeaderFor(0);
        header.instrument.productionDate = c.bytes;
        EXPECT_EQ(BlockListing::resetMinute(encodeBlockHeader(header), QStringLiteral("f"), 1),
                  std::int64_t(minuteOf(c.day, 12, 0)))
            << c.day.toString().toStdString();
    }
}
