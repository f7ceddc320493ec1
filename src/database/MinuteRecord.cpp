#include "database/MinuteRecord.h"

#include "database/DbFileLayout.h"

#include <QtEndian>

namespace th {

static_assert(MinuteRecord::kSize == dbfile::kRecordSize);

void MinuteRecord::encodeTo(char *out) const
{
    qToLittleEndian<quint32>(minute, out + kMinuteOffset);
    qToLittleEndian<quint16>(rangeWord, out + kRangeWordOffset);
    qToLittleEndian<qint16>(Rh_ext, out + kRhExtOffset);
    qToLittleEndian<qint16>(T_ext, out + kTExtOffset);
    qToLittleEndian<qint16>(Rh_int, out + kRhIntOffset);
    qToLittleEndian<qint16>(T_Int, out + kTIntOffset);
    out[kRangeCheckingOffset] = static_cast<char>(rangeChecking);
    out[kZeroOffset] = 0;
}

QByteArray MinuteRecord::encode() const
{
    QByteArray bytes(kSize, Qt::Uninitialized);
    encodeTo(bytes.data());
    return bytes;
}

MinuteRecord MinuteRecord::decode(const char *bytes)
{
    MinuteRecord r;
    r.minute = qFromLittleEndian<quint32>(bytes + kMinuteOffset);
    r.rangeWord = qFromLittleEndian<quint16>(bytes + kRangeWordOffset);
    r.Rh_ext = qFromLittleEndian<qint16>(bytes + kRhExtOffset);
    r.T_ext = qFromLittleEndian<qint16>(bytes + kTExtOffset);
    r.Rh_int = qFromLittleEndian<qint16>(bytes + kRhIntOffset);
    r.T_Int = qFromLittleEndian<qint16>(bytes + kTIntOffset);
    r.rangeChecking = static_cast<std::uint8_t>(bytes[kRangeCheckingOffset]);
    return r;
}

QByteArray MinuteRecord::encodeAll(std::span<const MinuteRecord> records)
{
    QByteArray bytes(static_cast<qsizetype>(records.size()) * kSize, Qt::Uninitialized);
    char *out = bytes.data();
    for (const MinuteRecord &r : records) {
        r.encodeTo(out);
        out += kSize;
    }
    return bytes;
}

} // namespace th
