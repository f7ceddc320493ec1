#include "database/BlockRecordStream.h"

#include "card/BlockHeader.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "card/CardWord.h"
#include "common/Errors.h"

#include <algorithm>
#include <cstring>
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
    openCardFile(m_file, QIODevice::ReadOnly);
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
    m_minute = 0;
    m_rangeWord = 0;
    m_haveMinute = false;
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
        for (qint64 s = 0; s < count; ++s) {
            // The run holds whole sectors, so the words are taken without bounds checks.
            const char *words = m_sectors.constData() + s * kSectorSize + kDataPrefixSize;
            for (qint64 k = 0; k < kWordsPerSector; ++k) {
                Word48 word;
                std::memcpy(word.data(), words + k * kWordSize, kWordSize);
                take(word);
            }
        }
        m_sectorsRead += count;
    }
    m_recordCount += static_cast<qint64>(m_piece.size());
    return m_piece;
}

void BlockRecordStream::take(const Word48 &word)
{
    switch (wordKind(word)) {
    case kMeasurementWord:
        takeReading(word);
        break;
    case kTimeSettingWord:
    case kRangeSettingWord: {
        const ServiceWord s = decodeServiceWord(word);
        m_minute = s.deviceMinute();
        m_rangeWord = s.Ranges;
        m_haveMinute = true;
        break;
    }
    default:
        break;
    }
}

void BlockRecordStream::takeReading(const Word48 &word)
{
    if (!m_haveMinute) {
        ++m_skipped.withoutMinute; // no time setting yet: the reading has no minute to go to
        return;
    }
    if (m_minute >= m_productionMinute && m_countOnly) {
        ++m_recordCount;
    } else if (m_minute >= m_productionMinute) {
        const Measurement m = decodeMeasurement(word);
        MinuteRecord r;
        r.minute = m_minute;
        r.rangeWord = m_rangeWord;
        r.Rh_int = static_cast<std::int16_t>(m.Rh_int);
        r.T_Int = static_cast<std::int16_t>(m.T_Int);
        r.Rh_ext = static_cast<std::int16_t>(m.Rh_ext);
        r.T_ext = static_cast<std::int16_t>(m.T_ext);
        r.rangeChecking = m.RangeChecking ? 1 : 0;
        m_piece.push_back(r);
    } else {
        ++m_skipped.beforeProduction;
    }
    if (m_minute <= m_lastAccepted)
        m_maxMinute = std::max(m_maxMinute, m_minute);
    ++m_minute;
}

} // namespace th
