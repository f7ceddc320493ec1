/*
 * Reads and writes data sectors: the prefix at the start, then word k at kDataPrefixSize +
 * kWordSize × k.
 */
#include "card/DataSector.h"

#include "common/ByteFields.h"
#include "card/CardFileLayout.h"

#include <QtEndian>

#include <algorithm>

namespace th {

using namespace cardfile;

namespace {

int wordOffset(int k)
{
    return kDataPrefixSize + kWordSize * k;
}

} // namespace

Word48 dataWordAt(const QByteArray &sector, int k)
{
    return bytesAt<kWordSize>(sector, wordOffset(k));
}

QByteArray encodeDataSector(std::uint16_t prefix, const QList<Word48> &words)
{
    QByteArray sector(kSectorSize, '\0');
    putUint16(sector, 0, prefix);
    // Words past kWordsPerSector are dropped; the sector stays zero after the last word written.
    const int count = static_cast<int>(std::min<qsizetype>(words.size(), kWordsPerSector));
    for (int k = 0; k < count; ++k)
        putBytes(sector, wordOffset(k), words.at(k));
    return sector;
}

} // namespace th
