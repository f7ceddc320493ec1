#include "app/Command.h"
#include "app/Commands.h"

#include "database/DbFolder.h"
#include "database/InstrumentRegistry.h"

#include <QTextStream>

namespace th {

int runDevicesCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    args.finish();
    for (const QString &number : InstrumentRegistry::buildTHList(context.dataDir()))
        context.out << number << '\n';
    return 0;
}

int runDetailsCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString number = args.positional(QStringLiteral("NUMBER"));
    args.finish();
    for (const QString &line : InstrumentRegistry::displayTHData(context.dataDir(), number).lines())
        context.out << line << '\n';
    return dbFileExitCode(context, DbFolder(context.dataDir()).filePath(number));
}

} // namespace th
