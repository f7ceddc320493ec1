// Runs one of the writes that only the windows offer, through the logic the
// windows call, so the crash tests can kill it or cut its power like the
// command line's transfer and clearing:
//   crash_operation edit DBFILE LOCATION COMPANY PERSON   "Запомнить изменения", answered Yes
//   crash_operation unmark CARDFILE BLOCK                 clearing a block's recorded flag
// Exit code 0 when done, 1 with the message on stderr when the operation failed.
#include "app/CommandDialogs.h"
#include "card/BlockRecordedFlag.h"
#include "card/BlockWalk.h"
#include "common/Errors.h"
#include "database/DbFile.h"
#include "database/InstrumentRegistry.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

int edit(const QStringList &args, th::UserDialogs &dialogs)
{
    const QString &file = args.at(0);
    const auto stored = th::InstrumentRegistry::storeDetails(file, th::DbFile(file).readHeaderLines(), args.at(1),
                                                             args.at(2), args.at(3), dialogs);
    return stored ? 0 : 1;
}

int unmark(const QStringList &args)
{
    const QString &cardFile = args.at(0);
    const int block = args.at(1).toInt();
    const th::BlockWalk walk = th::walkBlocks(cardFile);
    if (block < 1 || block > walk.blocks.size())
        throw th::Error(QStringLiteral("no block %1 on the card").arg(args.at(1)));
    th::setDataBlockRecorded(cardFile, walk.blocks.at(block - 1).headerSector, false);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    th::CommandDialogs dialogs(out, err, true);
    const QString operation = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (operation == QLatin1String("edit") && args.size() == 4)
            return edit(args, dialogs);
        if (operation == QLatin1String("unmark") && args.size() == 2)
            return unmark(args);
    } catch (const th::Error &e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    err << "usage: crash_operation edit DBFILE LOCATION COMPANY PERSON | unmark CARDFILE BLOCK" << Qt::endl;
    return 2;
}
