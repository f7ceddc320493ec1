/*
 * Checks that DbFile's creating, growing and writing calls, when the disk refuses them, throw a
 * FileError whose message names the file and the cause. After such a failure the file must be left
 * as it was, or, for a failed creation, must not exist at all. WriteProtection makes a path
 * unwritable for one test, and tests run under a FileSizeLimit expect the file-too-large message.
 * A test skips where this machine cannot make the protection hold.
 */
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"

#include <QDir>
#include <QFile>

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace th;
using th::test::DbFileTestBase;
using th::test::fileBytes;
using th::test::readingsFrom;
using th::test::sampleHeader;

namespace {

// Makes a file or folder unwritable for the length of a test: by its
// permissions, or, for root (whom permissions do not stop), by the file
// system's immutable flag. Everything is put back on destruction.
class WriteProtection
{
public:
    // The permissions are saved before anything changes so the destructor restores exactly them;
    // if dropping every write bit already refuses writes, the immutable flag is never touched.
    explicit WriteProtection(QString path)
        : m_path(std::move(path))
        , m_permissions(QFile::permissions(m_path))
    {
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::ExeOther);
        if (protects())
            return;
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        // The old flags are read first so that only the immutable bit is added and the destructor
        // puts back exactly these; m_immutable is set only when the set call succeeds.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            m_oldFlags = flags;
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }

    ~WriteProtection()
    {
        // The flag is cleared first, because while a file is immutable its permissions cannot be
        // changed either.
        if (m_immutable) {
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
            ::ioctl(fd, FS_IOC_SETFLAGS, &m_oldFlags);
            ::close(fd);
        }
        QFile::setPermissions(m_path, m_permissions);
    }

    // Whether writing is refused now.
    bool protects() const
    {
        const QFileInfo info(m_path);
        // A folder is probed by creating a new entry in it, with O_EXCL so an existing entry is
        // never opened, and that entry is removed again; a file is probed by opening it for
        // writing without truncating it.
        const QString probe = info.isDir() ? m_path + QStringLiteral("/probe") : m_path;
        const int fd = ::open(QFile::encodeName(probe).constData(),
                              info.isDir() ? (O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC) : (O_WRONLY | O_CLOEXEC), 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        if (info.isDir())
            ::unlink(QFile::encodeName(probe).constData());
        return false;
    }

private:
    QString m_path;
    QFile::Permissions m_permissions;
    int m_oldFlags = 0;
    bool m_immutable = false;
};

using test::FileSizeLimit;

class DbFileFailureTest : public DbFileTestBase
{
protected:
    // Passes only when operation throws a FileError with exactly this message; returning normally
    // is a failure, and an exception of another type passes through.
    static void expectFileError(const std::function<void()> &operation, const QString &message)
    {
        try {
            operation();
            ADD_FAILURE() << "no error for: " << message.toStdString();
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
};

} // namespace

TEST_F(DbFileFailureTest, CreateInAReadOnlyFolderFailsNamingTheFile)
{
    const WriteProtection protection(folder.path());
    if (!protection.protects())
        GTEST_SKIP() << "this machine cannot make a folder read-only for this user";
    expectFileError([&] { DbFile(path).create(sampleHeader(kProduction)); },
                    QStringLiteral("Не удалось создать файл базы данных %1: нет доступа").arg(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DbFileFailureTest, WritesToAReadOnlyFileFailNamingTheFile)
{
    const DbFile file = createFile();
    const QByteArray before = fileBytes(path);
    const WriteProtection protection(path);
    if (!protection.protects())
        GTEST_SKIP() << "this machine cannot make a file read-only for this user";
    const QString message = QStringLiteral("Не удалось открыть файл базы данных %1: нет доступа").arg(path);
    const auto records = readingsFrom(kProduction, 10);
    // Each writing call is refused when it opens the file, so all five give the same message, and
    // the final comparison shows that no byte changed.
    expectFileError([&] { file.rewriteHeaderText(sampleHeader(kProduction).text); }, message);
    expectFileError([&] { file.grow(kProduction + 10); }, message);
    expectFileError([&] { file.writeSlots(records, kProduction + 10); }, message);
    expectFileError([&] { file.writeTransferCopy(kProduction + 10, records); }, message);
    expectFileError([&] { file.writeLastWriteTime(45000.0); }, message);
    EXPECT_EQ(file.readHeaderLines().size(), dbfile::kHeaderLineCount); // reading still works
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(DbFileFailureTest, AWriteThatRunsOutOfRoomFailsNamingTheFile)
{
    const DbFile file = createFile();
    const QString message =
        QStringLiteral("Ошибка записи в файл базы данных %1: файл превысил допустимый размер").arg(path);
    // With this 4096-byte limit, both the growth and the transfer copy need more room; after both
    // failures the file is still only its 512-byte header.
    const FileSizeLimit limit(4096);
    expectFileError([&] { file.grow(kProduction + 10'000); }, message);
    expectFileError([&] { file.writeTransferCopy(kProduction, readingsFrom(kProduction, 10)); }, message);
    EXPECT_EQ(file.size(), 512);
}

TEST_F(DbFileFailureTest, ACreationThatFailsHalfWayLeavesNoFile)
{
    // A 100-byte limit is smaller than the 512-byte header, so creation fails in its first write
    // and the folder must end up empty.
    const FileSizeLimit limit(100);
    expectFileError([&] { DbFile(path).create(sampleHeader(kProduction)); },
                    QStringLiteral("Ошибка записи в файл базы данных %1: файл превысил допустимый размер").arg(path));
    EXPECT_EQ(test::folderEntries(folder.path()), QStringList()) << "neither the file nor its temporary name";
}

TEST_F(DbFileFailureTest, CreateInAMissingFolderFailsNamingTheFile)
{
    // The folder absent is never made, so the cause reported is not found rather than no access.
    const QString inMissing = folder.filePath(QStringLiteral("absent/TH-01_____001234.THD"));
    expectFileError([&] { DbFile(inMissing).create(sampleHeader(kProduction)); },
                    QStringLiteral("Не удалось создать файл базы данных %1: файл или папка не найдены").arg(inMissing));
}
