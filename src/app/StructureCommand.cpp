/*
 * Implements the structure command: it prints the file structure lines of the database file for
 * NUMBER, then returns the exit code that dbFileExitCode gives.
 */
#include "app/Command.h"
#include "app/Commands.h"

#include "database/DbFolder.h"
#include "database/FileStructure.h"

#include <QTextStream>

namespace th {

int runStructureCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString number = args.positional(QStringLiteral("NUMBER"));
    args.finish();

    const QString dbFileName = DbFolder(context.dataDir()).filePath(number);
    QStringList lines;
    const auto print = [&] {
        for (const QString &line : lines)
            context.out << line << '\n';
    };
    try {
        FileStructure::showFileStruct(dbFileName, lines);
    } catch (...) {
        // The window keeps the lines shown before a failure: print them too.
        print();
        // The bare rethrow passes the original exception on to the caller unchanged.
        throw;
    }
    print();
    return dbFileExitCode(context, dbFileName);
}

} // namespace th
