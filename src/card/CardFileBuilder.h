#pragma once

#include "card/BlockHeader.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace th {

// Lays out the bytes of a card data file: the file header sector and then the
// appended sectors in order. Headers are written as given, so damaged ones can
// be built too; the used-sector count is the number of appended sectors unless
// set.
class CardFileBuilder
{
public:
    // A header sector and as many data sectors as the words need; gives the header's sector number.
    qint64 appendBlock(const BlockHeader &header, const QList<Word48> &words);
    void appendSector(const QByteArray &sector);
    void setLastUsedSector(std::int32_t lastUsedSector);

    // Sectors after the file header sector.
    qint64 sectorCount() const;
    // The file, zero-padded to paddedSize bytes when that is larger.
    QByteArray bytes(qint64 paddedSize = 0) const;

private:
    QByteArray m_sectors;
    std::optional<std::int32_t> m_lastUsedSector;
};

} // namespace th
