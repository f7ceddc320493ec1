#pragma once

#include "database/MinuteRecord.h"
#include "database/PosixFile.h"

#include <optional>

namespace th {

// Reads the minute records of a database file one after another from a given
// slot, through a 32 KiB buffer. The file stays open while the reader lives:
// keep it within one operation. A record cut short by the end of the file
// ends the reading.
class DbRecordReader
{
public:
    // Opens the file, reads its production minute and stands at its first slot.
    explicit DbRecordReader(const QString &path);

    DeviceMinute productionMinute() const { return m_productionMinute; }

    // Stands at minute's slot. A minute before the production minute has no
    // slot: the reader then stands past the end and reads nothing.
    void seekMinute(DeviceMinute minute);
    // Stands at a byte offset (the structure view walks the file from 512 on).
    void seek(qint64 offset);
    // Byte offset of the record that next() gives next.
    qint64 position() const { return m_position; }

    // The next record, or nothing at the end of the file.
    std::optional<MinuteRecord> next();

private:
    static constexpr qint64 kBufferSize = qint64{32} * 1024;
    static constexpr qint64 kPastEnd = -1;

    PosixFile m_file;
    DeviceMinute m_productionMinute = 0;
    qint64 m_position = 0;
    QByteArray m_buffer;
    qint64 m_bufferOffset = 0;
};

} // namespace th
