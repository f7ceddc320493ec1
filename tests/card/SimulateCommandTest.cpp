/*
 * Runs the simulate command in-process with a fixed clock and checks the card data file it writes,
 * its printed summary and how it rejects bad arguments. simulate connects a CommandContext to
 * streams backed by strings, so standard output is captured and error output goes to a string that
 * is thrown away. The written file is read back with walkBlocks.
 */
#include "app/Command.h"
#include "app/Commands.h"
#include "card/BlockWalk.h"
#include "support/FixedClock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace th;

namespace {

// The exit code and captured standard output of one run.
struct CommandRun
{
    int code = -1;
    QString out;
};

CommandRun simulate(const QStringList &arguments)
{
    CommandRun run;
    QString err;
    QTextStream out(&run.out);
    QTextStream errStream(&err);
    // A fixed clock makes the default start day repeatable; the default first block starts three
    // days before the clock's day.
    const test::FixedClock clock(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
    CommandContext context{{}, arguments, out, errStream, clock};
    run.code = runSimulateCommand(context);
    out.flush();
    return run;
}

} // namespace

// Missing parent folders of the target are created. The defaults give three one-day blocks, each
// holding 1440 readings in 18 sectors, 54 sectors in all. One line is printed per block, plus a
// summary line.
TEST(SimulateCommand, WritesCardFileWithDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("card/sub"));
    const CommandRun run = simulate({target});
    EXPECT_EQ(run.code, 0);
    const BlockWalk walk = walkBlocks(QDir(target).filePath(QStringLiteral("TH_Data.bin")));
    ASSERT_EQ(walk.blocks.size(), 3);
    const BlockHeader &first = walk.blocks.first().header;
    EXPECT_EQ(first.instrument.numberString(), QStringLiteral("TH-01_____001234"));
    EXPECT_EQ(fromDateTime(record2DateTime(first.startTime)), QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0),
              QStringLiteral("Блок 1: сектор 1, длина 18 секторов, 17.05.2024 - 17.05.2024 23:59:00, показаний 1440"));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("Записан файл "))) << lines.at(3).toStdString();
    EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral("блоков 3, занято секторов 54"))) << lines.at(3).toStdString();
}

// The same start date in ISO and dotted form, with the same instrument, days and seed, must give
// byte-identical files, which also shows the seed makes the readings repeatable.
TEST(SimulateCommand, OptionsChooseInstrumentDaysStartAndSeed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    const QStringList options{QStringLiteral("--instrument"), QStringLiteral("TH-99_____000042"),
                              QStringLiteral("--days"),       QStringLiteral("2"),
                              QStringLiteral("--seed"),       QStringLiteral("11")};
    EXPECT_EQ(simulate(QStringList{a} << options << QStringLiteral("--start") << QStringLiteral("2019-02-09")).code, 0);
    EXPECT_EQ(simulate(QStringList{b} << options << QStringLiteral("--start") << QStringLiteral("09.02.2019")).code, 0);
    QFile fa(QDir(a).filePath(QStringLiteral("TH_Data.bin")));
    QFile fb(QDir(b).filePath(QStringLiteral("TH_Data.bin")));
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), fb.readAll());
    const BlockWalk walk = walkBlocks(fa.fileName());
    ASSERT_EQ(walk.blocks.size(), 2);
    EXPECT_EQ(walk.blocks.at(0).header.instrument.numberString(), QStringLiteral("TH-99_____000042"));
    EXPECT_EQ(decodeServiceWord(walk.blocks.at(0).header.startTime).Day, 1500);
}

// Each bad argument list throws UsageError before anything is written, so the target folder is
// never created.
TEST(SimulateCommand, BadArgumentsAreUsageErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("x"));
    // The cases are: no target, zero or non-numeric days, an impossible date, start dates the
    // command rejects as out of range, malformed instrument numbers, a negative seed and an
    // unknown option.
    const QList<QStringList> bad = {
        {},
        {target, QStringLiteral("--days"), QStringLiteral("0")},
        {target, QStringLiteral("--days"), QStringLiteral("abc")},
        {target, QStringLiteral("--start"), QStringLiteral("2019-02-30")},
        {target, QStringLiteral("--start"), QStringLiteral("2014-12-31")},
        {target, QStringLiteral("--start"), QStringLiteral("2050-01-17"), QStringLiteral("--days"),
         QStringLiteral("2")},
        {target, QStringLiteral("--instrument"), QStringLiteral("TH-01")},
        {target, QStringLiteral("--instrument"), QStringLiteral("TH-01_____00-234")},
        {target, QStringLiteral("--instrument"), QStringLiteral("TH-01\t____001234")},
        {target, QStringLiteral("--seed"), QStringLiteral("-1")},
        {target, QStringLiteral("--unknown")},
    };
    for (const QStringList &args : bad)
        EXPECT_THROW(simulate(args), UsageError) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QDir(target).exists());
}
