/*
 * Tests that checkDue sorts a next-check date into past, soon or later against today and a window
 * of warning days. It also tests that dueInstruments reads every .THD file in a folder, keeps the
 * past and soon instruments soonest first, and names each unreadable file in problems. The fixture
 * writes one file per instrument into a temporary folder, changing only the number and production
 * date of a sample registration. The expected next-check dates are two years after production.
 */
#include "analysis/DueInstruments.h"

#include "AnalysisTestFile.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

// Fixed so every due class in these tests is stable: 01.06.2021 lies 92 days after it and
// 15.03.2021 lies 14 days after it.
const QDate kToday(2021, 3, 1);

// A data folder of instruments registered with given production dates.
class DueInstrumentsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The production date goes in as day/month/year text, so a malformed one, as in the second
    // test, reaches dueInstruments as a registration it cannot date.
    void registerInstrument(const QString &number, const QString &productionDate)
    {
        DbRegistration registration = th::test::sampleRegistration();
        registration.numberString = number;
        registration.productionDate = productionDate;
        // The file is named after the number with a .THD suffix, the kind of file dueInstruments
        // looks for in the folder.
        const DbFile file(folder.filePath(number + QStringLiteral(".THD")));
        file.create({DbHeaderText::compose(DbHeaderText::linesOf(registration)), 0, 0.0});
    }

    QTemporaryDir folder;
};

} // namespace

TEST(CheckDueTest, PastBeforeTodaySoonUpToTheWarningDays)
{
    EXPECT_EQ(checkDue(kToday.addDays(-1), kToday), CheckDue::Past);
    EXPECT_EQ(checkDue(kToday, kToday), CheckDue::Soon);
    EXPECT_EQ(checkDue(kToday.addDays(30), kToday), CheckDue::Soon);
    EXPECT_EQ(checkDue(kToday.addDays(31), kToday), CheckDue::Later);
    // With a zero-day window, a date five days ahead already counts as later rather than soon.
    EXPECT_EQ(checkDue(kToday.addDays(5), kToday, 0), CheckDue::Later);
}

TEST_F(DueInstrumentsTest, PastAndSoonDueInstrumentsSoonestFirst)
{
    registerInstrument(QStringLiteral("TH-03_____000003"), QStringLiteral("01/06/2019")); // 01.06.2021: later
    registerInstrument(QStringLiteral("TH-02_____000002"), QStringLiteral("15/03/2019")); // 15.03.2021: soon
    // The files are written out of date order, so the expected list shows dueInstruments sorting
    // by next-check date; TH-03 is left out as later.
    registerInstrument(QStringLiteral("TH-01_____000001"), QStringLiteral("10/01/2019")); // 10.01.2021: past
    // Same next-check day as TH-02 and expected after it, which both the writing order and the
    // number order would give.
    registerInstrument(QStringLiteral("TH-04_____000004"), QStringLiteral("15/03/2019")); // same day as TH-02

    const DueInstruments result = dueInstruments(folder.path(), kToday);
    EXPECT_EQ(result.due, (std::vector<DueInstrument>{
                              {QStringLiteral("TH-01_____000001"), QDate(2021, 1, 10), CheckDue::Past},
                              {QStringLiteral("TH-02_____000002"), QDate(2021, 3, 15), CheckDue::Soon},
                              {QStringLiteral("TH-04_____000004"), QDate(2021, 3, 15), CheckDue::Soon},
                          }));
    EXPECT_TRUE(result.problems.isEmpty());
    EXPECT_EQ(dueLine(result.due[0]), QStringLiteral("TH-01_____000001\t10.01.2021"));
    // Only the past-due instrument appears in the log line, with its date written day.month.year
    // as in dueLine.
    EXPECT_EQ(pastDueLogLine(result), QStringLiteral("Срок поверки прошёл: TH-01_____000001 (10.01.2021)"));
    EXPECT_EQ(nextCheckToolTip(QDate(2021, 3, 15)), QStringLiteral("Следующая поверка: 15.03.2021"));

    // A 100-day window takes in TH-03 too, 92 days ahead, so all four come back; a zero-day window
    // keeps only the past-due TH-01.
    EXPECT_EQ(dueInstruments(folder.path(), kToday, 100).due.size(), 4u);
    EXPECT_EQ(dueInstruments(folder.path(), kToday, 0).due.size(), 1u);
}

TEST_F(DueInstrumentsTest, AnUnreadableInstrumentIsNamedAndTheOthersStillCount)
{
    registerInstrument(QStringLiteral("TH-01_____000001"), QStringLiteral("10/01/2019"));
    registerInstrument(QStringLiteral("TH-02_____000002"), QStringLiteral("xx/yy/2019"));
    // Bytes that form no valid file: its problem is expected after TH-02's bad date, in number
    // order, while TH-01 still counts as due.
    th::test::putFileBytes(folder.filePath(QStringLiteral("TH-03_____000003.THD")), QByteArray(100, 'x'));

    const DueInstruments result = dueInstruments(folder.path(), kToday);
    ASSERT_EQ(result.due.size(), 1u);
    EXPECT_EQ(result.due[0].number, QStringLiteral("TH-01_____000001"));
    ASSERT_EQ(result.problems.size(), 2);
    EXPECT_TRUE(result.problems[0].startsWith(QStringLiteral("TH-02_____000002: ")))
        << result.problems[0].toStdString();
    EXPECT_TRUE(result.problems[1].startsWith(QStringLiteral("TH-03_____000003: ")))
        << result.problems[1].toStdString();
}

TEST_F(DueInstrumentsTest, NothingDueGivesNoLogLine)
{
    registerInstrument(QStringLiteral("TH-03_____000003"), QStringLiteral("01/06/2019"));
    const DueInstruments result = dueInstruments(folder.path(), kToday);
    EXPECT_TRUE(result.due.empty());
    EXPECT_TRUE(pastDueLogLine(result).isEmpty());
}
