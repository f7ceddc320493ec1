/*
 * Implements the table command: it builds the detailed table of a database file for one day and
 * prints its lines, prefixing kMark to out-of-range lines when --marks is given.
 */
#include "app/Command.h"
#include "app/Commands.h"

#include "app/Settings.h"
#include "app/SettingsLocation.h"
#include "database/DbFolder.h"
#include "database/DetailedTable.h"

#include <QTextStream>

namespace th {

namespace {

// What the window marks by selecting it.
const QString kMark = QStringLiteral("> ");

} // namespace

int runTableCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString number = args.positional(QStringLiteral("NUMBER"));
    const QDate day = dateArgument(args.positional(QStringLiteral("DATE")), QStringLiteral("DATE"));
    const bool marks = args.flag(QStringLiteral("--marks"));
    // The settings file is read only when --excel is absent, since || stops at the first true
    // operand.
    const bool excel = args.flag(QStringLiteral("--excel"))
                       || Settings(context.settingsFile()).flag(Setting::ExcelFormat);
    args.finish();

    const QString dbFileName = DbFolder(context.dataDir()).filePath(number);
    const DetailedTable table(dbFileName, excel);
    // The table hands its lines over in batches, and each batch is printed as it arrives.
    table.buildTable(day, [&](const TableLines &batch) {
        for (const TableLine &line : batch)
            context.out << (marks && line.outOfRange ? kMark : QString()) << line.text << '\n';
    });
    return dbFileExitCode(context, dbFileName);
}

} // namespace th
