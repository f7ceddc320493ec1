/*
 * Runs the program's "structure" subcommand on an instrument's file. It checks that the output is
 * exactly what FileStructure::showFileStruct returns for the same path. It also checks that a
 * damaged header ends the run with code 1 and a message on stderr.
 */
#include "CommandRun.h"
#include "DbTestFile.h"

#include "database/FileStructure.h"

#include <gtest/gtest.h>

using namespace th;
using th::test::runThservice;

namespace {

class FileStructureCommandTest : public th::test::DbFileTestBase
{
};

} // namespace

TEST_F(FileStructureCommandTest, PrintsTheViewOfTheInstrumentsFile)
{
    const DbFile file = createFile(100);
    file.writeSlots(th::test::readingsFrom(100, 60), 159);

    const auto run = runThservice({QStringLiteral("--settings"), folder.filePath(QStringLiteral("thservice.ini")),
                                   QStringLiteral("--data"), folder.path(), QStringLiteral("structure"),
                                   QStringLiteral("TH-01_____001234")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.outLines();
    EXPECT_EQ(lines, FileStructure::showFileStruct(path));
    // Eighteen header lines plus the run's start, end and blank lines make 21. The end address
    // 0x5B0 is 512 + 16 × 59, the slot of minute 159.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines.at(19).endsWith(QStringLiteral("0x000005B0"))) << lines.at(19).toStdString();
}

TEST_F(FileStructureCommandTest, DamagedHeaderIsAnError)
{
    th::test::putFileBytes(path, QByteArray(512, '\0'));
    // The two global options come here in the other order, and the run must still reach the header
    // check.
    const auto run = runThservice({QStringLiteral("--data"), folder.path(), QStringLiteral("--settings"),
                                   folder.filePath(QStringLiteral("thservice.ini")), QStringLiteral("structure"),
                                   QStringLiteral("TH-01_____001234")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("повреждён"))) << run.err.toStdString();
}
