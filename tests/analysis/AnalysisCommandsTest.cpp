/*
 * Runs the thservice program as a separate process on a temporary data folder and checks its
 * stats, export and devices commands. SetUp writes one day of readings with an excursion and a
 * gap. withData and period build the argument lists. Most expected outputs come from the library
 * functions (statisticsText, statisticsJson, writeCsv, computeStatistics) run on the same file, so
 * the tests check that the command agrees with them. Error cases check the exit code, a Russian
 * message on standard error and an empty standard output.
 */
#include "analysis/CsvExport.h"
#include "analysis/PeriodStatistics.h"
#include "analysis/StatisticsJson.h"
#include "analysis/StatisticsText.h"
#include "database/CommandRun.h"

#include "AnalysisTestFile.h"
#include "support/BuildTree.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace th;
using th::test::minuteAt;
using th::test::readingOf;
using th::test::runThservice;

namespace {

// The day under test, a month after the fixture's production day of 01.02.2020.
const QDate kDay(2020, 3, 2);

// The stats, export and devices --due commands on a data folder built here.
class AnalysisCommandsTest : public th::test::AnalysisFileTest
{
protected:
    void SetUp() override
    {
        AnalysisFileTest::SetUp();
        // Thirty in-range readings at 10:00 to 10:29, internal 20.0 °C and 45.0 %.
        std::vector<MinuteRecord> records = th::test::calmReadings(minuteAt(kDay, 10), 30);
        // Minutes 10:05 and 10:06 read 27.0 and 28.0 °C, above the internal 15-25 °C range; the
        // stats test expects these two adjacent minutes to count as one excursion.
        records[5].T_Int = 270;
        records[6].T_Int = 280;
        // After this, 25 readings remain and the last is still at 10:29.
        records.erase(records.begin() + 20, records.begin() + 25); // a gap 10:20 to 10:24
        writeFile(records);
    }

    QStringList withData(const QStringList &arguments) const
    {
        // The settings file is named inside the temporary folder, and the data folder is the one
        // holding the .THD file written by the fixture.
        return QStringList{QStringLiteral("--settings"), folder.filePath(QStringLiteral("thservice.ini")),
                           QStringLiteral("--data"), folder.path()}
               + arguments;
    }

    QStringList period(const QString &command) const
    {
        // From 2020-03-02 to 2020-03-03 on the command line; expectedStatistics asks the library
        // for MinuteSpan::ofDays(kDay, kDay.addDays(1)), and the tests require both to agree.
        return withData({command, kNumber, QStringLiteral("--from"), QStringLiteral("2020-03-02"),
                         QStringLiteral("--to"), QStringLiteral("2020-03-03")});
    }

    // Standard output as bytes, for output that is not text lines.
    QByteArray rawOutput(const QStringList &arguments, int *code)
    {
        QProcess process;
        process.start(test::thserviceProgram(), arguments);
        // On a timeout this expectation fails, but the exit code and any output so far are still
        // read.
        EXPECT_TRUE(process.waitForFinished(60'000));
        *code = process.exitCode();
        return process.readAllStandardOutput();
    }

    PeriodStatistics expectedStatistics(SensorSide sensor = SensorSide::Internal) const
    {
        // Computed from the same file, so the tests need no hand-written statistics.
        return computeStatistics(path, sensor, MinuteSpan::ofDays(kDay, kDay.addDays(1)));
    }
};

} // namespace

TEST_F(AnalysisCommandsTest, StatsPrintsTheSummaryTheWindowShows)
{
    const auto run = runThservice(period(QStringLiteral("stats")));
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The command's output must match the summary lines that statisticsText builds for the same
    // statistics, line for line.
    EXPECT_EQ(run.outLines(), statisticsText::lines(expectedStatistics(), kNumber));
    EXPECT_EQ(run.outLines().at(7), QStringLiteral("Выходы за диапазон: 1"));

    // The external sensor reads 5.0 °C and 35.0 % at every minute, all in range.
    const auto external =
        runThservice(period(QStringLiteral("stats")) << QStringLiteral("--sensor") << QStringLiteral("external"));
    EXPECT_EQ(external.outLines(), statisticsText::lines(expectedStatistics(SensorSide::External), kNumber));
}

TEST_F(AnalysisCommandsTest, StatsJsonIsTheAgreedObject)
{
    const auto run = runThservice(period(QStringLiteral("stats")) << QStringLiteral("--json"));
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Comparing parsed documents means key order and spacing in the output do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()),
              QJsonDocument::fromJson(statisticsJson(expectedStatistics(), kNumber)));
    // The first gap starts at the first erased minute, 10:20.
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8())["gaps"][0]["from"].toString(),
              QStringLiteral("2020-03-02T10:20"));
}

TEST_F(AnalysisCommandsTest, ExportWritesCsvToStandardOutput)
{
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    // The expected bytes are written by the library into a memory buffer.
    writeCsv(path, MinuteSpan::ofDays(kDay, kDay.addDays(1)), SensorChoice::Internal, expected);
    int code = -1;
    // Bytes and not lines, because the BOM and the CRLF line ends must match exactly.
    const QByteArray out =
        rawOutput(period(QStringLiteral("export")) << QStringLiteral("--sensor") << QStringLiteral("internal"), &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, expected.data());
    // The UTF-8 byte order mark comes first, then the internal sensor's semicolon-separated header
    // ended by CRLF.
    EXPECT_TRUE(out.startsWith("\xEF\xBB\xBF"
                               "Дата;Время;T внутр, °C;Rh внутр, %\r\n"));
}

TEST_F(AnalysisCommandsTest, ExportWritesTheFileItIsGivenInTheFormatOfItsName)
{
    const QString csv = folder.filePath(QStringLiteral("readings.csv"));
    const auto csvRun = runThservice(period(QStringLiteral("export")) << QStringLiteral("--output") << csv);
    EXPECT_EQ(csvRun.code, 0) << csvRun.err.toStdString();
    // With --output, the command's only output line is the path of the file it wrote.
    EXPECT_EQ(csvRun.outLines(), QStringList{csv});
    EXPECT_TRUE(th::test::fileBytes(csv).startsWith("\xEF\xBB\xBF"));

    const QString xlsx = folder.filePath(QStringLiteral("readings.xlsx"));
    const auto xlsxRun = runThservice(period(QStringLiteral("export")) << QStringLiteral("--output") << xlsx);
    EXPECT_EQ(xlsxRun.code, 0) << xlsxRun.err.toStdString();
    // Chosen from the .xlsx ending of the name alone, with no --format.
    EXPECT_TRUE(th::test::fileBytes(xlsx).startsWith("PK")) << "a zip container";

    const QString named = folder.filePath(QStringLiteral("readings.dat"));
    // --format xlsx takes precedence over the .dat ending of the name.
    const auto formatRun = runThservice(period(QStringLiteral("export"))
                                        << QStringLiteral("--format") << QStringLiteral("xlsx")
                                        << QStringLiteral("--output") << named);
    EXPECT_EQ(formatRun.code, 0) << formatRun.err.toStdString();
    EXPECT_TRUE(th::test::fileBytes(named).startsWith("PK"));
}

TEST_F(AnalysisCommandsTest, ErrorsAreReportedInRussian)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        int code;
        QString message;
    };
    // Builds "command NUMBER --from FROM --to TO" on top of the data folder.
    const auto args = [this](const QString &command, const QString &number, const QString &from, const QString &to) {
        return withData({command, number, QStringLiteral("--from"), from, QStringLiteral("--to"), to});
    };
    const QString first = QStringLiteral("2020-03-02");
    const QString stats = QStringLiteral("stats");
    const QString exportCommand = QStringLiteral("export");
    // The codes seen here: 2 for an unparsable date, a missing --to, an unknown --sensor or
    // --format value, and xlsx with no --output; 1 for an instrument with no file, --from after
    // --to, and a date before the instrument clock's 01.01.2015.
    const Case cases[] = {
        {"unknown instrument", args(stats, QStringLiteral("TH-09_____000009"), first, first), 1,
         QStringLiteral("Не удалось открыть файл базы данных")},
        {"bad date", args(stats, kNumber, QStringLiteral("2020-02-30"), first), 2,
         QStringLiteral("--from: ожидается дата ГГГГ-ММ-ДД")},
        {"from after to", args(stats, kNumber, first, QStringLiteral("2020-03-01")), 1,
         QStringLiteral("Начальная дата позже конечной даты")},
        {"before the instrument clock", args(exportCommand, kNumber, QStringLiteral("2014-12-31"), first), 1,
         QStringLiteral("раньше 01.01.2015")},
        {"missing --to", withData({stats, kNumber, QStringLiteral("--from"), first}), 2,
         QStringLiteral("Не задан параметр --to")},
        {"unknown sensor", args(stats, kNumber, first, first) << QStringLiteral("--sensor") << QStringLiteral("both"),
         2, QStringLiteral("--sensor: ожидается internal или external, задано \"both\"")},
        {"unknown export sensor",
         args(exportCommand, kNumber, first, first) << QStringLiteral("--sensor") << QStringLiteral("all"), 2,
         QStringLiteral("--sensor: ожидается internal, external или both, задано \"all\"")},
        {"Excel to standard output",
         args(exportCommand, kNumber, first, first) << QStringLiteral("--format") << QStringLiteral("xlsx"), 2,
         QStringLiteral("--format xlsx: задайте файл --output")},
        {"unknown format",
         args(exportCommand, kNumber, first, first) << QStringLiteral("--format") << QStringLiteral("ods"), 2,
         QStringLiteral("--format: ожидается csv или xlsx")},
    };
    // Each case must fail with its exit code and message and print nothing on standard output.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runThservice(c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST_F(AnalysisCommandsTest, DamagedFileGivesItsMessageAfterTheOutput)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Three extra bytes leave a partial tail after the readings.
    file.write("cut", 3);
    file.close();
    const auto run = runThservice(period(QStringLiteral("stats")));
    EXPECT_EQ(run.code, 1);
    // The statistics are still printed; only then does the command report the damaged file and
    // exit with 1.
    EXPECT_FALSE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("повреждён"))) << run.err.toStdString();
}

// The command reads the real clock: the production dates are set from today.
TEST_F(AnalysisCommandsTest, DevicesDueListsPastAndSoonDueInstruments)
{
    // Removes the fixture's file, so the folder holds only the three instruments made below.
    QFile::remove(path);
    const QDate today = QDate::currentDate();
    // Writes a header-only database with the given production date and returns that date plus two
    // years in dd.MM.yyyy, the due date the command should print.
    const auto registerProducedOn = [this](const QString &number, const QDate &production) {
        DbRegistration registration = th::test::sampleRegistration();
        registration.numberString = number;
        registration.productionDate = production.toString(QStringLiteral("dd/MM/yyyy"));
        DbFile(folder.filePath(number + QStringLiteral(".THD")))
            .create({DbHeaderText::compose(DbHeaderText::linesOf(registration)), 0, 0.0});
        return production.addYears(2).toString(QStringLiteral("dd.MM.yyyy"));
    };
    // Due in about 40 days, beyond the default window but within 50 days.
    const QString later = registerProducedOn(QStringLiteral("TH-03_____000003"), today.addYears(-2).addDays(40));
    // Due in about 10 days, inside the default window.
    const QString soon = registerProducedOn(QStringLiteral("TH-02_____000002"), today.addYears(-2).addDays(10));
    // Overdue by about 3 days.
    const QString past = registerProducedOn(QStringLiteral("TH-01_____000001"), today.addYears(-2).addDays(-3));

    const auto run = runThservice(withData({QStringLiteral("devices"), QStringLiteral("--due")}));
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The default --due lists the overdue instrument and the one due in 10 days, but not the one
    // due in 40 days.
    EXPECT_EQ(run.outLines(),
              (QStringList{QStringLiteral("TH-01_____000001\t") + past, QStringLiteral("TH-02_____000002\t") + soon}));
    const auto wider = runThservice(
        withData({QStringLiteral("devices"), QStringLiteral("--due"), QStringLiteral("--days"), QStringLiteral("50")}));
    // With a 50-day window, the third instrument is listed as well.
    EXPECT_EQ(wider.outLines().value(2), QStringLiteral("TH-03_____000003\t") + later);

    const auto all = runThservice(withData({QStringLiteral("devices")}));
    // Without --due, every instrument in the folder is listed.
    EXPECT_EQ(all.outLines().size(), 3);
    const auto daysAlone =
        runThservice(withData({QStringLiteral("devices"), QStringLiteral("--days"), QStringLiteral("5")}));
    // --days without --due is an argument error.
    EXPECT_EQ(daysAlone.code, 2);
    EXPECT_TRUE(daysAlone.err.contains(QStringLiteral("--days задаётся только вместе с --due")));
    const auto negative = runThservice(
        withData({QStringLiteral("devices"), QStringLiteral("--due"), QStringLiteral("--days"), QStringLiteral("-1")}));
    // A negative window is also rejected with code 2.
    EXPECT_EQ(negative.code, 2);
}

TEST_F(AnalysisCommandsTest, DevicesDueNamesAnUnreadableInstrumentAndFails)
{
    // A hundred filler bytes make a file that cannot be read as a database.
    th::test::putFileBytes(folder.filePath(QStringLiteral("TH-05_____000005.THD")), QByteArray(100, 'x'));
    const auto run = runThservice(withData({QStringLiteral("devices"), QStringLiteral("--due")}));
    EXPECT_EQ(run.code, 1);
    // The unreadable file is named by its instrument number followed by ": " on standard error.
    EXPECT_TRUE(run.err.contains(QStringLiteral("TH-05_____000005: "))) << run.err.toStdString();
}

TEST_F(AnalysisCommandsTest, HelpNamesTheNewCommands)
{
    const auto run = runThservice({QStringLiteral("--help")});
    EXPECT_EQ(run.code, 0);
    // The help text must hold the usage line of each of the three commands.
    for (const char *usage : {"thservice stats NUMBER --from DATE --to DATE", "thservice export NUMBER --from DATE",
                              "thservice devices [--due [--days N]]"})
        EXPECT_TRUE(run.out.contains(QLatin1String(usage))) << usage;
}
