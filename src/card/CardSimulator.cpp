/*
 * Generates a reproducible synthetic card data file. It cuts the given days into blocks of
 * minutesPerBlock. Each block gets a time-setting word, a range-setting word at each noon past its
 * first minute, and one encoded measurement per minute, then a header built from the word count
 * and appended through CardFileBuilder. Readings follow a daily sine wave plus hashed noise and
 * one daily excursion. Every pseudo-random choice comes from mix(seed, key, tag), so the same
 * options always give the same bytes.
 */
#include "card/CardSimulator.h"

#include "card/CardFileBuilder.h"
#include "card/CardFileLayout.h"
#include "common/Errors.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace th {

namespace {

constexpr int kDefaultProductionAge = 90;
constexpr int kNoon = 12 * 60;
// The daily wave is highest at 12:00 and lowest at 00:00.
constexpr int kCycleOffset = 6 * 60;

// Tags keep hash streams apart, so one key yields independent values for the uid, the gaps, the
// excursions and each reading.
enum Tag : std::uint64_t {
    kTagUid = 1,
    kTagGap = 2,
    kTagExcursion = 3,
    kTagRhInt = 4,
    kTagTInt = 5,
    kTagRhExt = 6,
    kTagTExt = 7,
};

// Base and daily swing of each value, in tenths; all inside kRanges.
struct Cycle
{
    // Value at the midpoint of the wave, in tenths.
    int base;
    // Added at noon and subtracted at midnight. A negative swing puts humidity at its lowest at
    // noon: 500-60=440 for kRhInt.
    int swing;
    // Noise lies uniformly in -noise..+noise tenths.
    int noise;
};
// Internal temperature 200±25, so 175..225 tenths before a noise of ±3.
constexpr Cycle kTInt{200, 25, 3};
constexpr Cycle kRhInt{500, -60, 5};
constexpr Cycle kTExt{50, 15, 2};
constexpr Cycle kRhExt{400, -50, 5};

// A daily excursion lifts one value out of its range for a while.
constexpr int kExcursionEarliest = 7 * 60;
constexpr int kExcursionWindow = 10 * 60;
constexpr int kExcursionShortest = 20;
constexpr int kExcursionSpread = 60;
constexpr int kTExtExcursion = 60;
constexpr int kRhIntExcursion = 200;

constexpr int kShortestGap = 15;
constexpr int kGapSpread = 120;
constexpr int kGapEvery = 3;

// Readings are clamped to 0..1023 for humidity and 0..2047 for temperature.
constexpr int kHumidityMax = (1 << 10) - 1;
constexpr int kTemperatureMax = (1 << 11) - 1;

std::uint16_t clampTo(int value, int max)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0, max));
}

} // namespace

// Zero or negative counts count as one block per day, and the result is at least 1 minute; 24
// blocks in a 1440-minute day give 60.
int SimulationOptions::minutesPerBlockFor(int blocksPerDay)
{
    return std::max(1, kMinutesPerDay / std::max(1, blocksPerDay));
}

CardSimulator::CardSimulator(SimulationOptions options)
    : m_options(std::move(options))
{
    // Negative days give an empty card, and a step below 1 would never move the block loop
    // forward.
    m_options.days = std::max(0, m_options.days);
    m_options.minutesPerBlock = std::max(1, m_options.minutesPerBlock);
}

QDate CardSimulator::productionDate() const
{
    // With no valid production date given, it defaults to 90 days before the start date.
    return m_options.productionDate.isValid() ? m_options.productionDate
                                              : m_options.startDate.addDays(-kDefaultProductionAge);
}

// The seed fills the upper 32 bits, the key is spread by a multiply and the tag lands in the top
// byte; two xor-shift-multiply rounds then mix all bits.
std::uint64_t CardSimulator::mix(std::uint64_t key, std::uint64_t tag) const
{
    // splitmix64 of seed, key and tag: the same inputs give the same bits everywhere.
    std::uint64_t z = (std::uint64_t{m_options.seed} << 32) ^ (key * 0x9E3779B97F4A7C15ULL) ^ (tag << 56);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int CardSimulator::noise(DeviceMinute minute, std::uint64_t tag, int amplitude) const
{
    // Amplitude 3 takes the hash modulo 7, giving 0..6, then subtracts 3 to get -3..3.
    return static_cast<int>(mix(minute, tag) % static_cast<std::uint64_t>(2 * amplitude + 1)) - amplitude;
}

Measurement CardSimulator::readingAt(DeviceMinute minute) const
{
    const int minuteOfDay = static_cast<int>(minute % kMinutesPerDay);
    // For a 1440-minute day, minute 720 gives phase π/2 and sin 1 (peak), and minute 0 gives -π/2
    // and sin -1.
    const double phase = 2 * std::numbers::pi * (minuteOfDay - kCycleOffset) / kMinutesPerDay;
    const double wave = std::sin(phase);
    const auto value = [&](const Cycle &c, Tag tag) {
        return c.base + static_cast<int>(std::lround(c.swing * wave)) + noise(minute, tag, c.noise);
    };
    int tExt = value(kTExt, kTagTExt);
    int rhInt = value(kRhInt, kTagRhInt);

    // One hash per day fixes that day's excursion: its start lies 420..1019 minutes into the day,
    // its length is 20..79 minutes, and bit 40 picks external temperature or internal humidity.
    const std::uint64_t day = minute / kMinutesPerDay;
    const std::uint64_t h = mix(day, kTagExcursion);
    const int start = kExcursionEarliest + static_cast<int>(h % kExcursionWindow);
    const int length = kExcursionShortest + static_cast<int>((h >> 20) % kExcursionSpread);
    if (minuteOfDay >= start && minuteOfDay < start + length) {
        if ((h >> 40) & 1)
            tExt += kTExtExcursion;
        else
            rhInt += kRhIntExcursion;
    }

    Measurement m;
    m.T_Int = clampTo(value(kTInt, kTagTInt), kTemperatureMax);
    m.Rh_int = clampTo(rhInt, kHumidityMax);
    m.T_ext = clampTo(tExt, kTemperatureMax);
    m.Rh_ext = clampTo(value(kRhExt, kTagRhExt), kHumidityMax);
    m.RangeChecking = true;
    return m;
}

Descriptor CardSimulator::descriptor(const QString &number, std::uint64_t tag) const
{
    Descriptor d;
    d.numberField = encodeNumberField(number);
    for (std::size_t i = 0; i < d.uid.size(); ++i)
        d.uid[i] = static_cast<std::uint8_t>(mix(i, kTagUid + (tag << 4)) & 0xFF);
    d.productionDate = encodeBcdDate(productionDate());
    return d;
}

QString CardSimulator::sensorNumber(const QString &given, const QString &prefix) const
{
    if (!given.isEmpty())
        return given;
    // The prefix is padded with '_' to kNameSize, and the serial part is taken from the instrument
    // number.
    return prefix.leftJustified(cardfile::kNameSize, QLatin1Char('_'))
           + m_options.instrumentNumber.mid(cardfile::kNameSize, cardfile::kSerialSize);
}

int CardSimulator::gapBefore(int blockIndex, int blockMinutes) const
{
    // The first block never starts late. Block 1 always gets a gap, and other blocks get one when
    // their hash is divisible by 3.
    if (!m_options.gaps || blockIndex == 0)
        return 0;
    // The second block always starts late, so a file with gaps has at least one.
    const std::uint64_t h = mix(static_cast<std::uint64_t>(blockIndex), kTagGap);
    if (blockIndex != 1 && h % kGapEvery != 0)
        return 0;
    // The gap is 15..134 minutes, capped at blockMinutes-1 so that every block keeps at least one
    // reading.
    return std::min(kShortestGap + static_cast<int>((h >> 8) % kGapSpread), blockMinutes - 1);
}

SimulatedCard CardSimulator::build() const
{
    BlockHeader model;
    model.instrument = descriptor(m_options.instrumentNumber, 0);
    model.internalSensor = descriptor(sensorNumber(m_options.internalSensorNumber, QStringLiteral("SI-IN")), 1);
    model.externalSensor = descriptor(sensorNumber(m_options.externalSensorNumber, QStringLiteral("SI-EX")), 2);

    SimulatedCard card;
    CardFileBuilder builder;
    const DeviceMinute begin = date2min(toDateTime(m_options.startDate));
    const DeviceMinute end = begin + static_cast<DeviceMinute>(m_options.days) * kMinutesPerDay;
    const auto step = static_cast<DeviceMinute>(m_options.minutesPerBlock);
    int index = 0;
    for (DeviceMinute blockStart = begin; blockStart < end; blockStart += step, ++index) {
        // The last block is cut at `end` when the days do not divide evenly into steps.
        const DeviceMinute blockEnd = std::min(blockStart + step, end);
        SimulatedBlock block;
        block.firstMinute =
            blockStart + static_cast<DeviceMinute>(gapBefore(index, static_cast<int>(blockEnd - blockStart)));
        block.lastMinute = blockEnd - 1;
        block.words.append(encodeServiceWord(serviceWordAt(kTimeSettingWord, block.firstMinute, kRanges, true)));
        for (DeviceMinute m = block.firstMinute; m < blockEnd; ++m) {
            // The range word is skipped when noon is the block's own first minute, since the block
            // already opens with a time word.
            if (m % kMinutesPerDay == kNoon && m != block.firstMinute)
                block.words.append(encodeServiceWord(serviceWordAt(kRangeSettingWord, m, kRanges, true)));
            block.words.append(encodeMeasurement(readingAt(m)));
            ++block.readingCount;
        }
        BlockHeader header = blockHeaderFor(static_cast<int>(block.words.size()));
        header.instrument = model.instrument;
        header.internalSensor = model.internalSensor;
        header.externalSensor = model.externalSensor;
        header.startTime = encodeServiceWord(serviceWordAt(kTimeSettingWord, block.firstMinute, kRanges, true));
        header.endTime = encodeServiceWord(serviceWordAt(kTimeSettingWord, block.lastMinute, kRanges, true));
        block.header = header;
        block.headerSector = builder.appendBlock(header, block.words);
        card.blocks.append(block);
    }
    card.lastUsedSector = static_cast<std::int32_t>(builder.sectorCount());
    // Counts one sector more than the builder reports, then rounds up to whole kFileGranule units,
    // with at least one unit.
    const qint64 used = (builder.sectorCount() + 1) * cardfile::kSectorSize;
    card.bytes = builder.bytes(std::max<qint64>(1, (used + kFileGranule - 1) / kFileGranule) * kFileGranule);
    return card;
}

SimulatedCard CardSimulator::writeFile(const QString &path) const
{
    SimulatedCard card = build();
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was, and FileError is thrown.
    if (!file.open(QIODevice::WriteOnly) || file.write(card.bytes) != card.bytes.size() || !file.commit()) {
        throw FileError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, file.errorString()));
    }
    return card;
}

} // namespace th
