/*
 * Builds a card data file image in memory: sectors accumulate in one buffer, and bytes() puts the
 * file header in front.
 */
#include "card/CardFileBuilder.h"

#include "card/CardFileLayout.h"
#include "card/DataSector.h"
#include "card/FileHeader.h"

namespace th {

using namespace cardfile;

qint64 CardFileBuilder::appendBlock(const BlockHeader &header, const QList<Word48> &words)
{
    // Sector 0 is the file header, which is not in the buffer, so the first block's header is
    // sector 1.
    const qint64 headerSector = sectorCount() + 1;
    appendSector(encodeBlockHeader(header));
    std::uint16_t prefix = 1;
    // Data sectors are numbered from 1: 170 words give two sectors, 171 give three, and none gives
    // only the header.
    for (qsizetype first = 0; first < words.size(); first += kWordsPerSector)
        appendSector(encodeDataSector(prefix++, words.mid(first, kWordsPerSector)));
    return headerSector;
}

void CardFileBuilder::appendSector(const QByteArray &sector)
{
    // Cut or zero-padded to exactly one sector.
    m_sectors += sector.left(kSectorSize).leftJustified(kSectorSize, '\0');
}

void CardFileBuilder::setLastUsedSector(std::int32_t lastUsedSector)
{
    m_lastUsedSector = lastUsedSector;
}

qint64 CardFileBuilder::sectorCount() const
{
    return m_sectors.size() / kSectorSize;
}

QByteArray CardFileBuilder::bytes(qint64 paddedSize) const
{
    const auto used = m_lastUsedSector.value_or(static_cast<std::int32_t>(sectorCount()));
    QByteArray file = encodeFileHeader(used) + m_sectors;
    if (paddedSize > file.size())
        file.append(paddedSize - file.size(), '\0');
    return file;
}

} // namespace th
