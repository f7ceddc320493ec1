#include "app/Command.h"
#include "app/Commands.h"

namespace th {

int runSimulateCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    args.positional(QStringLiteral("DIR"));
    args.finish();
    throw Error(QStringLiteral("Не готово"));
}

} // namespace th
