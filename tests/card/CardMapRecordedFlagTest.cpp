/*
 * Tests setDataBlockRecorded, which rewrites the recorded flag of one block header in a card file
 * given by path and sector. Each test writes a known image through the fixture, calls the
 * function, and compares the file byte for byte. A header sector must change only the byte at
 * sector * kSectorSize + kRecordedFlagOffset. A sector with no header, a missing file and a
 * read-only file must each raise FileError and leave the disk as it was.
 */
#include "CardMapFixture.h"

#include "card/CardFileLayout.h"
#include "card/BlockRecordedFlag.h"
#include "common/Errors.h"

#include <QFile>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::CardMapFixture;

struct RecordedFlag : ::testing::Test, CardMapFixture
{
    // Three blocks with headers at sectors 1, 4 and 5; a byte pattern after them.
    QByteArray original()
    {
        // The image is 16 sectors. The blocks fill sectors 1 to 7, and from sector 8 on the
        // padding is replaced by the pattern char(i * 7), so a stray write into the tail would
        // show up as a difference.
        QByteArray bytes = threeBlocks().bytes(16 * 512);
        for (qsizetype i = 8 * 512; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        return bytes;
    }
};

TEST_F(RecordedFlag, RewritingChangesByteTwelveOfThatHeaderAndNothingElse)
{
    struct Case
    {
        qint64 sector;
        bool set;
        char flag;
    };
    // The first block (sector 1) starts recorded and the other two do not. So {4, true, 1} sets a
    // clear flag, {1, false, 0} clears a set one, and {1, true, 1} must leave the byte as it was.
    const Case cases[] = {{4, true, 1}, {1, false, 0}, {5, true, 1}, {4, false, 0}, {1, true, 1}};
    const QByteArray before = original();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sector);
        // Each case starts again from the same image, so an earlier case cannot change the
        // expected bytes of a later one.
        write(before);
        setDataBlockRecorded(cardPath(), c.sector, c.set);
        QByteArray expected = before;
        expected[c.sector * cardfile::kSectorSize + cardfile::kRecordedFlagOffset] = c.flag;
        const QByteArray after = read();
        // Checking the size first stops the case before the byte comparison if the file grew or
        // shrank.
        ASSERT_EQ(after.size(), before.size());
        EXPECT_TRUE(after == expected);
    }
}

TEST_F(RecordedFlag, PositionWithoutBlockHeaderIsRefusedAndLeftAlone)
{
    const QByteArray before = original();
    write(before);
    // A data sector, the sectors past the blocks, and past the end of the file.
    for (const qint64 sector : {2, 9, 16, 400}) {
        SCOPED_TRACE(sector);
        EXPECT_THROW(setDataBlockRecorded(cardPath(), sector, true), FileError);
    }
    // Checked once after all four calls, so a write by any one of them fails the test.
    EXPECT_TRUE(read() == before);
}

TEST_F(RecordedFlag, MissingFileRaisesFileError)
{
    EXPECT_THROW(setDataBlockRecorded(cardPath(), 1, true), FileError);
    // The call must not create the file while failing.
    EXPECT_FALSE(QFile::exists(cardPath()));
}

TEST_F(RecordedFlag, ReadOnlyFileRaisesFileErrorAndKeepsTheFlag)
{
    const QByteArray before = original();
    write(before);
    QFile::setPermissions(cardPath(), QFileDevice::ReadOwner);
    // If the file can still be opened for writing, the permission is not enforced for this user
    // and the test cannot show anything.
    if (QFile(cardPath()).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "skipped: read-only files stay writable for this user (root)";
    EXPECT_THROW(setDataBlockRecorded(cardPath(), 4, true), FileError);
    EXPECT_TRUE(read() == before);
}

} // namespace
} // namespace th
