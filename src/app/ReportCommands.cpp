// The logbook and graph commands: the reports of the logbooks tab written
// without windows, their files printed one per line.
#include "app/Command.h"
#include "app/Commands.h"
#include "app/Settings.h"
#include "app/SettingsLocation.h"
#include "app/CommandDialogs.h"

#include "database/DbFolder.h"
#include "platform/PdfViewerProgram.h"
#include "platform/PdfViewerSearch.h"
#include "platform/ViewerProcess.h"
#include "reports/FinishReport.h"
#include "reports/Graphs.h"
#include "reports/Logbook.h"
#include "reports/ReportPeriod.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <list>

namespace th {

namespace {

// What both commands share: the instrument, the sensor, humidity, the folders and --open.
struct ReportOptions
{
    ReportRequest request;
    bool open = false;
};

ReportOptions reportOptions(CommandContext &context, CommandArguments &args)
{
    const QString number = args.positional(QStringLiteral("NUMBER"));
    const auto sensor =
        choiceOption(args, QStringLiteral("--sensor"), {QStringLiteral("internal"), QStringLiteral("external")});
    const bool noHumidity = args.flag(QStringLiteral("--no-humidity"));
    const bool open = args.flag(QStringLiteral("--open"));

    const QString dbFileName = DbFolder(context.dataDir()).filePath(number);
    ReportOptions options{instrumentRequest(dbFileName), open};
    options.request.internalSensor = !sensor || *sensor == QLatin1String("internal");
    options.request.humidityShown = !noHumidity;
    options.request.pdfDir = context.pdfDir();
    return options;
}

void ensurePdfFolder(const QString &pdfDir)
{
    if (!QDir().mkpath(pdfDir))
        throw FileError(QStringLiteral("Ошибка создания папки pdf-файлов %1").arg(pdfDir));
}

// The viewer for --open: the program of the settings when it can be started,
// else the first known viewer on PATH. FileError naming what was tried when none can.
QString viewerProgram(const CommandContext &context)
{
    const Settings settings(context.settingsFile());
    QString stored = settings.isStored(Setting::ViewerPath) ? settings.text(Setting::ViewerPath) : QString();
    const QString searchPath = qEnvironmentVariable("PATH");
    const QString problem = viewerStartProblem(stored, searchPath);
    if (problem.isEmpty())
        return stored;
    if (const std::optional<QString> found = findPdfViewer(searchPath))
        return *found;
    const QString onPath =
        QStringLiteral("в PATH нет ни одной из программ ") + kPdfViewerNames.join(QStringLiteral(", "));
    if (stored.isEmpty())
        throw FileError(QStringLiteral("Не найдена программа просмотра pdf-файлов: в настройках она не задана, ")
                        + onPath);
    throw FileError(viewerNotStartedText(stored, problem) + QStringLiteral("; ") + onPath);
}

// Prints the files written; with --open starts a viewer for each, left running
// after the command ends.
int reportFiles(CommandContext &context, const QStringList &files, bool open)
{
    for (const QString &file : files)
        context.out << QDir::toNativeSeparators(file) << '\n';
    if (!open || files.isEmpty())
        return 0;
    context.out.flush();
    const QString viewer = viewerProgram(context);
    std::list<ViewerProcess> viewers;
    for (const QString &file : files) {
        if (!viewers.emplace_back().start(viewer, viewerArguments(viewer, file, true))) {
            context.err << viewerNotStartedText(viewer, QStringLiteral("запуск отклонён системой")) << Qt::endl;
            return 1;
        }
    }
    return 0;
}

// --start-page N: the number of the first logbook page, 0 for pages without numbers.
int startPage(CommandArguments &args)
{
    const auto page = args.option(QStringLiteral("--start-page"));
    if (!page)
        return 1;
    const int number = integerArgument(*page, QStringLiteral("--start-page"));
    if (number < 0)
        throw UsageError(QStringLiteral("--start-page: ожидается неотрицательное число, задано %1").arg(number));
    return number;
}

} // namespace

int runLogbookCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QDate from = requiredDateOption(args, QStringLiteral("--from"));
    const QDate to = requiredDateOption(args, QStringLiteral("--to"));
    int pageNumber = startPage(args);
    ReportOptions options = reportOptions(context, args);
    args.finish();

    // The output carries only the paths written: messages and answers go to stderr.
    CommandDialogs dialogs(context.err, context.err, true);
    const std::optional<QDate> last = checkReportPeriod(from, to, kLogbookTooLongQuestion, dialogs);
    if (!last)
        return 1;
    ensurePdfFolder(options.request.pdfDir);
    QStringList files;
    ReportOutput output{files, nullptr, QString()};
    Logbook(options.request, ReportServices{dialogs, context.clock, output}, pageNumber)
        .buildLongMeansTable(from, *last);
    const int code = reportFiles(context, files, options.open);
    return code != 0 ? code : dbFileExitCode(context, options.request.dbFileName);
}

int runGraphCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const auto day = args.option(QStringLiteral("--day"));
    const auto from = args.option(QStringLiteral("--from"));
    const auto to = args.option(QStringLiteral("--to"));
    if (day.has_value() == (from.has_value() || to.has_value()) || from.has_value() != to.has_value())
        throw UsageError(QStringLiteral("Задайте --day ДАТА или --from ДАТА --to ДАТА"));
    startPage(args); // accepted as for the logbook; graphs have no page numbers
    ReportOptions options = reportOptions(context, args);
    args.finish();

    // The output carries only the paths written: messages and answers go to stderr.
    CommandDialogs dialogs(context.err, context.err, true);
    QStringList files;
    ReportOutput output{files, nullptr, QString()};
    Graphs graphs(options.request, ReportServices{dialogs, context.clock, output});
    if (day) {
        ensurePdfFolder(options.request.pdfDir);
        graphs.BuildGraphForDate(dateArgument(*day, QStringLiteral("--day")));
    } else {
        const QDate first = dateArgument(*from, QStringLiteral("--from"));
        const std::optional<QDate> last =
            checkReportPeriod(first, dateArgument(*to, QStringLiteral("--to")), kGraphTooLongQuestion, dialogs);
        if (!last)
            return 1;
        ensurePdfFolder(options.request.pdfDir);
        graphs.BuildGraphForLongDates(first, last->addDays(1));
    }
    const int code = reportFiles(context, files, options.open);
    return code != 0 ? code : dbFileExitCode(context, options.request.dbFileName);
}

} // namespace th
