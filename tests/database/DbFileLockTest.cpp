/*
 * Exercises DbFileLock's three kinds of lock, for writing, for a header write and for a header
 * read, each taken on its own PosixFile opening of a created database file. The tests fix which
 * kinds exclude which, and that a refused lock ends with a busy message naming the file. They also
 * fix that a lock lasts exactly as long as its object, and that DbFile's reads and writes take the
 * matching kind. In some tests a second thread holds a lock while the test thread waits for it.
 */
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/DbFileLayout.h"
#include "database/DbFileLock.h"
#include "database/PosixFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace th;
using namespace std::chrono_literals;
using th::test::DbFileTestBase;
using th::test::fileBytes;
using th::test::putFileBytes;
using th::test::readingsFrom;
using th::test::sampleHeader;

namespace {

// Long enough for a holder in another thread to let go first.
constexpr std::chrono::milliseconds kLongWait = 20s;
// Used where the holder never lets go, so a refused request ends after this short wait instead of
// the long one.
constexpr std::chrono::milliseconds kShortWait = 150ms;
// The other thread keeps its lock this long, so a request made with kLongWait really waits and is
// granted only after release.
constexpr std::chrono::milliseconds kHoldTime = 300ms;

using LockMaker = DbFileLock (*)(const PosixFile &, std::chrono::milliseconds);

// Pointers to the three factories let one table pair the kind held with the kind asked for.
constexpr LockMaker kWriting = &DbFileLock::forWriting;
constexpr LockMaker kHeaderWrite = &DbFileLock::forHeaderWrite;
constexpr LockMaker kHeaderRead = &DbFileLock::forHeaderRead;

class DbFileLockTest : public DbFileTestBase
{
protected:
    void SetUp() override
    {
        DbFileTestBase::SetUp();
        createFile();
    }

    QString busy() const
    {
        return QStringLiteral("Файл %1 занят другой программой или другим компьютером. Повторите попытку позже.")
            .arg(path);
    }

    // Whether a lock made by maker on a new opening of the file is granted at once.
    bool grantedAtOnce(LockMaker maker) const
    {
        // A separate opening in the same thread already meets a lock held on another opening,
        // which WhichLocksExcludeWhich relies on.
        const PosixFile file(path, PosixFile::Mode::ReadWrite);
        try {
            const DbFileLock lock = maker(file, 0ms);
            return true;
        } catch (const FileError &e) {
            // A refusal with any other message fails here but still counts as not granted.
            EXPECT_EQ(e.message(), busy());
            return false;
        }
    }

    // Holds a lock on its own opening of the file in another thread for
    // kHoldTime; returns once the lock is held.
    std::future<void> holdInThread(LockMaker maker) const
    {
        // The promise is fulfilled only once the lock is held, so waiting on it below ensures the
        // caller's request meets a held lock rather than a free file.
        auto held = std::make_shared<std::promise<void>>();
        std::future<void> ready = held->get_future();
        std::future<void> done = std::async(std::launch::async, [this, maker, held] {
            const PosixFile file(path, PosixFile::Mode::ReadWrite);
            const DbFileLock lock = maker(file, 0ms);
            held->set_value();
            std::this_thread::sleep_for(kHoldTime);
        });
        ready.wait();
        // The future comes from std::async, so get() or its destruction waits for the thread to
        // end and its lock to be released; get() also rethrows whatever the thread threw.
        return done;
    }
};

} // namespace

TEST_F(DbFileLockTest, WhichLocksExcludeWhich)
{
    struct Case
    {
        const char *name;
        LockMaker held;
        LockMaker asked;
        bool granted;
    };
    // Writing locks exclude one another but let header reads through; a header write keeps out
    // header reads and other header writes; header reads share with each other and with a writer
    // but keep a header write out.
    const Case cases[] = {
        {"a second writer", kWriting, kWriting, false},
        {"a header reader during a write", kWriting, kHeaderRead, true},
        {"a reader during a header write", kHeaderWrite, kHeaderRead, false},
        {"a header write during a header write", kHeaderWrite, kHeaderWrite, false},
        {"a second reader", kHeaderRead, kHeaderRead, true},
        {"a header write during a read", kHeaderRead, kHeaderWrite, false},
        {"a writer during a read", kHeaderRead, kWriting, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Holder and lock are made anew on each pass and released at its end, so no case meets the
        // lock of the one before.
        const PosixFile holder(path, PosixFile::Mode::ReadWrite);
        const DbFileLock lock = c.held(holder, 0ms);
        EXPECT_EQ(grantedAtOnce(c.asked), c.granted);
    }
}

TEST_F(DbFileLockTest, ABusyLockIsAskedForUntilTheWaitEndsThenReportedWithTheFileName)
{
    const PosixFile holder(path, PosixFile::Mode::ReadWrite);
    const DbFileLock lock = DbFileLock::forWriting(holder);
    const PosixFile second(path, PosixFile::Mode::ReadWrite);
    try {
        // The holder never lets go here, so this request must use up kShortWait and then throw the
        // busy message.
        const DbFileLock other = DbFileLock::forWriting(second, kShortWait);
        FAIL() << "a second writer got the lock";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), busy());
    }
}

TEST_F(DbFileLockTest, AWaitingLockIsGrantedOnceTheHolderLetsGo)
{
    for (const auto &[name, held, asked] : {std::tuple{"writer after writer", kWriting, kWriting},
                                            std::tuple{"reader after header write", kHeaderWrite, kHeaderRead},
                                            std::tuple{"header write after reader", kHeaderRead, kHeaderWrite}}) {
        SCOPED_TRACE(name);
        // The request is made with kLongWait while the other thread still holds for kHoldTime, so
        // it can succeed only by waiting; the lock it returns is a temporary that ends with the
        // statement.
        std::future<void> holder = holdInThread(held);
        const PosixFile file(path, PosixFile::Mode::ReadWrite);
        EXPECT_NO_THROW(asked(file, kLongWait));
        holder.get();
    }
}

TEST_F(DbFileLockTest, ALockEndsWithItsObjectAndOutlivesOtherDescriptorsOfTheFile)
{
    {
        const PosixFile holder(path, PosixFile::Mode::ReadWrite);
        const DbFileLock lock = DbFileLock::forWriting(holder);
        // Closing another descriptor of the same file in this process keeps the lock.
        {
            const PosixFile other(path, PosixFile::Mode::Read);
        }
        EXPECT_FALSE(grantedAtOnce(kWriting));
    }
    // Once the lock object is gone at the end of the block, a new writer is granted at once.
    EXPECT_TRUE(grantedAtOnce(kWriting));
}

TEST_F(DbFileLockTest, AnEmptyFileIsReportedAsDamagedAtOnceEvenWhileAWriterHoldsIt)
{
    // A file gets its name only once its header is on disk: an empty one is
    // never one being made, so the reader does not wait for its writer.
    putFileBytes(path, {});
    const PosixFile holder(path, PosixFile::Mode::ReadWrite);
    const DbFileLock writing = DbFileLock::forWriting(holder);
    const auto start = std::chrono::steady_clock::now();
    try {
        DbFile(path, kLongWait).readHeaderLines();
        FAIL() << "an empty file gave header lines";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("повреждён"))) << e.message().toStdString();
    }
    // The read must end well before kLongWait, showing it did not wait out the held writing lock.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLongWait);
}

TEST_F(DbFileLockTest, AnEmptyFileThatNobodyWritesIsReportedAsDamaged)
{
    putFileBytes(path, {});
    try {
        DbFile(path, kLongWait).readHeaderLines();
        FAIL() << "an empty file gave header lines";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("повреждён"))) << e.message().toStdString();
    }
}

TEST_F(DbFileLockTest, EveryWriteWaitsForAnotherWriterAndLeavesTheFileUntouched)
{
    // kShortWait bounds each refused write, keeping the six refusals quick.
    const DbFile file(path, kShortWait);
    const auto records = readingsFrom(kProduction + 10, 3);
    const std::pair<const char *, std::function<void()>> writes[] = {
        {"header text", [&] { file.rewriteHeaderText(QByteArray(dbfile::kHeaderTextSize, 'x')); }},
        {"growth", [&] { file.grow(kProduction + 100); }},
        {"slots", [&] { file.writeSlots(records, kProduction + 100); }},
        {"transfer copy", [&] { file.writeTransferCopy(kProduction + 100, records); }},
        {"last write time", [&] { file.writeLastWriteTime(45000.5); }},
        {"transfer", [&] { file.writeTransfer(records, kProduction + 100, kProduction + 100, 45000.5); }},
    };
    // The bytes are taken before the lock is held and compared after each refused write, so no
    // refused call may leave any byte changed.
    const QByteArray before = fileBytes(path);
    const PosixFile holder(path, PosixFile::Mode::ReadWrite);
    const DbFileLock lock = DbFileLock::forWriting(holder);
    for (const auto &[name, write] : writes) {
        SCOPED_TRACE(name);
        try {
            write();
            ADD_FAILURE() << "written while another writer held the file";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), busy());
        }
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST_F(DbFileLockTest, HeaderReadsWaitForAHeaderWriteButNotForAWholeTransfer)
{
    const DbFile file(path, kShortWait);
    const std::pair<const char *, std::function<void()>> reads[] = {
        {"header lines", [&] { file.readHeaderLines(); }},
        {"production minute", [&] { file.readProductionMinute(); }},
        {"last write time", [&] { file.readLastWriteTime(); }},
    };
    const PosixFile holder(path, PosixFile::Mode::ReadWrite);
    {
        // The writing lock lives only in this block, so header reads succeed during a whole
        // transfer; the header-write lock below is then taken on the same opening.
        const DbFileLock writing = DbFileLock::forWriting(holder);
        for (const auto &[name, read] : reads)
            EXPECT_NO_THROW(read()) << name;
    }
    const DbFileLock headerWrite = DbFileLock::forHeaderWrite(holder);
    for (const auto &[name, read] : reads) {
        SCOPED_TRACE(name);
        try {
            read();
            ADD_FAILURE() << "read while the header was being written";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), busy());
        }
    }
}

TEST_F(DbFileLockTest, ALastWriteTimeWaitsForReadersOfTheHeader)
{
    const QByteArray before = fileBytes(path);
    const PosixFile reader(path, PosixFile::Mode::Read);
    const DbFileLock reading = DbFileLock::forHeaderRead(reader);
    // Writing the last write time needs a lock that header readers keep out, so it fails after
    // kShortWait and leaves the file as it was.
    EXPECT_THROW(DbFile(path, kShortWait).writeLastWriteTime(45000.5), FileError);
    EXPECT_EQ(fileBytes(path), before);
}
