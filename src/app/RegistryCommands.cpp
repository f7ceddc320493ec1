/*
 * Two commands over the instrument registry in the data folder. devices lists instrument numbers
 * or, with --due, the instruments due within a number of days from the clock's date. details
 * prints one instrument's data.
 */
#include "app/Command.h"
#include "app/Commands.h"

#include "analysis/DueInstruments.h"
#include "common/Clock.h"
#include "database/DbFolder.h"
#include "database/InstrumentRegistry.h"

#include <QTextStream>

namespace th {

int runDevicesCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const bool due = args.flag(QStringLiteral("--due"));
    const auto daysOption = args.option(QStringLiteral("--days"));
    args.finish();
    // --days only sets the window of --due, so it is refused on its own.
    if (daysOption && !due)
        throw UsageError(QStringLiteral("--days задаётся только вместе с --due"));
    if (!due) {
        for (const QString &number : InstrumentRegistry::buildTHList(context.dataDir()))
            context.out << number << '\n';
        return 0;
    }
    // Without --days the window is kCheckWarningDays. Zero is allowed; negative numbers are
    // refused.
    const int days = daysOption ? integerArgument(*daysOption, QStringLiteral("--days")) : kCheckWarningDays;
    if (days < 0)
        throw UsageError(QStringLiteral("--days: ожидается неотрицательное число, задано %1").arg(days));
    const DueInstruments instruments = dueInstruments(context.dataDir(), context.clock.now().date(), days);
    for (const DueInstrument &instrument : instruments.due)
        context.out << dueLine(instrument) << '\n';
    if (instruments.problems.isEmpty())
        return 0;
    // Lines end with '\n' without flushing, so the output is flushed first to print the due list
    // before the problems.
    context.out.flush();
    for (const QString &problem : instruments.problems)
        context.err << problem << Qt::endl;
    // The due instruments are still printed, but any problem makes the exit code 1.
    return 1;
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
