/*
 * Prints the listing of one block of a card's data file. It checks that the file is initialised
 * and walks its blocks. It then maps the 1-based BLOCK to that block's header sector and streams
 * BlockListing's lines to standard output through a callback.
 */
#include "app/CardDrives.h"
#include "app/Command.h"
#include "app/Commands.h"

#include "card/BlockListing.h"
#include "card/BlockWalk.h"

#include <QTextStream>

namespace th {

int runListCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString card = args.positional(QStringLiteral("CARD"));
    const int block = integerArgument(args.positional(QStringLiteral("BLOCK")), QStringLiteral("BLOCK"));
    const bool excel = args.flag(QStringLiteral("--excel"));
    args.finish();

    const QString file = cardDataFile(card);
    requireInitialisedDataFile(file);
    const BlockWalk walk = walkBlocks(file);
    // When the number is past the blocks found and the walk reported damage, the damage is
    // reported as a FileError instead of as a bad number.
    if (block > walk.blocks.size() && !walkDamageText(walk, file).isEmpty())
        throw FileError(walkDamageText(walk, file));
    // BLOCK counts from 1: with 5 blocks, 1 to 5 are accepted and 0 or 6 is a usage error.
    if (block < 1 || block > walk.blocks.size()) {
        throw UsageError(
            QStringLiteral("BLOCK: на карте блоков %1, задан номер %2").arg(walk.blocks.size()).arg(block));
    }
    BlockListing::Callbacks callbacks;
    callbacks.addLines = [&](const QStringList &lines) {
        for (const QString &line : lines)
            context.out << line << '\n';
    };
    BlockListing(excel).run(file, walk.blocks.at(block - 1).headerSector, callbacks);
    return 0;
}

} // namespace th
