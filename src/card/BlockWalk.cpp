/*
 * Follows the chain of block headers in a card data file from sector 1, each header's block length
 * pointing to the next. It records where and why the chain ended, so that walkDamageText can turn
 * the damaged endings into a message.
 */
#include "card/BlockWalk.h"

#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "card/FileHeader.h"

#include <QFile>

namespace th {

using namespace cardfile;

BlockWalk walkBlocks(QIODevice &device)
{
    BlockWalk walk;
    // readHeader0 gives the used-sector count of the file header; 0 ends the walk with no blocks.
    walk.lastUsedSector = readHeader0(device);
    if (walk.lastUsedSector == 0)
        return walk;

    const qint64 fileSize = device.size();
    qint64 sector = 1;
    qint64 total = 0;
    for (;;) {
        // Set before each test, so every ending names the sector being tested.
        walk.endSector = sector;
        seekTo(device, sector * kSectorSize);
        const QByteArray bytes = readUpTo(device, kSectorSize);
        if (bytes.size() < kSectorSize) {
            walk.end = WalkEnd::ShortRead;
            return walk;
        }
        walk.lastSector = bytes;
        if (!hasBlockMagic(bytes)) {
            walk.end = WalkEnd::MissingMagic;
            return walk;
        }
        const BlockHeader header = decodeBlockHeader(bytes);
        if (header.blockLength <= 0) {
            walk.end = WalkEnd::BadBlockLength;
            return walk;
        }
        // The whole block must fit: a header at sector 1 with length 3 needs (1 + 3) * 512 = 2048
        // bytes in the file.
        if ((sector + header.blockLength) * kSectorSize > fileSize) {
            walk.end = WalkEnd::PastEndOfFile;
            return walk;
        }
        walk.blocks.append({sector, header});
        sector += header.blockLength;
        total += header.blockLength;
        // The lengths add up from sector 1: with 5 used sectors, blocks of 3 and 2 end the walk
        // after the second.
        if (total >= walk.lastUsedSector) {
            walk.end = WalkEnd::UsedSectorsCovered;
            return walk;
        }
    }
}

QString walkDamageText(const BlockWalk &walk, const QString &fileName)
{
    const QString damaged = QStringLiteral("Файл \"%1\" повреждён: ").arg(fileName);
    const QString unread = QStringLiteral("; блоки данных с этого сектора не прочитаны");
    switch (walk.end) {
    case WalkEnd::PastEndOfFile:
        return damaged + QStringLiteral("блок данных в секторе %1 выходит за конец файла").arg(walk.endSector) + unread;
    case WalkEnd::ShortRead:
        return damaged
               + QStringLiteral("файл обрывается в секторе %1, а занятых секторов в нём %2")
                     .arg(walk.endSector)
                     .arg(walk.lastUsedSector)
               + unread;
    // The length is decoded again from the stored last sector, which holds the header that failed
    // the test.
    case WalkEnd::BadBlockLength:
        return damaged
               + QStringLiteral("в заголовке блока данных в секторе %1 длина блока %2")
                     .arg(walk.endSector)
                     .arg(decodeBlockHeader(walk.lastSector).blockLength)
               + unread;
    case WalkEnd::NoBlocks:
    case WalkEnd::UsedSectorsCovered:
    case WalkEnd::MissingMagic:
        break;
    }
    return {};
}

BlockWalk walkBlocks(const QString &fileName)
{
    QFile file(fileName);
    // The walk reads one sector at each header: unbuffered, a read takes no more.
    openCardFile(file, QIODevice::ReadOnly | QIODevice::Unbuffered);
    return walkBlocks(file);
}

} // namespace th
