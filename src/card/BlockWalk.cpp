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
    walk.lastUsedSector = readHeader0(device);
    if (walk.lastUsedSector == 0)
        return walk;

    const qint64 fileSize = device.size();
    qint64 sector = 1;
    qint64 total = 0;
    for (;;) {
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
        if ((sector + header.blockLength) * kSectorSize > fileSize) {
            walk.end = WalkEnd::PastEndOfFile;
            return walk;
        }
        walk.blocks.append({sector, header});
        sector += header.blockLength;
        total += header.blockLength;
        if (total >= walk.lastUsedSector) {
            walk.end = WalkEnd::UsedSectorsCovered;
            return walk;
        }
    }
}

BlockWalk walkBlocks(const QString &fileName)
{
    QFile file(fileName);
    openCardFile(file, QIODevice::ReadOnly);
    return walkBlocks(file);
}

} // namespace th
