#include "app/CardDrives.h"
#include "app/Command.h"
#include "app/Commands.h"
#include "app/CommandDialogs.h"
#include "app/SelectedCard.h"
#include "card/CardMap.h"
#include "card/CardMapLines.h"
#include "database/DbFolder.h"

#include <QTextStream>

namespace th {

namespace {

void printLines(QTextStream &stream, const QStringList &lines)
{
    for (const QString &line : lines)
        stream << line << '\n';
}

QString cardArgument(CommandContext &context)
{
    CommandArguments args(context.arguments);
    QString card = args.positional(QStringLiteral("CARD"));
    args.finish();
    return card;
}

} // namespace

int runDrivesCommand(CommandContext &context)
{
    CommandArguments(context.arguments).finish();
    for (const DriveEntry &entry : cardDrives(context.options, context.clock))
        context.out << entry.text() << '\n';
    return 0;
}

int runCardInfoCommand(CommandContext &context)
{
    const QString card = cardArgument(context);
    CommandDialogs dialogs(context.err, context.err, false);
    const SelectedCard selected = selectCardArgument(card, dialogs);
    printLines(context.out, selected.selection.memoLines);
    return selected.exitCode();
}

int runMapCommand(CommandContext &context)
{
    const QString card = cardArgument(context);
    CommandDialogs dialogs(context.err, context.err, false);
    const SelectedCard selected = selectCardArgument(card, dialogs);
    if (!selected.selection.initialised()) {
        // The window offers no map then; the reason has gone to the dialogs,
        // except for a volume that could not be opened.
        if (!selected.selection.notInitialised)
            printLines(context.err, selected.selection.memoLines);
        return selected.exitCode();
    }
    const DbFolder dataFolder(context.dataDir());
    const CardMap map = buildCardMap(selected.sdFileName, selected.sectors,
                                     [&](const QString &number) { return dataFolder.hasFile(number); });
    // Node by node, so that the lines of a card of many blocks are never all in memory.
    for (qsizetype k = 0; k < map.nodeCount(); ++k)
        printLines(context.out, cardMapLines({map.node(k)}));
    if (map.damage.isEmpty())
        return 0;
    context.out.flush();
    context.err << map.damage << Qt::endl;
    return 1;
}

} // namespace th
