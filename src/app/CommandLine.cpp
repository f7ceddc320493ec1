/*
 * Parses the command line into global options, a command name and its own arguments, and runs the
 * command from a fixed table. That table also builds the help text and the usage line printed
 * after a usage error. parseCommandLine only records errors and does not throw. runCommand calls
 * the command and turns its exceptions into exit codes: 3 for a card that is not initialised, 2
 * for bad usage, 1 for any other error. Output is flushed before each message.
 */
#include "app/CommandLine.h"

#include "app/Command.h"
#include "app/Commands.h"

#include <QTextStream>

#include <exception>

namespace th {

namespace {

// name is matched exactly against the command word; usage is printed after "thservice " in the
// help and after a usage error; run returns the exit code.
struct CommandEntry
{
    const char *name;
    const char *usage;
    int (*run)(CommandContext &);
};

// The order here is the order of the commands in the help text.
const CommandEntry kCommands[] = {
    {"simulate",
     "simulate DIR [--instrument NUMBER] [--days N] [--start DATE] [--seed S] [--yes]\n"
     "        write a card data file as an instrument would, into DIR/TH_Data.bin;\n"
     "        an existing one is replaced only with --yes",
     runSimulateCommand},
    {"list",
     "list CARD BLOCK [--excel]\n"
     "        list the readings and settings of block BLOCK (its number in the card map)",
     runListCommand},
    {"clear",
     "clear CARD --yes\n"
     "        clear the data of an initialised card (its marker and file header stay)",
     runClearCommand},
    {"prepare",
     "prepare DEVICE [--percent N] --yes\n"
     "        format a card with exFAT and create its data file over N % of the free space (default 50)",
     runPrepareCommand},
    {"transfer",
     "transfer CARD [--block N | --all] [--data DIR] [--location L --company C --person P] [--overwrite]\n"
     "        move the card's new blocks (one block, or all blocks) into the database;\n"
     "        new instruments are registered only with --location, --company and --person",
     runTransferCommand},
    {"devices",
     "devices [--due [--days N]] [--data DIR]\n"
     "        the registered instruments, one number a line; with --due those whose next check\n"
     "        date is past or within N days (default 30), as NUMBER<TAB>dd.MM.yyyy, soonest first",
     runDevicesCommand},
    {"details",
     "details NUMBER [--data DIR]\n"
     "        the details of an instrument as the logbooks tab shows them",
     runDetailsCommand},
    {"table",
     "table NUMBER DATE [--data DIR] [--marks] [--excel]\n"
     "        detailed table of a day (DATE as YYYY-MM-DD); --marks puts \"> \" before the lines\n"
     "        with a reading out of range, --excel keeps the TAB after the time",
     runTableCommand},
    {"structure",
     "structure NUMBER [--data DIR]\n"
     "        structure of the instrument's database file",
     runStructureCommand},
    {"drives",
     "drives\n"
     "        list the drives offered as cards (with --device, --card and --demo)",
     runDrivesCommand},
    {"card-info",
     "card-info CARD\n"
     "        select a card (mount point, card folder or block device) and print what\n"
     "        the card tab shows; exit code 3 when the card is not initialised",
     runCardInfoCommand},
    {"map",
     "map CARD\n"
     "        print the card map, two spaces per level; \"[не записан]\" marks a block not yet\n"
     "        recorded, \"[нет в базе]\" an instrument without a database file",
     runMapCommand},
    {"logbook",
     "logbook NUMBER --from DATE --to DATE [--sensor internal|external] [--no-humidity]\n"
     "        [--start-page N] [--data DIR] [--pdf-dir DIR] [--open]\n"
     "        write the registration logbook as PDF files (15 days a page) and print their paths",
     runLogbookCommand},
    {"graph",
     "graph NUMBER (--day DATE | --from DATE --to DATE) [--sensor internal|external] [--no-humidity]\n"
     "        [--start-page N] [--data DIR] [--pdf-dir DIR] [--open]\n"
     "        write graphs of a day or a period as PDF files (14 days a page) and print their paths",
     runGraphCommand},
    {"stats",
     "stats NUMBER --from DATE --to DATE [--sensor internal|external] [--json] [--data DIR]\n"
     "        statistics of a period: readings, extremes, means, mean kinetic temperature,\n"
     "        minutes and runs out of range, gaps; --json prints them as one JSON object",
     runStatsCommand},
    {"export",
     "export NUMBER --from DATE --to DATE [--sensor internal|external|both] [--format csv|xlsx]\n"
     "        [--output FILE] [--data DIR]\n"
     "        the readings of a period, one row per reading: CSV (to standard output without --output)\n"
     "        or an Excel workbook (--format xlsx or a FILE ending in .xlsx, needs --output)",
     runExportCommand},
};

// Linear search; nullptr for an unknown name.
const CommandEntry *findCommand(const QString &name)
{
    for (const CommandEntry &entry : kCommands) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

} // namespace

// The folder and settings options may also follow the command ("devices --data DIR").
ParsedCommandLine parseCommandLine(const QStringList &arguments)
{
    // Before the command word every argument is a global option. After it, everything goes to the
    // command's own arguments except --settings, --data and --pdf-dir; even --help then reaches
    // the command.
    ParsedCommandLine parsed;
    GlobalOptions &o = parsed.options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Takes the next argument as the value and advances i past it. At the end of the list it
        // records the error instead, and the loop stops below.
        const auto value = [&](QString &target) {
            if (i + 1 >= arguments.size()) {
                parsed.usageError = QStringLiteral("Не задано значение %1").arg(a);
                return;
            }
            target = arguments.at(++i);
        };
        const bool anywhere = a == QLatin1String("--settings") || a == QLatin1String("--data")
                              || a == QLatin1String("--pdf-dir");
        // A repeated --settings, --data or --pdf-dir keeps the last value, while --device and
        // --card accumulate.
        if (!parsed.command.isEmpty() && !anywhere) {
            parsed.arguments << a;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            parsed.help = true;
        } else if (a == QLatin1String("--settings")) {
            value(o.settingsFile);
        } else if (a == QLatin1String("--data")) {
            value(o.dataDir);
        } else if (a == QLatin1String("--pdf-dir")) {
            value(o.pdfDir);
        } else if (a == QLatin1String("--device")) {
            QString device;
            value(device);
            o.devices << device;
        } else if (a == QLatin1String("--card")) {
            QString card;
            value(card);
            o.cards << card;
        } else if (a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (a.startsWith(QLatin1String("-"))) {
            parsed.usageError = QStringLiteral("Неизвестный параметр %1").arg(a);
        } else {
            // The first word without a dash becomes the command, and from then on the first branch
            // above takes the rest.
            parsed.command = a;
        }
        // Only the first problem is reported; parsing stops there.
        if (!parsed.usageError.isEmpty())
            break;
    }
    // The name is checked only when no other error occurred; an empty command is not an error
    // here.
    if (parsed.usageError.isEmpty() && !parsed.command.isEmpty() && !findCommand(parsed.command))
        parsed.usageError = QStringLiteral("Неизвестная команда %1").arg(parsed.command);
    return parsed;
}

QString helpText()
{
    QString text = QStringLiteral("Сервисная программа обработки данных ТермоГигрометра\n"
                                  "\n"
                                  "thservice [--settings FILE] [--device PATH]... [--card DIR]... [--demo]\n"
                                  "        start the windows\n"
                                  "thservice [--settings FILE] [--data DIR] [--pdf-dir DIR] COMMAND ...\n"
                                  "        run a command without windows and print what the window would show\n"
                                  "\n"
                                  "Global options:\n"
                                  "  --settings FILE   settings file to use\n"
                                  "  --data DIR        folder of the device database files\n"
                                  "  --pdf-dir DIR     folder of the PDF reports\n"
                                  "  --device PATH     offer this block device as a card (e.g. a loop device)\n"
                                  "  --card DIR        offer this folder holding a TH_Data.bin as a card\n"
                                  "  --demo            with no card present, create and offer a demo card\n"
                                  "  --help            this text\n"
                                  "\n"
                                  "Commands:\n");
    for (const CommandEntry &entry : kCommands)
        text += QStringLiteral("  thservice ") + QString::fromUtf8(entry.usage) + QLatin1Char('\n');
    // Exit code 3 is listed for the card commands that read a card's data file.
    text += QStringLiteral("\nExit codes: 0 done, 1 error (message on stderr), 2 bad usage,\n"
                           "3 card not initialised (card-info, map, list, transfer, clear).\n");
    return text;
}

int runCommand(const ParsedCommandLine &commandLine, QTextStream &out, QTextStream &err, const Clock &clock)
{
    // Checked again here, so a ParsedCommandLine with an unknown command still gives exit code 2.
    const CommandEntry *entry = findCommand(commandLine.command);
    if (!entry) {
        err << QStringLiteral("Неизвестная команда %1").arg(commandLine.command) << Qt::endl;
        return 2;
    }
    CommandContext context{commandLine.options, commandLine.arguments, out, err, clock};
    // The order of the catches matters: NotInitialisedError and UsageError derive from Error and
    // would otherwise be caught as plain errors with exit code 1.
    try {
        const int code = entry->run(context);
        out.flush();
        return code;
    } catch (const NotInitialisedError &e) {
        out.flush();
        err << e.message() << Qt::endl;
        return kExitNotInitialised;
    } catch (const UsageError &e) {
        out.flush();
        // After a usage error only the failing command's usage line is printed, not the whole help
        // text.
        err << e.message() << Qt::endl
            << QStringLiteral("Использование: thservice ") << QString::fromUtf8(entry->usage) << Qt::endl;
        return 2;
    } catch (const Error &e) {
        out.flush();
        err << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        out.flush();
        err << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return 1;
    }
}

} // namespace th
