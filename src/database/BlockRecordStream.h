#pragma once

#include "card/CardWord.h"
#include "common/TimeBase.h"
#include "database/MinuteRecord.h"
#include "database/RecordPieces.h"
#include "database/SkippedReadings.h"

#include <QFile>
#include <QString>

#include <vector>

namespace th {

// The block record stream of one card block: its readings turned into minute
// records in card order, handed out a piece at a time (the readings of up to
// kSectorsPerPiece data sectors), so that memory does not grow with the block.
// The data sectors are the header's block length minus one, at least one.
// A reading takes the minute of the latest time or range setting plus the
// readings since; readings before the block's first setting have no minute
// and are skipped, as are readings before productionMinute (the card's),
// which still count for maxMinute(). The stream is read twice by a transfer:
// once to learn the highest minute, then again (rewind) to write.
class BlockRecordStream : public RecordPieces
{
public:
    static constexpr qint64 kSectorsPerPiece = 1024;

    // Opens the card data file and reads the block's header. Readings after
    // lastAccepted do not count for maxMinute(). FileError when the file
    // cannot be read or the block runs past its end.
    BlockRecordStream(const QString &cardFileName, qint64 headerSector, DeviceMinute productionMinute,
                      DeviceMinute lastAccepted);
    BlockRecordStream(const BlockRecordStream &) = delete;
    BlockRecordStream &operator=(const BlockRecordStream &) = delete;

    // FileError when the file cannot be read or ends inside the block.
    std::span<const MinuteRecord> next() override;
    // Goes back to the start of the stream; a pass to its end gives the same counts again.
    void rewind();
    // Reads the stream to its end, for the counts below. A block of one piece
    // keeps it: the pass after rewind() gives it again without reading the
    // card once more.
    void readThrough();

    // The counts of the stream read so far:
    qint64 recordCount() const { return m_recordCount; }
    // Length of the stream in bytes, as the closing memo line reports it.
    qint64 byteLength() const { return m_recordCount * MinuteRecord::kSize; }
    // Highest minute of a reading up to lastAccepted, also of one left out for
    // coming before the production day; 0 when there is none.
    DeviceMinute maxMinute() const { return m_maxMinute; }
    // Readings left out of the stream: without a minute, before the production day.
    const SkippedReadings &skipped() const { return m_skipped; }

private:
    // Takes the words of one data sector.
    void takeSector(const std::uint8_t *sector);
    [[noreturn]] void failPastEnd() const;

    QFile m_file;
    qint64 m_headerSector = 0;
    DeviceMinute m_productionMinute = 0;
    DeviceMinute m_lastAccepted = 0;
    qint64 m_dataSectors = 0;
    // readThrough() counts without building records.
    bool m_countOnly = false;
    // The whole block is in m_piece, and the next call of next() gives it again.
    bool m_pieceKept = false;
    bool m_replay = false;
    qint64 m_sectorsRead = 0;
    QByteArray m_sectors;
    std::vector<MinuteRecord> m_piece;

    // The minute and range word of the latest setting; they carry over from sector to sector.
    struct WordCursor
    {
        DeviceMinute minute = 0;
        std::uint16_t rangeWord = 0;
        bool haveMinute = false;
    };
    WordCursor m_cursor;

    qint64 m_recordCount = 0;
    DeviceMinute m_maxMinute = 0;
    SkippedReadings m_skipped;
};

} // namespace th
