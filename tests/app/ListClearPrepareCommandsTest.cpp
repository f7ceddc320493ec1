/*
 * Calls the list, clear and prepare command functions in-process rather than starting the program.
 * runCommand builds a CommandContext around string-backed streams and a fixed clock, turns a
 * UsageError into code 2 and any other Error into code 1 with its message on the error text.
 * SimulatedCardFolder writes a three-block card file into a temporary folder, and listingOf gives
 * the listing that BlockListing makes directly, which the list command must print line for line.
 */
#include "app/Command.h"
#include "app/Commands.h"
#include "card/BlockListing.h"
#include "card/BlockWalk.h"
#include "card/CardSimulator.h"
#include "support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace th;

namespace {

// code stays −1 unless the command returns or one of the caught errors is thrown.
struct CommandRun
{
    int code = -1;
    QString out;
    QString err;
};

// UsageError is caught first, so it gives 2 without its message being written to err.
CommandRun runCommand(int (*command)(CommandContext &), const QStringList &arguments, const QStringList &devices = {})
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    // The same fixed clock for every run, so output does not depend on when the tests run.
    const test::FixedClock clock(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
    GlobalOptions options;
    options.devices = devices;
    CommandContext context{options, arguments, out, err, clock};
    try {
        run.code = command(context);
    } catch (const UsageError &) {
        run.code = 2;
    } catch (const Error &e) {
        err << e.message();
        run.code = 1;
    }
    // QTextStream buffers its writes; without the flushes the strings could miss their tail.
    out.flush();
    err.flush();
    return run;
}

// A card folder with a simulated data file of three blocks.
struct SimulatedCardFolder
{
    // Three days from the start date give the three blocks that the tests expect.
    SimulatedCardFolder()
    {
        SimulationOptions options;
        options.startDate = QDate(2024, 5, 17);
        options.days = 3;
        options.productionDate = QDate(2023, 4, 1);
        CardSimulator(options).writeFile(file());
    }
    QString file() const { return dir.filePath(QStringLiteral("TH_Data.bin")); }
    // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
    // returning a value.
    QByteArray bytes() const
    {
        QFile f(file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
};

// Gathers every batch that addLines receives, in order, as the expected output of the list
// command.
QStringList listingOf(const QString &file, qint64 headerSector, bool excel)
{
    QStringList lines;
    BlockListing::Callbacks callbacks;
    callbacks.addLines = [&](const QStringList &batch) { lines += batch; };
    BlockListing(excel).run(file, headerSector, callbacks);
    return lines;
}

} // namespace

TEST(ListCommand, PrintsTheListingOfTheNumberedBlock)
{
    SimulatedCardFolder card;
    const BlockWalk walk = walkBlocks(card.file());
    ASSERT_EQ(walk.blocks.size(), 3);
    // Both forms are checked: tabs appear only in the --excel output.
    for (const bool excel : {false, true}) {
        QStringList arguments{card.dir.path(), QStringLiteral("2")};
        if (excel)
            arguments << QStringLiteral("--excel");
        const CommandRun run = runCommand(runListCommand, arguments);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        // The output ends with a newline, so split gives a trailing empty element, which mid
        // drops.
        const QStringList lines = run.out.split(u'\n');
        EXPECT_EQ(lines.mid(0, lines.size() - 1), listingOf(card.file(), walk.blocks.at(1).headerSector, excel));
        // Block number 2 is walk.blocks.at(1); the first line gives its header sector and length.
        EXPECT_EQ(lines.first(), QStringLiteral("Начальный сектор блока - %1, длина %2 секторов")
                                     .arg(walk.blocks.at(1).headerSector)
                                     .arg(walk.blocks.at(1).header.blockLength));
        EXPECT_EQ(run.out.contains(u'\t'), excel);
    }
}

TEST(ListCommand, RefusesABlockNumberOutsideTheMap)
{
    SimulatedCardFolder card;
    // 0 and 4 lie outside blocks 1 to 3 and "x" is no number, so each is a usage error (2); a
    // folder with no card file is an error (1).
    for (const char *block : {"0", "4", "x"})
        EXPECT_EQ(runCommand(runListCommand, {card.dir.path(), QString::fromLatin1(block)}).code, 2) << block;
    QTemporaryDir empty;
    EXPECT_EQ(runCommand(runListCommand, {empty.path(), QStringLiteral("1")}).code, 1);
}

TEST(ClearCommand, ClearsACardFolderOnlyWithYes)
{
    SimulatedCardFolder card;
    const QByteArray before = card.bytes();

    // Without --yes the command asks, exits with 1 and leaves the file unchanged.
    const CommandRun refused = runCommand(runClearCommand, {card.dir.path()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Все данные будут стёрты! Продолжить?")));
    EXPECT_EQ(card.bytes(), before);

    const CommandRun cleared = runCommand(runClearCommand, {card.dir.path(), QStringLiteral("--yes")});
    ASSERT_EQ(cleared.code, 0) << cleared.err.toStdString();
    EXPECT_TRUE(cleared.out.startsWith(QStringLiteral("Информация о SD\n"))) << cleared.out.toStdString();
    const QByteArray after = card.bytes();
    // Clearing keeps the file's size and its first 496 bytes, zeros the 65536 bytes from 496 to
    // 66031, keeps everything after them, and leaves no block to walk.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(496), before.left(496));
    EXPECT_EQ(after.mid(496, 66032 - 496).count('\0'), 66032 - 496);
    EXPECT_EQ(after.mid(66032), before.mid(66032));
    EXPECT_EQ(walkBlocks(card.file()).blocks.size(), 0);
}

TEST(PrepareCommand, RefusesADeviceThatIsNoCard)
{
    QTemporaryDir dir;
    // A 1 MiB image of zeros stands in for a device.
    const QString image = dir.filePath(QStringLiteral("card.img"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(1 << 20));
    file.close();

    // Even with --yes, prepare refuses a plain file as not a removable card, and all 1048576 bytes
    // stay zero.
    const CommandRun run = runCommand(runPrepareCommand, {image, QStringLiteral("--yes")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("не съёмная карта"))) << run.err.toStdString();
    QFile unchanged(image);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll().count('\0'), 1 << 20);
}

TEST(PrepareCommand, PercentOutsideZeroToHundredIsBadUsage)
{
    // −1, 101 and "half" each give usage code 2.
    for (const char *percent : {"-1", "101", "half"})
        EXPECT_EQ(runCommand(runPrepareCommand, {QStringLiteral("/dev/null"), QStringLiteral("--percent"),
                                                 QString::fromLatin1(percent), QStringLiteral("--yes")})
                      .code,
                  2)
            << percent;
}
