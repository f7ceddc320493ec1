// The card commands of the real program guard the card data file: a folder
// whose TH_Data.bin is not a card data file is a card that is not
// initialised (exit code 3 for every command that reads the card, and clear
// leaves such a file as it is), and simulate replaces a card data file only
// when told to with --yes.
#include "card/BlockWalk.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

// Each test gets its own temporary root holding the card folder, the settings file and the data
// folder, so nothing carries over from one test to the next.
class CardFileGuardTest : public ::testing::Test
{
protected:
    // Without a valid temporary folder every path below would point nowhere usable, so the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString card() const { return root.filePath(QStringLiteral("card")); }
    QString cardFile() const { return card() + QStringLiteral("/TH_Data.bin"); }

    // Every run names a settings file and a data folder inside the root, so the program never
    // touches the user's own ones; the test's arguments come after these options.
    ProgramRun run(const QStringList &arguments) const
    {
        return runThservice(QStringList{QStringLiteral("--settings"), root.filePath(QStringLiteral("thservice.ini")),
                                        QStringLiteral("--data"), root.filePath(QStringLiteral("Data"))}
                            + arguments);
    }

    // Truncating matters because one test writes several files in turn, and a shorter file must
    // not keep the tail of a longer one; a failed ASSERT here returns only from this helper, not
    // from the test.
    void putCardFile(const QByteArray &bytes) const
    {
        QDir().mkpath(card());
        QFile file(cardFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A missing or unreadable file gives an empty array, so a deleted card file never compares
    // equal to any of the non-empty files written here.
    QByteArray cardBytes() const
    {
        QFile file(cardFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root;
};

TEST_F(CardFileGuardTest, ACardThatIsNotInitialisedGivesExitCodeThreeAndKeepsItsFile)
{
    // 32768 bytes (64 × 512) of zeros whose first 20 bytes are replaced by foreign text of the
    // same length, so the size stays the same.
    QByteArray noHeaderText(64 * 512, '\0');
    noHeaderText.replace(0, 20, "my own notes, not TH");
    noHeaderText[496] = 5; // a used-sector count, as if blocks followed
    // Three files that are not card data files: all zeros, a foreign header with a used-sector
    // count set, and one too short to hold a sector.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"a file of zeros", QByteArray(64 * 512, '\0')},
        {"another program's file", noHeaderText},
        {"a file shorter than a sector", QByteArray("TH_Data.bin - data file")},
    };
    // Every command that reads the card; clear gets --yes so that only the guard, not a missing
    // confirmation, can stop it.
    const QList<QStringList> commands = {
        {QStringLiteral("transfer"), card()},
        {QStringLiteral("transfer"), card(), QStringLiteral("--all")},
        {QStringLiteral("list"), card(), QStringLiteral("1")},
        {QStringLiteral("clear"), card(), QStringLiteral("--yes")},
        {QStringLiteral("map"), card()},
        {QStringLiteral("card-info"), card()},
    };
    // Each file is written once and then run through all six commands, which is sound only because
    // every command must leave it byte for byte as it was.
    for (const auto &f : files) {
        putCardFile(f.bytes);
        for (const QStringList &command : commands) {
            SCOPED_TRACE(std::string(f.name) + ": " + command.join(u' ').toStdString());
            const ProgramRun r = run(command);
            EXPECT_EQ(r.code, 3) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("SD карта не инициализирована"))) << r.err.toStdString();
            // The program must not take the file for an initialised card that merely has no new
            // blocks to report.
            EXPECT_FALSE(r.out.join(u'\n').contains(QStringLiteral("Нет новых блоков")));
            // Clear is in the list too, so this also proves that clear never wipes a file it does
            // not recognise.
            EXPECT_TRUE(cardBytes() == f.bytes) << "the file was changed";
        }
    }
    // After all 18 runs (3 files × 6 commands) the data folder named by --data still does not
    // exist, so no command got as far as preparing the database.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("Data")))) << "a data folder was made";
}

TEST_F(CardFileGuardTest, SimulateReplacesACardDataFileOnlyWithYes)
{
    // The first simulate writes a fresh card holding two days; the block count checked below is
    // two.
    const QStringList first{QStringLiteral("simulate"), card(),
                            QStringLiteral("--days"),   QStringLiteral("2"),
                            QStringLiteral("--start"),  QStringLiteral("2019-03-01")};
    ASSERT_EQ(run(first).code, 0);
    // Kept to prove that the refused run below leaves the file byte for byte as it was.
    const QByteArray written = cardBytes();
    ASSERT_EQ(walkBlocks(cardFile()).blocks.size(), 2);

    // Different days and start, so a file that was replaced would differ both in its bytes and in
    // its block count (five instead of two).
    const QStringList other{QStringLiteral("simulate"), card(),
                            QStringLiteral("--days"),   QStringLiteral("5"),
                            QStringLiteral("--start"),  QStringLiteral("2019-04-01")};
    // Without --yes the question is answered "No" on the error stream, nothing goes to standard
    // output and the run exits with 1.
    const ProgramRun refused = run(other);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err.trimmed(),
              QStringLiteral("Файл %1 уже существует: показания в нём, ещё не перенесённые на ПК, будут потеряны. "
                             "Заменить его? Нет")
                  .arg(cardFile()));
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(cardBytes() == written) << "the card data file was replaced";

    // The same arguments plus --yes answer the question "Yes", and the file now holds five blocks.
    const ProgramRun replaced = run(other + QStringList{QStringLiteral("--yes")});
    EXPECT_EQ(replaced.code, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.err.trimmed().endsWith(QStringLiteral("Заменить его? Да")));
    EXPECT_EQ(walkBlocks(cardFile()).blocks.size(), 5);
}

} // namespace
