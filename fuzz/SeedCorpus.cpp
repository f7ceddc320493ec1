// Writes the seed corpus of every harness into a folder, one subfolder per
// harness: card files from the simulator and the file builder, database files
// from a small byte builder, and a few settings files. Each seed starts with
// the parameter bytes its harness reads first.
#include "card/BlockHeader.h"
#include "card/CardFileBuilder.h"
#include "card/CardSimulator.h"
#include "card/RangeMask.h"
#include "common/TimeBase.h"
#include "database/DbFileHeader.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"
#include "database/MinuteRecord.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace th;

// Name is a path under the output folder, harness/seed, whose folder writeSeed creates; bytes is
// the whole file, parameter head included.
struct Seed
{
    QString name;
    QByteArray bytes;
};

// One byte per parameter, in the given order; 16-bit values are passed already split, low byte
// first.
QByteArray prefix(std::initializer_list<std::uint8_t> parameters)
{
    QByteArray bytes;
    for (std::uint8_t p : parameters)
        bytes.append(static_cast<char>(p));
    return bytes;
}

// The first blockCount blocks of a simulated card, laid out again so the file
// header counts just them: a few KiB instead of a padded MiB.
QByteArray simulatedCard(const SimulationOptions &options, int blockCount)
{
    const SimulatedCard card = CardSimulator(options).build();
    CardFileBuilder builder;
    // Stops early when the simulated card has fewer blocks than asked for.
    for (int i = 0; i < blockCount && i < card.blocks.size(); ++i)
        builder.appendBlock(card.blocks[i].header, card.blocks[i].words);
    return builder.bytes();
}

// One simulated day in 60-minute blocks with the gaps option on; callers vary only the seed number
// and the start date.
SimulationOptions hourlyBlocks(std::uint32_t seed, const QDate &start)
{
    SimulationOptions options;
    options.days = 1;
    options.seed = seed;
    options.startDate = start;
    options.minutesPerBlock = 60;
    options.gaps = true;
    return options;
}

// Cards whose headers are damaged in the ways the walk must survive.
std::vector<std::pair<QString, QByteArray>> damagedCards()
{
    std::vector<std::pair<QString, QByteArray>> cards;
    // One six-byte word repeated 100 times serves as the data of every damaged block.
    const QList<Word48> words(100, Word48{0x40, 0x12, 0x34, 0x56, 0x78, 0x9A});

    CardFileBuilder zeroLength;
    BlockHeader stuck = blockHeaderFor(static_cast<int>(words.size()));
    // The header still counts the 100 words, except that its block length is zero.
    stuck.blockLength = 0;
    zeroLength.appendBlock(stuck, words);
    cards.emplace_back(QStringLiteral("zero-length"), zeroLength.bytes());

    CardFileBuilder pastEnd;
    BlockHeader longBlock = blockHeaderFor(static_cast<int>(words.size()));
    // Both lengths claim 4000 sectors while only 100 words are written, so the declared block runs
    // past the end of the file.
    longBlock.blockLength = 4000;
    longBlock.dataLength = 4000 * cardfile::kSectorSize;
    pastEnd.appendBlock(longBlock, words);
    cards.emplace_back(QStringLiteral("past-end"), pastEnd.bytes());

    CardFileBuilder overCounted;
    overCounted.appendBlock(blockHeaderFor(static_cast<int>(words.size())), words);
    // A filler sector of 0x5A bytes follows the block where another header would start, and the
    // last used sector is then forced to 40.
    overCounted.appendSector(QByteArray(cardfile::kSectorSize, '\x5A'));
    overCounted.setLastUsedSector(40);
    cards.emplace_back(QStringLiteral("no-magic-after-block"), overCounted.bytes());

    CardFileBuilder negative;
    negative.appendBlock(blockHeaderFor(3), words.mid(0, 3));
    negative.setLastUsedSector(-5);
    cards.emplace_back(QStringLiteral("negative-count"), negative.bytes());

    cards.emplace_back(QStringLiteral("header-only"), CardFileBuilder().bytes());
    // A builder with no blocks gives a bare file header; the next seed keeps at most its first 100
    // bytes.
    cards.emplace_back(QStringLiteral("cut-header"), CardFileBuilder().bytes().left(100));
    return cards;
}

// All seeds of a harness share one parameter head: two simulated cards of three and four blocks,
// then every damaged card.
std::vector<Seed> cardSeeds(const QString &harness, std::initializer_list<std::uint8_t> parameters)
{
    std::vector<Seed> seeds;
    const QByteArray head = prefix(parameters);
    seeds.push_back(
        {harness + QStringLiteral("/simulated-1"), head + simulatedCard(hourlyBlocks(1, QDate(2019, 2, 9)), 3)});
    seeds.push_back(
        {harness + QStringLiteral("/simulated-2"), head + simulatedCard(hourlyBlocks(7, QDate(2020, 12, 31)), 4)});
    for (const auto &[name, bytes] : damagedCards())
        seeds.push_back({harness + QLatin1Char('/') + name, head + bytes});
    return seeds;
}

// Day number from the device epoch, as the transfer harness reads its production minute.
std::uint16_t deviceDay(const QDate &day)
{
    // Minutes from the epoch divided by kMinutesPerDay give the day; only the low 16 bits are
    // kept, since the harness reads one 16-bit word and multiplies it back by kMinutesPerDay.
    return static_cast<std::uint16_t>(date2min(toDateTime(day)) / kMinutesPerDay);
}

std::vector<Seed> transferSeeds()
{
    const std::uint16_t day = deviceDay(CardSimulator(hourlyBlocks(1, QDate(2019, 2, 9))).productionDate());
    const std::uint16_t late = deviceDay(QDate(2019, 2, 9));
    // Every reading accepted; or only those up to a day that cuts the blocks.
    constexpr std::uint16_t kAll = 0xFFFF;
    // The late group takes the start day as production and accepts readings only up to the next
    // midnight, so later readings fall past lastAccepted.
    const std::uint16_t cut = deviceDay(QDate(2019, 2, 10));
    // In the harness's read order: a byte that picks the block (0 the first, 1 the second modulo
    // the block count), then the production day and the last accepted day, each low byte first.
    std::vector<Seed> seeds = cardSeeds(QStringLiteral("TransferRecords"),
                                        {0, static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(day >> 8),
                                         static_cast<std::uint8_t>(kAll), static_cast<std::uint8_t>(kAll >> 8)});
    for (Seed seed : cardSeeds(QStringLiteral("TransferRecords"),
                               {1, static_cast<std::uint8_t>(late), static_cast<std::uint8_t>(late >> 8),
                                static_cast<std::uint8_t>(cut), static_cast<std::uint8_t>(cut >> 8)})) {
        // Both groups write to the same harness folder; the suffix keeps their file names from
        // colliding.
        seed.name += QStringLiteral("-late");
        seeds.push_back(seed);
    }
    return seeds;
}

// Values cycle with step: external humidity 450 to 539, external temperature 205 to 274, internal
// humidity 440 down to 391, internal temperature -15 every third step, range checking off every
// fifth; step 0 gives 450, 205, 440, -15 and 0.
MinuteRecord reading(DeviceMinute minute, int step)
{
    MinuteRecord r;
    r.minute = minute;
    r.rangeWord = rangeWord(4, 2, 4, 2);
    r.Rh_ext = static_cast<std::int16_t>(450 + step % 90);
    r.T_ext = static_cast<std::int16_t>(205 + step % 70);
    r.Rh_int = static_cast<std::int16_t>(440 - step % 50);
    r.T_Int = static_cast<std::int16_t>(step % 3 == 0 ? -15 : 210);
    r.rangeChecking = static_cast<std::uint8_t>(step % 5 != 0);
    return r;
}

// A database file of the sample instrument: the header, then runs of readings
// (first slot, count) in their slots.
QByteArray databaseFile(DeviceMinute production, std::initializer_list<std::pair<int, int>> runs)
{
    const DbRegistration registration{QStringLiteral("TH-01_____001234"), QStringLiteral("09/02/2019"),
                                      QStringLiteral("Склад №2"),         QStringLiteral("ООО \"Ромашка\""),
                                      QStringLiteral("Иванов И.И."),      QStringLiteral("SI-7______000042"),
                                      QStringLiteral("01/02/2019"),       QStringLiteral("SE-9______000077"),
                                      QStringLiteral("02/02/2019")};
    QByteArray file =
        DbFileHeader{DbHeaderText::compose(DbHeaderText::linesOf(registration)), production, 45000.5}.encode();
    // Each run is (first slot, count) in minutes after production: {150, 40} writes production +
    // 150 through production + 189, with step restarting at 0 for each run.
    for (const auto &[first, count] : runs) {
        for (int i = 0; i < count; ++i) {
            const DeviceMinute minute = production + static_cast<DeviceMinute>(first + i);
            const qint64 offset = dbfile::slotOffset(minute, production);
            // Growing the file with zero bytes up to the end of the slot leaves the skipped slots
            // zero-filled.
            if (file.size() < offset + dbfile::kRecordSize)
                file.append(offset + dbfile::kRecordSize - file.size(), '\0');
            reading(minute, i).encodeTo(file.data() + offset);
        }
    }
    return file;
}

std::vector<Seed> databaseSeeds(const QString &harness, const QByteArray &head, const QByteArray &previousDayHead)
{
    const DeviceMinute midnight = date2min(toDateTime(QDate(2019, 2, 9)));
    // The run {10, 100} then covers 23:10 to 00:49 and crosses midnight.
    const DeviceMinute lateEvening = midnight + 23 * 60;
    const QByteArray gaps = databaseFile(midnight, {{0, 60}, {150, 40}, {300, 12}});
    QByteArray fewLines = gaps;
    // Keeps the file's first 100 bytes and zeroes the rest up to kHeaderTextSize.
    std::memset(fewLines.data() + 100, 0, dbfile::kHeaderTextSize - 100);
    // Only previous-day takes previousDayHead; cut-record ends 7 bytes past the header plus five
    // record sizes.
    return {
        {harness + QStringLiteral("/gaps"), head + gaps},
        {harness + QStringLiteral("/over-midnight"), head + databaseFile(lateEvening, {{10, 100}})},
        {harness + QStringLiteral("/previous-day"), previousDayHead + databaseFile(lateEvening, {{0, 30}})},
        {harness + QStringLiteral("/header-only"), head + databaseFile(midnight, {})},
        {harness + QStringLiteral("/cut-record"), head + gaps.left(dbfile::kHeaderSize + 5 * dbfile::kRecordSize + 7)},
        {harness + QStringLiteral("/few-header-lines"), head + fewLines},
        {harness + QStringLiteral("/cut-header"), head + gaps.left(300)},
    };
}

std::vector<Seed> settingsSeeds()
{
    // Byte 0 picks the first of the harness keys; the next two bytes form the number the harness
    // writes back and reads again.
    const QByteArray head = prefix({0, 0x39, 0x30});
    const auto seed = [&](const char *name, const char *text) {
        return Seed{QStringLiteral("Settings/") + QLatin1String(name), head + QByteArray(text)};
    };
    // The texts cover a plain file; CRLF line ends, a comment, other letter case, spaces around
    // "=" and a decimal comma; lines outside any section or in broken sections, an empty key, "="
    // inside a value and a large hex number; and an empty file.
    return {
        seed("program", "[General]\neDataDir.text=/home/user/Data\nePdfDir.text=/home/user/Pdf\n"
                        "cbExcelFormat.checked=1\nTfMain.Top=0x64\nrgSensor.ItemIndex=-1\n"),
        seed("crlf", "[general]\r\n; comment\r\nEDATADIR.TEXT = C:\\Data\r\n\r\n[Other]\r\nTfMain.Top=12,5\r\n"),
        seed("odd-lines", "eDataDir.text=outside\n[General\n[]\n=empty key\n[General]\n  TfMain.Top  =  7\n"
                          "ePdfDir.text=a=b=c\n[General]\ncbExcelFormat.checked=0xFFFFFFFF\n"),
        seed("empty", ""),
    };
}

bool writeSeed(const QDir &folder, const Seed &seed)
{
    const QString path = folder.filePath(seed.name);
    QFile file(path);
    // Creates the subfolder first; a folder or file that cannot be made or opened, or a short
    // write, reports the path and gives false.
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(seed.bytes) != seed.bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Card files go in twice: under head {0, 0}, and under {1, 1} with an "-excel" suffix.
    std::vector<Seed> seeds = cardSeeds(QStringLiteral("CardFile"), {0, 0});
    for (Seed seed : cardSeeds(QStringLiteral("CardFile"), {1, 1})) {
        seed.name += QStringLiteral("-excel");
        seeds.push_back(seed);
    }
    for (auto group :
         {transferSeeds(), databaseSeeds(QStringLiteral("DbFile"), prefix({0, 0}), prefix({0xFF, 1})),
          databaseSeeds(QStringLiteral("ReportSeries"), prefix({0, 1, 1}), prefix({0xFF, 3, 0})), settingsSeeds()})
        seeds.insert(seeds.end(), group.begin(), group.end());
    for (const Seed &seed : seeds) {
        // The first seed that cannot be written ends the run with status 1.
        if (!writeSeed(folder, seed))
            return 1;
    }
    std::printf("wrote %zu seeds\n", seeds.size());
    return 0;
}
