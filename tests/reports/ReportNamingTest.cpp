/*
 * Checks how report files are named. dateStamp writes the clock's date in the default locale's
 * short format, with separators replaced by underscores. uniquePdfName joins the folder, the
 * prefix, the serial and that stamp, then adds "(n)" with the lowest free n when the plain name is
 * already taken. The clock is fixed at kLateEvening throughout, and LocaleScope switches QLocale's
 * default for one case at a time. touch() creates the empty files that stand for earlier reports.
 */
#include "QtPrinters.h"

#include "reports/ReportNaming.h"

#include "support/FixedClock.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

// Every stamp in these tests comes from this moment, 14 December 2023, two seconds before
// midnight.
const QDateTime kLateEvening(QDate(2023, 12, 14), QTime(23, 59, 58));

// Puts a locale in place for one test and the Russian one back afterwards.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // Always restores the Russian locale, whatever the default was before.
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
};

// The stamp follows each locale's own short date. Russian 14_12_2023, US month-first 12_14_23, and
// for Bulgarian every dot and the space become underscores while the letter stays: 14_12_23_г_.
TEST(DateStampTest, ShortDateWithSeparatorsMadeUnderscores)
{
    struct Case
    {
        QLocale locale;
        QString stamp;
    };
    const Case cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("14_12_2023")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("12_14_23")},
        {QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("14_12_23_г_")},
    };
    const test::FixedClock clock(kLateEvening);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const LocaleScope scope(c.locale);
        EXPECT_EQ(dateStamp(clock), c.stamp);
    }
}

// Creates an empty file with the given name; only its existence matters to uniquePdfName.
void touch(const QTemporaryDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class UniquePdfNameTest : public ::testing::Test
{
protected:
    void touch(const QString &name) { th::touch(dir, name); }
    // The folder and logbook prefix shared by the fixture's tests.
    QString base() const { return reportBaseName(dir.path(), kLogbookPrefix); }

    QTemporaryDir dir;
    const test::FixedClock clock{kLateEvening};
};

// The number picked is the lowest that is free, not one past the highest. With the plain name and
// "(2)" taken, the result is "(1)"; with only "(1)" taken, the plain name is still used.
TEST_F(UniquePdfNameTest, NumbersFollowTheFilesOfTheDay)
{
    // Logbook prefix, serial "SN 17" with its space kept, and the Russian stamp of 14 December.
    const QString plain = QStringLiteral("_Средние_SN 17_14_12_2023");
    struct Case
    {
        QStringList existing;
        QString expected;
    };
    const Case cases[] = {
        {{}, plain + QStringLiteral(".pdf")},
        {{plain + QStringLiteral(".pdf")}, plain + QStringLiteral("(1).pdf")},
        {{plain + QStringLiteral(".pdf"), plain + QStringLiteral("(1).pdf")}, plain + QStringLiteral("(2).pdf")},
        // A gap is filled: "(1)" is free again although "(2)" exists.
        {{plain + QStringLiteral(".pdf"), plain + QStringLiteral("(2).pdf")}, plain + QStringLiteral("(1).pdf")},
        // Only the plain name is free: it is taken first.
        {{plain + QStringLiteral("(1).pdf")}, plain + QStringLiteral(".pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // A fresh folder per case, so files from one case do not count in the next.
        QTemporaryDir folder;
        for (const QString &name : c.existing)
            th::touch(folder, name);
        EXPECT_EQ(uniquePdfName(reportBaseName(folder.path(), kLogbookPrefix), QStringLiteral("SN 17"), clock),
                  folder.filePath(c.expected));
    }
}

// A logbook file from the 13th does not block the 14th's plain name. The graph file of the 14th
// does block the graph name, which gets "(1)".
TEST_F(UniquePdfNameTest, OtherDaysAndPrefixesDoNotCount)
{
    touch(QStringLiteral("_Средние_A1_13_12_2023.pdf"));
    touch(QStringLiteral("_СутЗнач_A1_14_12_2023.pdf"));
    EXPECT_EQ(uniquePdfName(base(), QStringLiteral("A1"), clock),
              dir.filePath(QStringLiteral("_Средние_A1_14_12_2023.pdf")));
    EXPECT_EQ(uniquePdfName(reportBaseName(dir.path(), kGraphPrefix), QStringLiteral("A1"), clock),
              dir.filePath(QStringLiteral("_СутЗнач_A1_14_12_2023(1).pdf")));
}

// Slashes, backslashes, tabs and newlines in the serial each become an underscore, so
// "../../etc/x" turns into ".._.._etc_x" and stays inside the folder. Spaces and the numero sign
// are kept as they are.
TEST_F(UniquePdfNameTest, SerialNumberCannotLeaveTheFolder)
{
    struct Case
    {
        QString serial;
        QString part;
    };
    const Case cases[] = {
        {QStringLiteral("../../etc/x"), QStringLiteral(".._.._etc_x")},
        {QStringLiteral("a\\b"), QStringLiteral("a_b")},
        {QStringLiteral("t\tab\n"), QStringLiteral("t_ab_")},
        {QStringLiteral("  № 5  "), QStringLiteral("  № 5  ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serial.toStdString());
        EXPECT_EQ(uniquePdfName(base(), c.serial, clock),
                  dir.filePath(QStringLiteral("_Средние_") + c.part + QStringLiteral("_14_12_2023.pdf")));
    }
}

} // namespace
} // namespace th
