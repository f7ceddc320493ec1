#include "database/DbFile.h"

#include "common/Errors.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"
#include "database/DbRecordReader.h"
#include "database/PosixFile.h"
#include "database/RecordPieces.h"
#include "database/SlotWriter.h"

#include <QFileInfo>

#include <utility>

namespace th {

DbFile::DbFile(QString path, std::chrono::milliseconds lockWait)
    : m_path(std::move(path))
    , m_lockWait(lockWait)
{
}

bool DbFile::exists() const
{
    return QFileInfo::exists(m_path);
}

void DbFile::create(const DbFileHeader &header) const
{
    const QByteArray bytes = header.encode();
    PosixFile file(m_path, PosixFile::Mode::NewBeside);
    // Held until the temporary name is gone: the clean-up of a start leaves
    // alone what a creation under way holds. Readers never see the file
    // before it is whole, so its header needs no lock of its own.
    const DbFileLock writers = DbFileLock::forWriting(file, m_lockWait);
    file.writeAt(0, bytes.constData(), bytes.size());
    file.sync();
    file.publish();
}

namespace {

// The nine header lines of an open file; FileError naming it when they are not there.
QStringList headerLinesOf(const PosixFile &file)
{
    const QStringList lines = DbHeaderText::parse(file.readAt(dbfile::kHeaderTextOffset, dbfile::kHeaderTextSize));
    if (lines.size() < dbfile::kHeaderLineCount) {
        throw FileError(QStringLiteral("Файл базы данных %1 повреждён: в его заголовке меньше %2 строк")
                            .arg(file.path())
                            .arg(dbfile::kHeaderLineCount));
    }
    return lines.mid(0, dbfile::kHeaderLineCount);
}

} // namespace

QStringList DbFile::readHeaderLines() const
{
    const PosixFile file(m_path, PosixFile::Mode::Read);
    const DbFileLock lock = DbFileLock::forHeaderRead(file, m_lockWait);
    return headerLinesOf(file);
}

DeviceMinute DbFile::readProductionMinute() const
{
    const PosixFile file(m_path, PosixFile::Mode::Read);
    const DbFileLock lock = DbFileLock::forHeaderRead(file, m_lockWait);
    const QByteArray bytes = file.readExactly(dbfile::kProductionMinuteOffset, dbfile::kProductionMinuteSize);
    return DbFileHeader::decodeMinute(bytes.constData());
}

DateTime DbFile::readLastWriteTime() const
{
    const PosixFile file(m_path, PosixFile::Mode::Read);
    const DbFileLock lock = DbFileLock::forHeaderRead(file, m_lockWait);
    const QByteArray bytes = file.readExactly(dbfile::kLastWriteTimeOffset, dbfile::kLastWriteTimeSize);
    return DbFileHeader::decodeDateTime(bytes.constData());
}

qint64 DbFile::size() const
{
    return PosixFile(m_path, PosixFile::Mode::Read).size();
}

std::optional<MinuteRecord> DbFile::readRecord(DeviceMinute minute) const
{
    DbRecordReader reader(m_path);
    reader.seekMinute(minute);
    return reader.next();
}

MinuteRecord DbFile::readLastRecord() const
{
    const PosixFile file(m_path, PosixFile::Mode::Read);
    const qint64 size = file.size();
    if (size < dbfile::kHeaderSize)
        file.failTooShort();
    // A file cut in a record ends, for this purpose, with its last whole record.
    const qint64 end = size - (size - dbfile::kHeaderSize) % dbfile::kRecordSize;
    return MinuteRecord::decode(file.readExactly(end - dbfile::kRecordSize, dbfile::kRecordSize).constData());
}

DeviceMinute DbFile::firstRecordedMinute(DateTime startDate) const
{
    DbRecordReader reader(m_path);
    reader.seekMinute(std::max(date2min(startDate), reader.productionMinute()));
    while (const auto record = reader.next()) {
        if (!record->isEmpty())
            return record->minute;
    }
    return 0;
}

DeviceMinute DbFile::lastRecordedMinute() const
{
    return readLastRecord().minute;
}

void DbFile::rewriteHeaderText(const QByteArray &text) const
{
    if (text.size() != dbfile::kHeaderTextSize) {
        throw ConversionError(QStringLiteral("Заголовок файла базы данных %1 должен занимать %2 байт")
                                  .arg(m_path)
                                  .arg(dbfile::kHeaderTextSize));
    }
    PosixFile file(m_path, PosixFile::Mode::ReadWrite);
    const DbFileLock writers = DbFileLock::forWriting(file, m_lockWait);
    const DbFileLock header = DbFileLock::forHeaderWrite(file, m_lockWait);
    file.writeAt(dbfile::kHeaderTextOffset, text.constData(), text.size());
    file.sync();
}

namespace {

// Appends the zero bytes that the slots up to maxMinute need; gives how many.
qint64 growOpenFile(PosixFile &file, DeviceMinute maxMinute)
{
    const qint64 size = file.size();
    const std::uint32_t needed = static_cast<std::uint32_t>(dbfile::kRecordSize) * maxMinute;
    const qint64 shortfall = static_cast<qint64>(needed) - (size - dbfile::kHeaderSize);
    if (shortfall <= 0)
        return 0;
    const qint64 added = dbfile::kGrowthUnit * (shortfall / dbfile::kGrowthUnit + 2);
    file.extendTo(size + added);
    return added;
}

qint64 copyOffset(DeviceMinute maxMinute)
{
    return dbfile::kHeaderSize + dbfile::kRecordSize * static_cast<qint64>(maxMinute);
}

void writeCopy(PosixFile &file, DeviceMinute maxMinute, std::span<const MinuteRecord> records)
{
    const QByteArray bytes = MinuteRecord::encodeAll(records);
    file.writeAt(copyOffset(maxMinute), bytes.constData(), bytes.size());
}

// A transfer writes into a file only when its header is whole: a file shorter
// than the header would otherwise grow with readings placed from a production
// minute of 0.
void requireReadableHeader(const PosixFile &file)
{
    if (file.size() < dbfile::kHeaderSize)
        file.failTooShort();
    headerLinesOf(file);
}

// Hands records that are all in memory over as one piece.
class OnePiece : public RecordPieces
{
public:
    explicit OnePiece(std::span<const MinuteRecord> records)
        : m_records(records)
    {
    }
    std::span<const MinuteRecord> next() override { return std::exchange(m_records, {}); }

private:
    std::span<const MinuteRecord> m_records;
};

// The caller holds the writers' lock; the header is locked only for this write.
void writeTime(PosixFile &file, DateTime value, std::chrono::milliseconds lockWait)
{
    const DbFileLock header = DbFileLock::forHeaderWrite(file, lockWait);
    char bytes[dbfile::kLastWriteTimeSize];
    DbFileHeader::encodeDateTime(value, bytes);
    file.writeAt(dbfile::kLastWriteTimeOffset, bytes, sizeof bytes);
}

// The production minute is read without the header lock: it is written only at
// creation, and header writers hold the writers' lock that the caller holds.
DeviceMinute productionMinuteOf(const PosixFile &file)
{
    const QByteArray minute = file.readExactly(dbfile::kProductionMinuteOffset, dbfile::kProductionMinuteSize);
    return DbFileHeader::decodeMinute(minute.constData());
}

int writeSlotsOf(PosixFile &file, std::span<const MinuteRecord> records, DeviceMinute lastAccepted)
{
    return SlotWriter::write(file, records, productionMinuteOf(file), lastAccepted);
}

} // namespace

qint64 DbFile::grow(DeviceMinute maxMinute) const
{
    PosixFile file(m_path, PosixFile::Mode::ReadWrite);
    const DbFileLock writers = DbFileLock::forWriting(file, m_lockWait);
    const qint64 added = growOpenFile(file, maxMinute);
    if (added > 0)
        file.sync();
    return added;
}

int DbFile::writeSlots(std::span<const MinuteRecord> records, DeviceMinute lastAccepted) const
{
    PosixFile file(m_path, PosixFile::Mode::ReadWrite);
    const DbFileLock writers = DbFileLock::forWriting(file, m_lockWait);
    const int written = writeSlotsOf(file, records, lastAccepted);
    file.sync();
    return written;
}

void DbFile::writeTransferCopy(DeviceMinute maxMinute, std::span<const MinuteRecord> records) const
{
    PosixFile file(m_path, PosixFile::Mode::ReadWrite);
    const DbFileLock writers = DbFileLock::forWriting(file, m_lockWait);
    writeCopy(file, maxMinute, records);
    file.sync();
}

void DbFile::writeLastWriteTime(DateTime value) const
{
    PosixFile file(m_path, PosixFile::Mode::ReadWrite);
    const DbFileLock writers = DbFileLock::forWriting(file, m_lockWait);
    writeTime(file, value, m_lockWait);
    file.sync();
}

int DbFile::writeTransfer(RecordPieces &records, DeviceMinute maxMinute, DeviceMinute lastAccepted,
                          DateTime lastWriteTime, Flush flush, SkippedReadings *skipped) const
{
    PosixFile file(m_path, PosixFile::Mode::ReadWrite);
    const DbFileLock writers = DbFileLock::forWriting(file, m_lockWait);
    requireReadableHeader(file);
    const DeviceMinute production = productionMinuteOf(file);
    growOpenFile(file, maxMinute);
    int written = 0;
    qint64 copied = 0;
    MinuteRecord firstCopied;
    for (std::span<const MinuteRecord> piece = records.next(); !piece.empty(); piece = records.next()) {
        const QByteArray bytes = MinuteRecord::encodeAll(piece); // once for the slots and the copy
        written += SlotWriter::write(file, piece, bytes, production, lastAccepted, skipped);
        if (maxMinute == 0)
            continue;
        if (copied == 0)
            firstCopied = piece.front();
        file.writeAt(copyOffset(maxMinute) + copied * dbfile::kRecordSize, bytes.constData(), bytes.size());
        copied += static_cast<qint64>(piece.size());
    }
    // With a production minute of 0 the slot of maxMinute is where the copy
    // starts; the copy is written after all slots, so its first record wins.
    if (production == 0 && copied > 0)
        writeCopy(file, maxMinute, {&firstCopied, 1});
    writeTime(file, lastWriteTime, m_lockWait);
    if (flush == Flush::Now)
        file.sync();
    return written;
}

int DbFile::writeTransfer(std::span<const MinuteRecord> records, DeviceMinute maxMinute, DeviceMinute lastAccepted,
                          DateTime lastWriteTime, Flush flush) const
{
    OnePiece piece(records);
    return writeTransfer(piece, maxMinute, lastAccepted, lastWriteTime, flush);
}

void DbFile::flush() const
{
    PosixFile(m_path, PosixFile::Mode::ReadWrite).sync();
}

} // namespace th
