/*
 * Runs the thservice program as a separate process against a fixture folder that holds one
 * instrument's database file and a settings file, and checks its "table" subcommand. The expected
 * lines are built in-process by DetailedTable from the same file. The tests therefore pin down
 * only what the command adds: both date spellings, the "--marks" prefix, exit codes with their
 * messages on stderr, and when tab-separated output is chosen.
 */
#include "CommandRun.h"
#include "DetailedTableTestFile.h"

#include <gtest/gtest.h>

using namespace th;
using th::test::runThservice;

namespace {

class DetailedTableCommandTest : public th::test::DetailedTableTestBase
{
protected:
    QStringList globalOptions() const
    {
        // Every run passes these options first, so the program reads its settings and database
        // files only from the fixture folder.
        return {QStringLiteral("--settings"), folder.filePath(QStringLiteral("thservice.ini")),
                QStringLiteral("--data"), folder.path()};
    }
};

} // namespace

TEST_F(DetailedTableCommandTest, PrintsTheDayAndMarksLinesOutOfRange)
{
    std::vector<MinuteRecord> records = normalReadings(minuteOf(kDay, 10, 0), 4);
    records[1].T_Int = 300;
    records[3].Rh_ext = 700;
    writeFile(records);
    const QStringList expected = texts(table());
    ASSERT_EQ(expected.size(), 6);

    const auto plain = runThservice(globalOptions() << QStringLiteral("table") << QStringLiteral("TH-01_____001234")
                                                    << QStringLiteral("2015-01-12"));
    EXPECT_EQ(plain.code, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.outLines(), expected);

    // The same day written day-first with dots must give the same table. With "--marks", only the
    // two out-of-range lines gain the "> " prefix.
    const auto marked = runThservice(globalOptions() << QStringLiteral("table") << QStringLiteral("TH-01_____001234")
                                                     << QStringLiteral("12.01.2015") << QStringLiteral("--marks"));
    EXPECT_EQ(marked.code, 0) << marked.err.toStdString();
    QStringList markedExpected = expected;
    markedExpected[3].prepend(QStringLiteral("> "));
    markedExpected[5].prepend(QStringLiteral("> "));
    EXPECT_EQ(marked.outLines(), markedExpected);
}

TEST_F(DetailedTableCommandTest, ErrorsAreReportedInRussian)
{
    // A file exists only for TH-01_____001234. The two file cases exit with 1, the two date cases
    // exit with 2, and no case may print anything to stdout.
    writeFile(normalReadings(minuteOf(kDay), 3));
    struct Case
    {
        const char *name;
        QStringList arguments;
        int code;
        QString message;
    };
    const Case cases[] = {
        {"unknown instrument",
         {QStringLiteral("table"), QStringLiteral("TH-02_____000001"), QStringLiteral("2015-01-12")},
         1,
         QStringLiteral("Не удалось открыть файл базы данных")},
        {"number naming another folder",
         {QStringLiteral("table"), QStringLiteral(".."), QStringLiteral("2015-01-12")},
         1,
         QStringLiteral("не может быть именем файла базы данных")},
        {"bad date",
         {QStringLiteral("table"), QStringLiteral("TH-01_____001234"), QStringLiteral("2015-13-01")},
         2,
         QStringLiteral("DATE: ожидается дата")},
        {"missing date",
         {QStringLiteral("table"), QStringLiteral("TH-01_____001234")},
         2,
         QStringLiteral("Не задан аргумент DATE")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runThservice(globalOptions() + c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST_F(DetailedTableCommandTest, ExcelFormatFromTheFlagOrTheSetting)
{
    writeFile(normalReadings(minuteOf(kDay), 2));
    struct Case
    {
        const char *name;
        QString settings;
        QStringList flags;
        bool tab;
    };
    const Case cases[] = {
        {"default", QString(), {}, false},
        {"flag", QString(), {QStringLiteral("--excel")}, true},
        {"setting", QStringLiteral("[General]\ncbExcelFormat.checked=1\n"), {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file is rewritten for every case, as an empty file for the default, so one
        // case's setting cannot carry into the next.
        th::test::putFileBytes(folder.filePath(QStringLiteral("thservice.ini")), c.settings.toUtf8());
        const auto run = runThservice(globalOptions() << QStringLiteral("table") << QStringLiteral("TH-01_____001234")
                                                      << QStringLiteral("2015-01-12") << c.flags);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        const QStringList lines = run.outLines();
        // Two readings starting at 00:00 leave no gap line, so the output is exactly the two
        // reading lines.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines.at(0), DetailedTable::readingLine(normalReading(minuteOf(kDay)), c.tab));
    }
}
