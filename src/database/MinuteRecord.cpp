/*
 * Converts minute records to and from their 16-byte file form. decode reads each field at its
 * offset through the ByteFields helpers. encode and encodeAll build their output with encodeTo's
 * single copy.
 */
#include "database/MinuteRecord.h"

#include "database/DbFileLayout.h"

#include "common/ByteFields.h"

namespace th {

// Keeps the struct's size equal to the file's record stride, which every record offset computation
// depends on.
static_assert(MinuteRecord::kSize == dbfile::kRecordSize);

QByteArray MinuteRecord::encode() const
{
    QByteArray bytes(kSize, Qt::Uninitialized);
    encodeTo(bytes.data());
    return bytes;
}

MinuteRecord MinuteRecord::decode(const char *bytes)
{
    const ByteView record(bytes, kSize);
    MinuteRecord r;
    r.minute = uint32At(record, kMinuteOffset);
    r.rangeWord = uint16At(record, kRangeWordOffset);
    r.Rh_ext = int16At(record, kRhExtOffset);
    r.T_ext = int16At(record, kTExtOffset);
    r.Rh_int = int16At(record, kRhIntOffset);
    r.T_Int = int16At(record, kTIntOffset);
    // The range-checking flag is one raw byte, read as unsigned.
    r.rangeChecking = static_cast<std::uint8_t>(bytes[kRangeCheckingOffset]);
    return r;
}

QByteArray MinuteRecord::encodeAll(std::span<const MinuteRecord> records)
{
    // The buffer holds 16 bytes per record and each record is written at its own position. An
    // empty span gives an empty array.
    QByteArray bytes(static_cast<qsizetype>(records.size()) * kSize, Qt::Uninitialized);
    char *out = bytes.data();
    for (const MinuteRecord &r : records) {
        r.encodeTo(out);
        out += kSize;
    }
    return bytes;
}

} // namespace th
