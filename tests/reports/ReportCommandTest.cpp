/*
 * Runs the thservice program as a child process against a fixture's data and PDF folders, and
 * checks what its logbook and graph commands print, exit with and write. start() builds a
 * display-less, Russian-language environment and puts the fixture's settings, data and PDF options
 * before each test's own arguments. finished() waits and collects the exit code, the standard
 * output lines (one written PDF path each) and the standard error text. Starting and waiting are
 * separate so one test can have many processes running at once; run() joins them for the
 * single-process tests. When poppler-utils are installed, tests also read the written PDFs back.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::internalReading;
using test::minuteOf;

// First day of the sample readings; the tests write their minutes from here and ask for periods
// that begin on it.
const QDate kDay(2020, 6, 1);
// Instrument number passed as the command's argument after the command name; FailuresAndBadUsage
// switches to another number to get an exit code of 1.
const QString kNumber = QStringLiteral("TH-01_____001234");

// Everything one finished process left behind.
struct CommandRun
{
    // Stays -1 only if finished() never fills it in.
    int code = -1;
    // Empty parts are skipped, so a trailing newline adds no empty entry; tests treat each entry
    // as a file path.
    QStringList lines; // standard output
    // Kept whole, because tests only look for a message anywhere inside it.
    QString err;
};

// Runs the program's command line in a fixture's folders, without a display.
class ReportCommandTest : public test::ReportFixture
{
protected:
    // Starts the command; finished() waits for it.
    void start(QProcess &process, const QStringList &arguments, const QString &display = QString())
    {
        // Starting from the system environment keeps PATH and the rest. DISPLAY is removed so the
        // program finds no X server unless the test hands one in.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        // Only the no-display test passes a value, one that has no server behind it.
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        // Without these two, a Wayland session or a forced Qt platform plugin could still give the
        // program a window system.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // The tests compare Russian messages and Russian number formats such as "20,1", so the
        // locale is fixed rather than inherited.
        env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        process.setProcessEnvironment(env);
        // Relative paths the program makes land inside the temporary root and are removed with it.
        process.setWorkingDirectory(root.path());
        // The fixed options always come before the test's arguments. A case that adds its own
        // --pdf-dir expects its error to name that later folder.
        process.start(test::thserviceProgram(),
                      QStringList{QStringLiteral("--settings"), settingsFile(), QStringLiteral("--data"), dataDir,
                                  QStringLiteral("--pdf-dir"), pdfDir}
                          + arguments);
    }

    // Static so it can collect any started process, including the many held by the concurrency
    // test.
    static CommandRun finished(QProcess &process)
    {
        // Two minutes per process; a timeout is recorded as a failure, but whatever output exists
        // is still read and returned.
        EXPECT_TRUE(process.waitForFinished(120'000));
        CommandRun r;
        r.code = process.exitCode();
        // Output is decoded as UTF-8 because the file names contain Cyrillic prefixes.
        r.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // Start and wait for a single command, for tests that need nothing in between.
    CommandRun run(const QStringList &arguments)
    {
        QProcess process;
        start(process, arguments);
        return finished(process);
    }

    // Always passed with --settings, even when no test wrote the file.
    QString settingsFile() const { return root.filePath(QStringLiteral("thservice.ini")); }

    // QFile's WriteOnly mode truncates, so each call replaces the whole settings text. ASSERT_TRUE
    // only returns from this helper on failure; the calling test goes on.
    void writeSettings(const QString &text)
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
};

// Two days of readings over a sixteen-day period with --start-page 5 give two logbook files in the
// PDF folder. Their pages are numbered on from 5, and the steady 201 tenths of a degree show as
// "20,1".
TEST_F(ReportCommandTest, LogbookPrintsItsFilesAndNumbersPages)
{
    writeSteadyDays(kDay, 2);
    const CommandRun r = run({QStringLiteral("logbook"), kNumber, QStringLiteral("--from"),
                              QStringLiteral("2020-06-01"), QStringLiteral("--to"), QStringLiteral("2020-06-16"),
                              QStringLiteral("--start-page"), QStringLiteral("5")});
    // The program's error text is attached so a failed exit explains itself.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Sixteen days make two logbook documents here, one path printed for each.
    ASSERT_EQ(r.lines.size(), 2);
    for (const QString &line : r.lines) {
        EXPECT_TRUE(QFileInfo::exists(line)) << line.toStdString();
        // Compared as absolute paths, so a relative path printed by the program still matches the
        // fixture's folder.
        EXPECT_EQ(QFileInfo(line).absolutePath(), QFileInfo(pdfDir).absoluteFilePath());
        // The name starts with the logbook prefix and SI-7______000042, not with the number given
        // on the command line.
        EXPECT_TRUE(QFileInfo(line).fileName().startsWith(QStringLiteral("_Средние_SI-7______000042_")));
    }
    // The skip comes after the file checks, so those still run where poppler-utils are absent.
    if (!test::popplerAvailable())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The first document starts at page 5. The second document's first page is 6, so the first
    // held a single page.
    EXPECT_TRUE(test::findWord(test::pdfWords(r.lines[0]), QStringLiteral("5")));
    EXPECT_TRUE(test::findWord(test::pdfWords(r.lines[0]), QStringLiteral("20,1")));
    EXPECT_TRUE(test::findWord(test::pdfWords(r.lines[1]), QStringLiteral("6")));
}

// With --sensor external and --no-humidity, the logbook shows the external reading and hides the
// external humidity, even though the record also carries internal values. Dates here use the
// dd.MM.yyyy form instead of ISO.
TEST_F(ReportCommandTest, LogbookOptionsChooseSensorAndHumidity)
{
    // Internal readings of 200 and 450 tenths at minute 5 of the day, with masks 4 and 3.
    MinuteRecord reading = internalReading(minuteOf(kDay, 5), 200, 450, 4, 3);
    // 123 tenths should print as "12,3"; 777 would print as "77,7", which must not appear.
    reading.T_ext = 123;
    reading.Rh_ext = 777;
    writeReadings({reading});
    const CommandRun r = run({QStringLiteral("logbook"), kNumber, QStringLiteral("--from"),
                              QStringLiteral("01.06.2020"), QStringLiteral("--to"), QStringLiteral("01.06.2020"),
                              QStringLiteral("--sensor"), QStringLiteral("external"), QStringLiteral("--no-humidity")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 1);
    if (!test::popplerAvailable())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString text = test::pdfText(r.lines[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Внешний датчик")));
    EXPECT_TRUE(text.contains(QStringLiteral("SE-9______000077")));
    EXPECT_TRUE(text.contains(QStringLiteral("12,3")));
    EXPECT_FALSE(text.contains(QStringLiteral("77,7")));
}

// A --day graph gives one file with the daily-graph prefix. A fifteen-day period from page 3 gives
// two files, named apart from each other and from the day file even though they share the prefix
// and date.
TEST_F(ReportCommandTest, GraphOfADayAndOfAPeriod)
{
    writeSteadyDays(kDay, 1);
    const CommandRun day =
        run({QStringLiteral("graph"), kNumber, QStringLiteral("--day"), QStringLiteral("2020-06-01")});
    ASSERT_EQ(day.code, 0) << day.err.toStdString();
    ASSERT_EQ(day.lines.size(), 1);
    EXPECT_TRUE(QFileInfo(day.lines[0]).fileName().startsWith(QStringLiteral("_СутЗнач_")));

    const CommandRun period = run({QStringLiteral("graph"), kNumber, QStringLiteral("--from"),
                                   QStringLiteral("2020-06-01"), QStringLiteral("--to"), QStringLiteral("2020-06-15"),
                                   QStringLiteral("--start-page"), QStringLiteral("3")});
    ASSERT_EQ(period.code, 0) << period.err.toStdString();
    ASSERT_EQ(period.lines.size(), 2);
    EXPECT_NE(period.lines[0], period.lines[1]);
    // The day file already exists when the period run starts, so the period files must take other
    // names.
    EXPECT_NE(period.lines[0], day.lines[0]);
}

// Reports started at the same moment, by separate programs, each get a file of
// their own: the free name is taken as it is found.
TEST_F(ReportCommandTest, ReportsMadeAtTheSameMomentNeverShareAFile)
{
    // Two rounds of four days with a graph and a logbook each: sixteen processes, all started
    // before any is waited for.
    constexpr int kDays = 4;
    writeSteadyDays(kDay, kDays);
    std::vector<std::unique_ptr<QProcess>> processes;
    // What each report's page must say: its own day or period.
    QStringList titles;
    for (int round = 0; round < 2; ++round) {
        for (int d = 0; d < kDays; ++d) {
            const QString day = kDay.addDays(d).toString(Qt::ISODate);
            // The graph's page title names its day in the short date form.
            titles << QStringLiteral("Графическое представление данных за ") + shortDateText(kDay.addDays(d));
            processes.push_back(std::make_unique<QProcess>());
            start(*processes.back(), {QStringLiteral("graph"), kNumber, QStringLiteral("--day"), day});
            // The one-day logbook's title is matched only by its "по <date>" part. The pushes stay
            // in step with the processes, so titles[i] belongs to the process that printed
            // files[i].
            titles << QStringLiteral("по ") + shortDateText(kDay.addDays(d));
            processes.push_back(std::make_unique<QProcess>());
            start(*processes.back(),
                  {QStringLiteral("logbook"), kNumber, QStringLiteral("--from"), day, QStringLiteral("--to"), day});
        }
    }
    QStringList files;
    for (const auto &process : processes) {
        // Waited in start order, which keeps files in the same order as titles.
        const CommandRun r = finished(*process);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        ASSERT_EQ(r.lines.size(), 1);
        files << r.lines.first();
    }
    // Equal sizes mean no two processes printed the same path.
    EXPECT_EQ(QSet<QString>(files.cbegin(), files.cend()).size(), files.size()) << files.join(u' ').toStdString();
    // Also checked on disk: every printed path is a separate file, and no extra or lost file is
    // left in the folder.
    EXPECT_EQ(QDir(pdfDir).entryList(QDir::Files).size(), files.size()) << "a report file too many or too few";
    if (!test::popplerAvailable())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files.at(i).toStdString());
        // Each file holding its own title shows that no process wrote over another's file.
        EXPECT_TRUE(test::pdfText(files.at(i)).contains(titles.at(i)));
    }
}

// A reversed period fails with exit code 1, prints nothing on standard output and writes its
// message to standard error. A seventy-two-day period only warns on standard error that there are
// too many pages and still exits 0.
TEST_F(ReportCommandTest, PeriodMessagesGoToStandardError)
{
    const CommandRun reversed =
        run({QStringLiteral("logbook"), kNumber, QStringLiteral("--from"), QStringLiteral("2020-06-02"),
             QStringLiteral("--to"), QStringLiteral("2020-06-01")});
    EXPECT_EQ(reversed.code, 1);
    EXPECT_TRUE(reversed.lines.isEmpty());
    EXPECT_TRUE(reversed.err.contains(QStringLiteral("Начальная дата позже конечной даты")));

    const CommandRun tooLong =
        run({QStringLiteral("logbook"), kNumber, QStringLiteral("--from"), QStringLiteral("2020-06-01"),
             QStringLiteral("--to"), QStringLiteral("2020-08-11")});
    EXPECT_EQ(tooLong.code, 0) << tooLong.err.toStdString();
    EXPECT_TRUE(tooLong.err.contains(QStringLiteral("Слишком много страниц журнала, продолжить")));
    // Seventy-two days come out as five logbook files.
    EXPECT_EQ(tooLong.lines.size(), 5);
}

// Each case gives the expected exit code (2 for bad arguments, 1 for a failure at run time) and a
// piece of text that must appear in standard error. No case may print a file path.
TEST_F(ReportCommandTest, FailuresAndBadUsage)
{
    struct Case
    {
        QStringList arguments;
        int code;
        QString message;
    };
    // A plain file used as a parent folder, so a PDF folder beneath it can never be created.
    const QString blocked = root.filePath(QStringLiteral("plain-file"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // In order: --day together with a period, graph without --day, --from without --to, an
    // unreadable date, an unknown sensor, an instrument with no database file, and a PDF folder
    // under a plain file.
    const Case cases[] = {
        {{QStringLiteral("graph"), kNumber, QStringLiteral("--day"), QStringLiteral("2020-06-01"),
          QStringLiteral("--from"), QStringLiteral("2020-06-01"), QStringLiteral("--to"), QStringLiteral("2020-06-02")},
         2,
         QStringLiteral("--day")},
        {{QStringLiteral("graph"), kNumber}, 2, QStringLiteral("--day")},
        {{QStringLiteral("logbook"), kNumber, QStringLiteral("--from"), QStringLiteral("2020-06-01")},
         2,
         QStringLiteral("--to")},
        {{QStringLiteral("logbook"), kNumber, QStringLiteral("--from"), QStringLiteral("junk"), QStringLiteral("--to"),
          QStringLiteral("2020-06-01")},
         2,
         QStringLiteral("junk")},
        {{QStringLiteral("logbook"), kNumber, QStringLiteral("--from"), QStringLiteral("2020-06-01"),
          QStringLiteral("--to"), QStringLiteral("2020-06-01"), QStringLiteral("--sensor"), QStringLiteral("left")},
         2,
         QStringLiteral("left")},
        {{QStringLiteral("logbook"), QStringLiteral("TH-02_____000001"), QStringLiteral("--from"),
          QStringLiteral("2020-06-01"), QStringLiteral("--to"), QStringLiteral("2020-06-01")},
         1,
         QStringLiteral("TH-02_____000001")},
        {{QStringLiteral("--pdf-dir"), blocked + QStringLiteral("/sub"), QStringLiteral("graph"), kNumber,
          QStringLiteral("--day"), QStringLiteral("2020-06-01")},
         1,
         blocked},
    };
    for (const Case &c : cases) {
        // The arguments are joined into the trace, so a failure shows which case it was.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandRun r = run(c.arguments);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.lines.isEmpty());
    }
}

// A shell script stands in as the viewer named in the settings. It appends its arguments to
// seen.txt, and with --open it must receive the path of the written report.
TEST_F(ReportCommandTest, OpenStartsTheViewerOfTheSettings)
{
    const QString viewer = root.filePath(QStringLiteral("viewer.sh"));
    const QString seen = root.filePath(QStringLiteral("seen.txt"));
    QFile script(viewer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script appends to seen.txt, so the file exists only after the viewer has really run.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(seen).toUtf8());
    script.close();
    // The execute bit is needed; without it the program reports that the file is not an executable
    // program.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    writeSettings(QStringLiteral("[General]\neARPath.text=%1\n").arg(viewer));

    const CommandRun r = run({QStringLiteral("graph"), kNumber, QStringLiteral("--day"), QStringLiteral("2020-06-01"),
                              QStringLiteral("--open")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 1);
    QString contents;
    // The viewer may run after the command has already exited, so the file is polled up to 100
    // times, 50 ms apart: five seconds at most.
    for (int i = 0; i < 100 && contents.isEmpty(); ++i) {
        QThread::msleep(50);
        QFile out(seen);
        if (out.open(QIODevice::ReadOnly))
            contents = QString::fromUtf8(out.readAll());
    }
    // The viewer's arguments must include the exact printed path.
    EXPECT_TRUE(contents.contains(r.lines[0])) << contents.toStdString();
}

// No display at all, and a display that is set but cannot be reached (no
// server behind that number).
TEST_F(ReportCommandTest, WindowsWithoutADisplaySayWhatIsNeededAndExitWithOne)
{
    // No arguments means no report command, so the program reaches for its windows. It must end
    // normally with code 1, say that a graphical session is needed and point to thservice --help.
    for (const QString &display : {QString(), QStringLiteral(":917")}) {
        SCOPED_TRACE(display.toStdString());
        QProcess process;
        start(process, {}, display);
        const CommandRun r = finished(process);
        // NormalExit rules out a crash of the display connection being counted as exit code 1.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("нужен графический сеанс"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("thservice --help"))) << r.err.toStdString();
    }
}

} // namespace
} // namespace th
