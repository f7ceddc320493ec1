// The stats and export commands: a period's statistics and readings of one
// instrument, for inspectors and spreadsheets.
#include "app/Command.h"
#include "app/Commands.h"

#include "analysis/CsvExport.h"
#include "analysis/ExportFile.h"
#include "analysis/PeriodStatistics.h"
#include "analysis/StatisticsJson.h"
#include "analysis/StatisticsText.h"
#include "database/DbFolder.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace th {

namespace {

// What both commands read: the instrument's file and the whole days asked for.
struct PeriodArguments
{
    QString number;
    QString dbFileName;
    MinuteSpan span;
};

// The two dates are taken before NUMBER. A missing --from or --to is therefore reported before a
// missing number, and the date values are already removed when the first argument without "--" is
// looked for.
PeriodArguments periodArguments(CommandContext &context, CommandArguments &args)
{
    PeriodArguments period;
    const QDate from = requiredDateOption(args, QStringLiteral("--from"));
    const QDate to = requiredDateOption(args, QStringLiteral("--to"));
    period.number = args.positional(QStringLiteral("NUMBER")); // after the options, which hold values
    // The instrument's database file lies in the data folder, which comes from --data, the
    // settings or the default.
    period.dbFileName = DbFolder(context.dataDir()).filePath(period.number);
    period.span = MinuteSpan::ofDays(from, to);
    return period;
}

const QString kInternal = QStringLiteral("internal");
const QString kExternal = QStringLiteral("external");
const QString kBoth = QStringLiteral("both");

} // namespace

int runStatsCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    // Without --sensor the optional is empty and compares unequal to kExternal, so the internal
    // sensor is used.
    const auto sensor = choiceOption(args, QStringLiteral("--sensor"), {kInternal, kExternal});
    const bool json = args.flag(QStringLiteral("--json"));
    const PeriodArguments period = periodArguments(context, args);
    // Any argument still left, such as a misspelt option, stops the command here before the file
    // is read.
    args.finish();

    const SensorSide side = sensor == kExternal ? SensorSide::External : SensorSide::Internal;
    const PeriodStatistics statistics = computeStatistics(period.dbFileName, side, period.span);
    if (json) {
        context.out << QString::fromUtf8(statisticsJson(statistics, period.number));
    } else {
        for (const QString &line : statisticsText::lines(statistics, period.number))
            context.out << line << '\n';
    }
    // The statistics are printed first; the exit code then becomes 1 only if the file turns out to
    // be cut short.
    return dbFileExitCode(context, period.dbFileName);
}

int runExportCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const auto sensor = choiceOption(args, QStringLiteral("--sensor"), {kInternal, kExternal, kBoth});
    const auto format = choiceOption(args, QStringLiteral("--format"), {QStringLiteral("csv"), QStringLiteral("xlsx")});
    const auto output = args.option(QStringLiteral("--output"));
    const PeriodArguments period = periodArguments(context, args);
    args.finish();

    // Without --sensor the value matches neither word, so export defaults to both sensors, unlike
    // stats.
    const SensorChoice sensors = sensor == kInternal   ? SensorChoice::Internal
                                 : sensor == kExternal ? SensorChoice::External
                                                       : SensorChoice::Both;
    // Without --format the output's name decides, as in the window.
    const ExportFormat chosen = format ? (*format == QLatin1String("xlsx") ? ExportFormat::Xlsx : ExportFormat::Csv)
                                       : (output ? exportFormatOf(*output) : ExportFormat::Csv);
    // Without --output the CSV goes to standard output; a workbook cannot, so xlsx without a file
    // is a usage error.
    if (!output) {
        if (chosen == ExportFormat::Xlsx)
            throw UsageError(QStringLiteral("--format xlsx: задайте файл --output"));
        // The CSV is written through a second handle on stdout, so text still buffered in
        // context.out must go out first or it would land after the rows.
        context.out.flush();
        QFile standardOutput;
        if (!standardOutput.open(stdout, QIODevice::WriteOnly))
            throw FileError(QStringLiteral("Ошибка записи данных CSV: %1").arg(standardOutput.errorString()));
        writeCsv(period.dbFileName, period.span, sensors, standardOutput);
    } else {
        exportToFile(period.dbFileName, period.number, period.span, sensors, chosen, *output);
        // Only the path of the written file is printed, with the platform's separators.
        context.out << QDir::toNativeSeparators(*output) << '\n';
    }
    return dbFileExitCode(context, period.dbFileName);
}

} // namespace th
