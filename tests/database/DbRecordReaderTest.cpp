/*
 * Checks DbRecordReader, which reads the 16-byte minute slots of a database file in order from its
 * current position. The constructor reads the production minute, seekMinute and seek set the
 * position, and next gives one record per call until the file ends. Files are made through the
 * shared fixture and DbFile, then cut with putFileBytes to test how the end of a file is handled.
 */
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/DbRecordReader.h"

#include <gtest/gtest.h>

using namespace th;
using th::test::DbFileTestBase;
using th::test::fileBytes;
using th::test::putFileBytes;
using th::test::readingsFrom;

namespace {

class DbRecordReaderTest : public DbFileTestBase
{
protected:
    // Small, so that the grown files stay small.
    static constexpr DeviceMinute kStart = 3 * 1440;

    // A file with readings at minutes P+2 .. P+(count+1), the slotCount before empty.
    void fill(int count)
    {
        const DbFile file = createFile(kStart);
        // Slots kStart and kStart+1 stay empty, then count readings follow, so the last is kStart
        // + count + 1.
        const DeviceMinute last = kStart + static_cast<DeviceMinute>(count) + 1;
        file.grow(last);
        file.writeSlots(readingsFrom(kStart + 2, count), last);
    }

    // Reads on until the end and gives the minutes read (0 for empty slotCount).
    static std::vector<DeviceMinute> readAll(DbRecordReader &reader)
    {
        std::vector<DeviceMinute> minutes;
        // next gives no value at the end of the file, which ends the loop.
        while (const auto r = reader.next())
            minutes.push_back(r->minute);
        return minutes;
    }
};

} // namespace

TEST_F(DbRecordReaderTest, ReadsFollowingSlotsInOrder)
{
    fill(3);
    DbRecordReader reader(path);
    EXPECT_EQ(reader.productionMinute(), kStart);
    EXPECT_EQ(reader.position(), 512);
    reader.seekMinute(kStart + 1);
    // The slot of kStart+1 lies one slot, 16 bytes, past the header.
    EXPECT_EQ(reader.position(), 512 + 16);
    const auto first = reader.next();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->isEmpty());
    EXPECT_EQ(reader.next()->minute, kStart + 2);
    EXPECT_EQ(reader.next()->minute, kStart + 3);
    EXPECT_EQ(reader.position(), 512 + 4 * 16);
}

TEST_F(DbRecordReaderTest, StopsAtTheEndAndAtARecordCutShort)
{
    fill(5000); // more than one buffer of records
    const QByteArray whole = fileBytes(path);
    // Every slot past the header is counted, empty ones included.
    const qint64 slotCount = (whole.size() - 512) / 16;

    struct Case
    {
        const char *name;
        qint64 cut;     // bytes removed from the end
        qint64 records; // whole records left to read
    };
    // Cutting 1, 9 or 16 bytes each loses exactly the last record, because a partial record is not
    // read.
    const Case cases[] = {
        {"whole file", 0, slotCount},
        {"cut in the middle of a record", 9, slotCount - 1},
        {"cut by one byte", 1, slotCount - 1},
        {"cut by one record", 16, slotCount - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        putFileBytes(path, whole.left(whole.size() - c.cut));
        DbRecordReader reader(path);
        const auto minutes = readAll(reader);
        ASSERT_EQ(static_cast<qint64>(minutes.size()), c.records);
        EXPECT_EQ(minutes[2], kStart + 2);
        // Index i holds the slot of minute kStart + i, so index 5001 is the last reading, reached
        // across more than one buffer of records.
        EXPECT_EQ(minutes[5001], kStart + 5001);
        EXPECT_FALSE(reader.next().has_value()); // the end stays the end
    }
}

TEST_F(DbRecordReaderTest, SlotsPastTheEndOrBeforeProductionReadAsNothing)
{
    fill(3);
    DbRecordReader reader(path);
    // kStart * 3 lies past the end of the file; the rest lie before production, down to minute 0.
    for (const DeviceMinute m : {kStart * 3, kStart - 1, kStart - 32, DeviceMinute{0}}) {
        reader.seekMinute(m);
        EXPECT_FALSE(reader.next().has_value()) << m;
    }
    // A seek after those still reads normally.
    reader.seekMinute(kStart + 2);
    EXPECT_EQ(reader.next()->minute, kStart + 2);
}

TEST_F(DbRecordReaderTest, SeekToAByteOffset)
{
    fill(3);
    DbRecordReader reader(path);
    // Byte offset 560 is the fourth slot, minute kStart+3.
    reader.seek(512 + 3 * 16);
    EXPECT_EQ(reader.next()->minute, kStart + 3);
}

TEST_F(DbRecordReaderTest, AFileWithoutAProductionMinuteIsDamaged)
{
    // 300 bytes end before the production minute at 480..483 is complete, so the constructor
    // itself throws.
    putFileBytes(path, QByteArray(300, 'x'));
    EXPECT_THROW(DbRecordReader reader(path), FileError);
}
