/*
 * Converts the header fields to and from the fixed 512-byte block. The text fills its 480-byte
 * slot, the production minute is an unsigned 32-bit number at offset 480, and the last write time
 * is stored as the 64-bit pattern of a double at 484. The single-field helpers also let
 * DbRecordReader decode the production minute alone, without the rest of the header.
 */
#include "database/DbFileHeader.h"

#include "database/DbFileLayout.h"

#include "common/ByteFields.h"

#include <bit>
#include <cstdint>

namespace th {

QByteArray DbFileHeader::encode() const
{
    // Starting from 512 zero bytes leaves a short text zero-padded and the reserved bytes zero,
    // with no extra step.
    QByteArray bytes(dbfile::kHeaderSize, '\0');
    const QByteArray fitted = text.left(dbfile::kHeaderTextSize);
    std::copy(fitted.cbegin(), fitted.cend(), bytes.begin() + dbfile::kHeaderTextOffset);
    encodeMinute(productionMinute, bytes.data() + dbfile::kProductionMinuteOffset);
    encodeDateTime(lastWriteTime, bytes.data() + dbfile::kLastWriteTimeOffset);
    return bytes;
}

DbFileHeader DbFileHeader::decode(const QByteArray &bytes)
{
    // Q_ASSERT checks the 512-byte precondition only in debug builds; callers must pass a whole
    // header.
    Q_ASSERT(bytes.size() >= dbfile::kHeaderSize);
    DbFileHeader header;
    header.text = bytes.mid(dbfile::kHeaderTextOffset, dbfile::kHeaderTextSize);
    header.productionMinute = decodeMinute(bytes.constData() + dbfile::kProductionMinuteOffset);
    header.lastWriteTime = decodeDateTime(bytes.constData() + dbfile::kLastWriteTimeOffset);
    return header;
}

void DbFileHeader::encodeMinute(DeviceMinute minute, char *out)
{
    putUint32(MutableByteView(out), 0, minute);
}

DeviceMinute DbFileHeader::decodeMinute(const char *bytes)
{
    return uint32At(ByteView(bytes, sizeof(DeviceMinute)), 0);
}

void DbFileHeader::encodeDateTime(DateTime value, char *out)
{
    // bit_cast keeps the double's exact bits, so the value reads back unchanged; 0.0 (no transfer
    // yet) is stored as eight zero bytes.
    putUint64(MutableByteView(out), 0, std::bit_cast<std::uint64_t>(value));
}

DateTime DbFileHeader::decodeDateTime(const char *bytes)
{
    return std::bit_cast<double>(uint64At(ByteView(bytes, sizeof(std::uint64_t)), 0));
}

} // namespace th
