#include "app/CardDrives.h"
#include "app/CommandDialogs.h"
#include "app/Command.h"
#include "app/Commands.h"

#include "card/CardClearing.h"
#include "card/CardVolume.h"
#include "card/DataFileHeaderProbe.h"

#include <QTextStream>

namespace th {

int runClearCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString card = args.positional(QStringLiteral("CARD"));
    const bool yes = args.flag(QStringLiteral("--yes"));
    args.finish();

    const DriveEntry entry = cardEntry(card);
    // A device that is not mounted has no data file to look at here; the clearing says so.
    if (const QString dataFile = data_file_header::dataFilePath(entry); !dataFile.isEmpty())
        requireInitialisedDataFile(dataFile);
    CommandDialogs dialogs(context.err, context.err, yes);
    CardVolume volume(dialogs);
    volume.setSelectedEntry(entry);
    const bool cleared = clearCardData(volume, [&](const QStringList &lines) {
        for (const QString &line : lines)
            context.out << line << '\n';
    });
    return cleared ? 0 : 1;
}

} // namespace th
