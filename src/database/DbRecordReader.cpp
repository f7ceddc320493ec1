/*
 * Reads minute records one after another through a buffer. The constructor takes a shared header
 * lock only to read the production minute, releases it, and then stands at offset 512. seek moves
 * the position and empties the buffer. next refills the buffer whenever it cannot supply a whole
 * record, and stops for good at a short read.
 */
#include "database/DbRecordReader.h"

#include "database/DbFileHeader.h"
#include "database/DbFileLayout.h"
#include "database/DbFileLock.h"

namespace th {

DbRecordReader::DbRecordReader(const QString &path)
    : m_file(path, PosixFile::Mode::Read)
{
    {
        const DbFileLock header = DbFileLock::forHeaderRead(m_file);
        const QByteArray minute = m_file.readExactly(dbfile::kProductionMinuteOffset, dbfile::kProductionMinuteSize);
        // The lock ends with this block, so no lock is held while records are read.
        m_productionMinute = DbFileHeader::decodeMinute(minute.constData());
    }
    seek(dbfile::kHeaderSize);
}

void DbRecordReader::seekMinute(DeviceMinute minute)
{
    if (minute < m_productionMinute) {
        // For an earlier minute the unsigned difference in slotOffset would wrap; -1 instead makes
        // next give nothing.
        seek(kPastEnd);
        return;
    }
    seek(dbfile::slotOffset(minute, m_productionMinute));
}

void DbRecordReader::seek(qint64 offset)
{
    m_position = offset;
    m_buffer.clear();
    m_bufferOffset = offset;
}

std::optional<MinuteRecord> DbRecordReader::next()
{
    if (m_position < 0)
        return std::nullopt;
    qint64 inBuffer = m_position - m_bufferOffset;
    // Example: with 32768 bytes buffered from offset 512, position 33272 is 32760 bytes in, and
    // 32760 + 16 > 32768, so the buffer is read again from 33272 and a record is never split
    // across two buffers.
    if (inBuffer + dbfile::kRecordSize > m_buffer.size()) {
        m_buffer = m_file.readAt(m_position, kBufferSize);
        m_bufferOffset = m_position;
        inBuffer = 0;
        // Fewer than 16 bytes means the file ends inside a record, so that partial record is never
        // decoded.
        if (m_buffer.size() < dbfile::kRecordSize)
            return std::nullopt;
    }
    const MinuteRecord record = MinuteRecord::decode(m_buffer.constData() + inBuffer);
    m_position += dbfile::kRecordSize;
    return record;
}

} // namespace th
