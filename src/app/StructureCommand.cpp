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

    QStringList lines;
    const auto print = [&] {
        for (const QString &line : lines)
            context.out << line << '\n';
    };
    try {
        FileStructure::showFileStruct(DbFolder(context.dataDir()).filePath(number), lines);
    } catch (...) {
        // The window keeps the lines shown before a failure: print them too.
        print();
        throw;
    }
    print();
    return 0;
}

} // namespace th
