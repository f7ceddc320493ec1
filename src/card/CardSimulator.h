#pragma once

#include "card/BlockHeader.h"
#include "card/SimulationOptions.h"

#include <QByteArray>
#include <QList>

namespace th {

// A block as the simulator wrote it.
struct SimulatedBlock
{
    qint64 headerSector = 0;
    BlockHeader header;
    QList<Word48> words;
    DeviceMinute firstMinute = 0;
    DeviceMinute lastMinute = 0;
    int readingCount = 0;
};

struct SimulatedCard
{
    QByteArray bytes;
    QList<SimulatedBlock> blocks;
    std::int32_t lastUsedSector = 0;
};

// Writes a card data file the way the instrument does: the file header, then
// one block per period, each opened by a time setting, with a reading every
// minute (daily cycles of temperature and humidity, one short excursion out of
// range a day) and a range setting at every noon. The file is zero-padded to
// a whole MiB, like a prepared card.
class CardSimulator
{
public:
    // Internal: 15-25 °C, 40-60 %; external: 2-8 °C, 30-50 %.
    static constexpr std::uint16_t kRanges = 0x3164;
    static constexpr qint64 kFileGranule = qint64{1024} * 1024;

    explicit CardSimulator(SimulationOptions options);

    SimulatedCard build() const;
    // Writes the file (replacing it); FileError naming it when that fails.
    SimulatedCard writeFile(const QString &path) const;
    // The reading recorded at a device minute; a pure function of the seed.
    Measurement readingAt(DeviceMinute minute) const;
    QDate productionDate() const;

private:
    std::uint64_t mix(std::uint64_t key, std::uint64_t tag) const;
    int noise(DeviceMinute minute, std::uint64_t tag, int amplitude) const;
    Descriptor descriptor(const QString &number, std::uint64_t tag) const;
    QString sensorNumber(const QString &given, const QString &prefix) const;
    int gapBefore(int blockIndex, int blockMinutes) const;

    SimulationOptions m_options;
};

} // namespace th
