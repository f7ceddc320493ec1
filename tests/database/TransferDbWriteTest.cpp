/*
 * Checks that DbFile::writeTransfer, which does a transfer's database writes in one call, leaves
 * the same bytes as grow, writeSlots, writeTransferCopy and writeLastWriteTime called in that
 * order on a second file. Both files start from the same sample header. Each case runs two rounds,
 * so the second round meets a file that has already grown. The count writeTransfer returns must
 * equal what writeSlots returns.
 */
#include "DbTestFile.h"

#include "database/DbFile.h"

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

class TransferDbWriteTest : public DbFileTestBase
{
};

} // namespace

// One opening does what the separate steps do, byte for byte.
TEST_F(TransferDbWriteTest, OneOpeningWritesWhatTheSeparateStepsWrite)
{
    struct Case
    {
        const char *name;
        std::vector<MinuteRecord> records;
        DeviceMinute lastAccepted;
    };
    std::vector<MinuteRecord> repeated = readingsFrom(kProduction + 100, 50);
    repeated.push_back(readingAt(kProduction + 120));
    const std::vector<Case> cases = {
        {"a run of readings", readingsFrom(kProduction + 10, 300), kProduction + 1000},
        {"readings past the acceptance limit", readingsFrom(kProduction + 10, 300), kProduction + 100},
        {"a minute read twice", repeated, kProduction + 1000},
        {"no readings", {}, kProduction + 1000},
        {"a few readings", readingsFrom(kProduction + 5000, 3), kProduction + 6000},
    };
    const QString separatePath = folder.filePath(QStringLiteral("separate.THD"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed so each case starts from new files.
        QFile::remove(path);
        QFile::remove(separatePath);
        // The highest minute among the records, or 0 when there are none, is what both paths grow
        // the file to.
        const DeviceMinute maxMinute =
            c.records.empty() ? 0
                              : std::max_element(c.records.begin(), c.records.end(), [](const auto &a, const auto &b) {
                                    return a.minute < b.minute;
                                })->minute;
        const DbFile together = createFile();
        const DbFile separate(separatePath);
        separate.create(sampleHeader(kProduction));
        // Twice, so the second transfer meets a file that has grown already.
        for (int round = 0; round < 2; ++round) {
            const int written = together.writeTransfer(c.records, maxMinute, c.lastAccepted, 45000.5 + round);
            separate.grow(maxMinute);
            EXPECT_EQ(written, separate.writeSlots(c.records, c.lastAccepted));
            separate.writeTransferCopy(maxMinute, c.records);
            separate.writeLastWriteTime(45000.5 + round);
            EXPECT_TRUE(fileBytes(path) == fileBytes(separatePath));
        }
        // The second round's time, 45000.5 + 1, is the last one written, so it is what both files
        // keep.
        EXPECT_EQ(together.readLastWriteTime(), 45001.5);
    }
}
