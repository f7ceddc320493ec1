// A new database file on a file system without hard links (exFAT through
// FUSE, which refuses a rename that must not replace as well): it still
// appears only whole, never over an existing file, and leaves no other name.
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/DbFile.h"
#include "database/DbFolder.h"

#include "support/ExfatLoopVolume.h"

#include <gtest/gtest.h>

using namespace th;
using th::test::fileBytes;
using th::test::folderEntries;
using th::test::putFileBytes;
using th::test::sampleHeader;

TEST(DbFileCreation, OnAFileSystemWithoutHardLinksTheFileAppearsWholeAndNeverOverAnother)
{
    th::test::ExfatLoopVolume disk;
    if (!disk.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << disk.skipReason().toStdString();
    const QString path = disk.mountPoint() + QStringLiteral("/TH-01_____001234.THD");
    const DbFileHeader header = sampleHeader(1500 * 1440);

    DbFile(path).create(header);
    EXPECT_EQ(fileBytes(path), header.encode());
    EXPECT_EQ(DbFolder(disk.mountPoint()).instruments(), QStringList{QStringLiteral("TH-01_____001234")});

    const QString other = disk.mountPoint() + QStringLiteral("/TH-02_____000001.THD");
    putFileBytes(other, "precious data");
    try {
        DbFile(other).create(header);
        ADD_FAILURE() << "an existing file was replaced";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Файл базы данных %1 уже существует").arg(other));
    }
    EXPECT_EQ(fileBytes(other), QByteArray("precious data"));
    EXPECT_EQ(folderEntries(disk.mountPoint()),
              (QStringList{QStringLiteral("TH-01_____001234.THD"), QStringLiteral("TH-02_____000001.THD")}));
}
