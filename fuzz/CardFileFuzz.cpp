// A card data file: the block walk, the header of every block it finds and of
// one sector the input picks, and the listing of one block.
#include "FuzzInput.h"

#include "card/BlockHeader.h"
#include "card/BlockListing.h"
#include "card/BlockWalk.h"
#include "card/CardFileLayout.h"
#include "common/Errors.h"
#include "database/TransferBlock.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    th::fuzz::FuzzInput input(data, size);
    const bool excelFormat = input.byte() & 1;
    const std::uint8_t pick = input.byte();
    QByteArray bytes = input.rest();

    const th::BlockHeader picked =
        th::decodeBlockHeader(bytes.mid(qsizetype{pick} * th::cardfile::kSectorSize, th::cardfile::kSectorSize));
    if (picked.hasMagic() != th::hasBlockMagic(th::encodeBlockHeader(picked)))
        std::abort();

    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    try {
        const th::BlockWalk walk = th::walkBlocks(file);
        if (th::transferBlocksOf(walk).size() != walk.blocks.size())
            std::abort();
        const qint64 headerSector = walk.blocks.isEmpty() ? qint64{pick}
                                                          : walk.blocks[pick % walk.blocks.size()].headerSector;
        qsizetype lineCount = 0;
        const th::BlockListing::Callbacks callbacks{[&](const QStringList &lines) { lineCount += lines.size(); }, [] {},
                                                    [] { return false; }};
        th::BlockListing(excelFormat).run(file, headerSector, callbacks);
        if (lineCount == 0)
            std::abort(); // the block line comes first in every listing
    } catch (const th::Error &) {
        // a damaged file is reported to the user, which is what the input may well earn
    }
    return 0;
}
