#include "database/BlockRecordStream.h"

#include "card/BlockHeader.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "card/CardWord.h"
#include "common/Errors.h"

#include <algorithm>
#include <utility>

namespace th {

using namespace cardfile;

BlockRecordStream::BlockRecordStream(const QString &cardFileName, qint64 headerSector, DeviceMinute productionMinute,
                                     DeviceMinute lastAccepted)
    : m_file(cardFileName)
    , m_headerSector(headerSector)
    , m_productionMinute(productionMinute)
    , m_lastAccepted(lastAccepted)
{
    // The stream reads its own large runs: no buffer in between.
    openCardFile(m_file, QIODevice::ReadOnly | QIODevice::Unbuffered);
    seekTo(m_file, headerSector * kSectorSize);
    const BlockHeader header = decodeBlockHeader(readUpTo(m_file, kSectorSize));
    const qint64 claimed = std::max<qint64>(0, qint64{header.blockLength} - 1);
    const qint64 available = std::max<qint64>(0, m_file.size() / kSectorSize - headerSector - 1);
    if (claimed > available)
        failPastEnd();
    // A block of a header alone still has one data sector read, when the file holds one.
    m_dataSectors = std::min(std::max<qint64>(1, claimed), available);
    m_piece.reserve(static_cast<std::size_t>(std::min(m_dataSectors, kSectorsPerPiece) * kWordsPerSector));
}

void BlockRecordStream::failPastEnd() const
{
    throw FileError(QStringLiteral("Файл \"%1\" повреждён: блок данных в секторе %2 выходит за конец файла")
                        .arg(m_file.fileName())
                        .arg(m_headerSector));
}

void BlockRecordStream::rewind()
{
    // The counts stay: they are those of the same readings.
    if (m_pieceKept) {
        m_replay = true;
        return;
    }
    seekTo(m_file, (m_headerSector + 1) * kSectorSize);
    m_sectorsRead = 0;
    m_cursor = {};
    m_recordCount = 0;
    m_maxMinute = 0;
    m_skipped = {};
}

void BlockRecordStream::readThrough()
{
    // One call of next() reads the block to its end: into its one piece, or
    // only counted (no record built) when the block takes more pieces.
    m_countOnly = m_dataSectors > kSectorsPerPiece;
    next();
    m_pieceKept = !m_countOnly;
    m_countOnly = false;
}

std::span<const MinuteRecord> BlockRecordStream::next()
{
    if (std::exchange(m_replay, false))
        return m_piece;
    m_pieceKept = false;
    m_piece.clear();
    // Runs of sectors that hold no reading give no piece; the next run is read.
    while (m_piece.empty() && m_sectorsRead < m_dataSectors) {
        const qint64 count = std::min(kSectorsPerPiece, m_dataSectors - m_sectorsRead);
        m_sectors = readUpTo(m_file, count * kSectorSize);
        if (m_sectors.size() < count * kSectorSize)
            failPastEnd();
        for (qint64 s = 0; s < count; ++s)
            takeSector(reinterpret_cast<const std::uint8_t *>(m_sectors.constData() + s * kSectorSize));
        m_sectorsRead += count;
    }
    m_recordCount += static_cast<qint64>(m_piece.size());
    return m_piece;
}

namespace {

MinuteRecord recordOf(DeviceMinute minute, std::uint16_t rangeWord, std::uint64_t word)
{
    const Measurement m = measurementOf(word);
    MinuteRecord r;
    r.minute = minute;
    r.rangeWord = rangeWord;
    r.Rh_int = static_cast<std::int16_t>(m.Rh_int);
    r.T_Int = static_cast<std::int16_t>(m.T_Int);
    r.Rh_ext = static_cast<std::int16_t>(m.Rh_ext);
    r.T_ext = static_cast<std::int16_t>(m.T_ext);
    r.rangeChecking = m.RangeChecking ? 1 : 0;
    return r;
}

} // namespace

void BlockRecordStream::takeSector(const std::uint8_t *sector)
{
    // The loop works on local copies of the stream's state: a record's byte
    // stored into the piece may alias any member, which would otherwise be
    // read again from memory for every word.
    WordCursor cursor = m_cursor;
    DeviceMinute maxMinute = m_maxMinute;
    SkippedReadings skipped = m_skipped;
    qint64 counted = 0;
    const DeviceMinute productionMinute = m_productionMinute;
    const DeviceMinute lastAccepted = m_lastAccepted;
    const bool countOnly = m_countOnly;

    // The buffer holds whole sectors, so the words are read without bounds checks.
    const std::uint8_t *word = sector + kDataPrefixSize;
    for (int k = 0; k < kWordsPerSector; ++k, word += kWordSize) {
        const std::uint64_t w = wordValueAt(word);
        const int kind = wordKindOf(w);
        if (kind == kTimeSettingWord || kind == kRangeSettingWord) {
            const ServiceWord s = serviceWordOf(w);
            cursor = {s.deviceMinute(), s.Ranges, true};
            continue;
        }
        if (kind != kMeasurementWord)
            continue;
        if (!cursor.haveMinute) {
            ++skipped.withoutMinute; // no time setting yet: the reading has no minute to go to
            continue;
        }
        if (cursor.minute < productionMinute)
            ++skipped.beforeProduction;
        else if (countOnly)
            ++counted;
        else
            m_piece.push_back(recordOf(cursor.minute, cursor.rangeWord, w));
        if (cursor.minute <= lastAccepted)
            maxMinute = std::max(maxMinute, cursor.minute);
        ++cursor.minute;
    }

    m_cursor = cursor;
    m_maxMinute = maxMinute;
    m_skipped = skipped;
    m_recordCount += counted;
}

} // namespace th
