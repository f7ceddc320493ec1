/*
 * Runs the thservice program against one data folder shared by two card folders, checking the file
 * lock around a database file. SetUp writes both simulated cards and sums their readings, and
 * registerInstrument makes the database file from card A's first block before the transfers under
 * test. Tests either run the program to the end or start it as a QProcess and finish it later.
 * They hold the lock themselves through PosixFile and DbFileLock so the program meets a busy file.
 * Each test then checks the exit code, the messages and the recorded flags on the cards. Where
 * both cards went in, it also checks that every reading lies once in its own slot.
 */
#include "CollectedStream.h"
#include "DbTestFile.h"

#include "card/BlockWalk.h"
#include "card/CardFileLayout.h"
#include "card/CardSimulator.h"
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbFileLock.h"
#include "database/PosixFile.h"
#include "database/TransferTexts.h"

#include "support/ProgramRun.h"
#include "support/BuildTree.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

using namespace th;
using th::test::fileBytes;
using th::test::ProgramRun;

namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
// Days per card, and also the number of flags allFlags builds, so the flag checks take each card
// to hold one block per day.
constexpr int kDaysPerCard = 12;
// Long enough for the program to start and reach the held lock.
constexpr unsigned long kHoldMs = 1500;

// A data folder shared by two "computers", each with its own card of the same
// instrument: card A holds the days before those of card B.
class SharedDataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        writeCard(cardA(), QDate(2019, 3, 1));
        // Card B starts the day after card A's last day, 12 days after 1 March. The cards'
        // readings therefore never share a minute, and the distinct-minute count can equal the
        // total.
        writeCard(cardB(), QDate(2019, 3, 1).addDays(kDaysPerCard));
    }

    QString cardA() const { return root.filePath(QStringLiteral("cardA")); }
    QString cardB() const { return root.filePath(QStringLiteral("cardB")); }
    QString data() const { return root.filePath(QStringLiteral("Data")); }
    QString dbPath() const { return data() + QLatin1Char('/') + kNumber + QLatin1String(dbfile::kFileSuffix); }
    static QString cardFile(const QString &card) { return QDir(card).filePath(QLatin1String(cardfile::kFileName)); }

    void writeCard(const QString &folder, const QDate &start)
    {
        SimulationOptions options;
        options.instrumentNumber = kNumber;
        options.startDate = start;
        options.days = kDaysPerCard;
        options.productionDate = QDate(2018, 12, 1);
        ASSERT_TRUE(QDir().mkpath(folder));
        // SetUp calls this for both cards, so readingCount ends as the total of both, the number
        // of slots expected to be filled.
        for (const SimulatedBlock &b : CardSimulator(options).writeFile(cardFile(folder)).blocks)
            readingCount += b.readingCount;
    }

    QStringList arguments(const QStringList &command) const
    {
        // Every run of a test uses the same settings file inside the temporary root and the same
        // data folder.
        return QStringList{QStringLiteral("--settings"), root.filePath(QStringLiteral("thservice.ini")),
                           QStringLiteral("--data"), data()}
               + command;
    }

    ProgramRun run(const QStringList &command) const { return th::test::runThservice(arguments(command)); }

    // Starts the program without waiting for it.
    void start(QProcess &process, const QStringList &command) const
    {
        process.start(test::thserviceProgram(), arguments(command));
        ASSERT_TRUE(process.waitForStarted());
    }

    static ProgramRun finish(QProcess &process)
    {
        ProgramRun r;
        // A run still going after 60 seconds is killed and a default ProgramRun is returned, so
        // the test fails on its checks instead of hanging.
        if (!process.waitForFinished(60'000)) {
            process.kill();
            process.waitForFinished();
            return r;
        }
        // A crash gives code -1, which matches neither 0 nor 1 in the checks.
        r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Empty lines are dropped from standard output before the tests compare it.
        r.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // Registers the instrument by transferring the first block of card A.
    void registerInstrument() const
    {
        // Block 1 of card A, with location, company and person, creates the file and its header,
        // so later transfers of either card find the instrument already registered.
        const ProgramRun r = run({QStringLiteral("transfer"), cardA(), QStringLiteral("--block"), QStringLiteral("1"),
                                  QStringLiteral("--location"), QStringLiteral("Склад"), QStringLiteral("--company"),
                                  QStringLiteral("ООО"), QStringLiteral("--person"), QStringLiteral("Иванов")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    static QList<bool> recordedFlags(const QString &card)
    {
        QList<bool> flags;
        // One flag per block of the card, true once the block is marked as recorded.
        for (const WalkedBlock &b : walkBlocks(cardFile(card)).blocks)
            flags << b.header.isRecorded();
        return flags;
    }

    static QList<bool> allFlags(bool value) { return QList<bool>(kDaysPerCard, value); }

    QString busyText() const
    {
        // The text the program writes when the lock stays taken; the tests match it at the start
        // of standard error.
        return QStringLiteral("Файл %1 занят другой программой или другим компьютером. Повторите попытку позже.")
            .arg(dbPath());
    }

    // Every reading of both cards lies in its own slot, and no other slot
    // holds anything: nothing lost, doubled or misplaced.
    void expectEveryReadingOnceInItsSlot() const
    {
        // Reads the file once, then checks bytes in memory.
        const QByteArray db = fileBytes(dbPath());
        const DeviceMinute production = DbFile(dbPath()).readProductionMinute();
        std::set<DeviceMinute> minutes;
        int misplaced = 0;
        for (const QString &card : {cardA(), cardB()}) {
            for (const WalkedBlock &b : walkBlocks(cardFile(card)).blocks) {
                for (const MinuteRecord &r : test::collectStream(cardFile(card), b.headerSector, production).records) {
                    // Each reading's slot follows from its minute and the production minute in the
                    // file's header; the assert stops before reading past the end.
                    const qint64 offset = dbfile::slotOffset(r.minute, production);
                    ASSERT_LE(offset + dbfile::kRecordSize, db.size());
                    misplaced += MinuteRecord::decode(db.constData() + offset) == r ? 0 : 1;
                    // Collecting minutes in a set counts a repeated minute once, so the size check
                    // below exposes doubled readings.
                    minutes.insert(r.minute);
                }
            }
        }
        EXPECT_EQ(misplaced, 0);
        ASSERT_EQ(static_cast<int>(minutes.size()), readingCount);
        // end lies just past the slot of the latest reading. Filled slots are counted from the
        // header up to end, so a record anywhere but the readings' own slots raises the count;
        // slots after end are not checked.
        const qint64 end = dbfile::slotOffset(*minutes.rbegin(), production) + dbfile::kRecordSize;
        int filled = 0;
        for (qint64 offset = dbfile::kHeaderSize; offset < end; offset += dbfile::kRecordSize)
            filled += MinuteRecord::decode(db.constData() + offset).isEmpty() ? 0 : 1;
        EXPECT_EQ(filled, readingCount);
    }

    QTemporaryDir root;
    int readingCount = 0;
};

} // namespace

TEST_F(SharedDataFolderTest, TwoTransfersIntoOneFileAtOnceRecordEveryReadingOnceInItsSlot)
{
    registerInstrument();
    // The header up to the last write time must come through both transfers unchanged.
    const QByteArray fixedHeader = fileBytes(dbPath()).left(dbfile::kLastWriteTimeOffset);
    // before and after bracket both runs, and the checks below widen them by 1/kMinutesPerDay.
    const DateTime before = toDateTime(QDateTime::currentDateTime());

    QProcess first;
    QProcess second;
    // Both programs are started before either is waited on, so they can meet at the lock.
    start(first, {QStringLiteral("transfer"), cardA()});
    start(second, {QStringLiteral("transfer"), cardB()});
    const ProgramRun runs[] = {finish(first), finish(second)};
    const QString cards[] = {cardA(), cardB()};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cards[i].toStdString());
        // A run that ended with 0 needs nothing more; any other run must be the busy case, and its
        // rerun must finish the blocks.
        if (runs[i].code == 0)
            continue;
        // Meeting the other transfer for longer than the wait is allowed: the block stays for a rerun.
        EXPECT_EQ(runs[i].code, 1);
        EXPECT_TRUE(runs[i].err.startsWith(busyText())) << runs[i].err.toStdString();
        const ProgramRun rerun = run({QStringLiteral("transfer"), cards[i]});
        EXPECT_EQ(rerun.code, 0) << rerun.err.toStdString();
    }
    const DateTime after = toDateTime(QDateTime::currentDateTime());

    // After any reruns, every block of both cards is marked.
    EXPECT_EQ(recordedFlags(cardA()), allFlags(true));
    EXPECT_EQ(recordedFlags(cardB()), allFlags(true));
    EXPECT_EQ(fileBytes(dbPath()).left(dbfile::kLastWriteTimeOffset), fixedHeader);
    const DateTime lastWrite = DbFile(dbPath()).readLastWriteTime();
    EXPECT_GE(lastWrite, before - 1.0 / kMinutesPerDay);
    EXPECT_LE(lastWrite, after + 1.0 / kMinutesPerDay);
    expectEveryReadingOnceInItsSlot();
}

TEST_F(SharedDataFolderTest, ATransferMeetingAHeldFileWaitsThenReportsItBusyAndARerunRecordsTheBlocks)
{
    registerInstrument();
    const QByteArray before = fileBytes(dbPath());
    {
        // The test holds a write lock for the whole blocking run, so the program's wait runs out.
        const PosixFile holder(dbPath(), PosixFile::Mode::ReadWrite);
        const DbFileLock lock = DbFileLock::forWriting(holder);
        const ProgramRun r = run({QStringLiteral("transfer"), cardB()});
        EXPECT_EQ(r.code, 1);
        // Standard error holds the busy text and then a line saying block 1 was neither written
        // nor marked; standard output shows only the start of block 1.
        EXPECT_EQ(r.err, busyText()
                             + QStringLiteral("\nБлок данных №1 не записан в базу данных и не отмечен на "
                                              "карте как записанный.\n"));
        EXPECT_EQ(r.out, (QStringList{transfertext::blankLine(), transfertext::blockStarted(1)}));
    }
    // Leaving the scope released the lock; the failed run marked no block and changed no byte of
    // the file.
    EXPECT_EQ(recordedFlags(cardB()), allFlags(false));
    EXPECT_EQ(fileBytes(dbPath()), before);

    const ProgramRun rerun = run({QStringLiteral("transfer"), cardB()});
    EXPECT_EQ(rerun.code, 0) << rerun.err.toStdString();
    EXPECT_EQ(recordedFlags(cardB()), allFlags(true));
}

TEST_F(SharedDataFolderTest, ATransferWaitsForAHolderThatLetsGoInTime)
{
    registerInstrument();
    QProcess transfer;
    {
        const PosixFile holder(dbPath(), PosixFile::Mode::ReadWrite);
        const DbFileLock lock = DbFileLock::forWriting(holder);
        // The transfer starts while the lock is held; the sleep keeps it held for kHoldMs, then
        // the scope ends and releases it.
        start(transfer, {QStringLiteral("transfer"), cardB()});
        QThread::msleep(kHoldMs);
    }
    // The lock was released within the program's wait, so the transfer ends with 0 and marks every
    // block.
    const ProgramRun r = finish(transfer);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(recordedFlags(cardB()), allFlags(true));
}

TEST_F(SharedDataFolderTest, DetailsWaitWhileTheHeaderIsWrittenAndReportABusyFile)
{
    registerInstrument();
    {
        const PosixFile holder(dbPath(), PosixFile::Mode::ReadWrite);
        // A header-write lock also keeps details from reading; the run reports the busy file and
        // prints nothing.
        const DbFileLock lock = DbFileLock::forHeaderWrite(holder);
        const ProgramRun r = run({QStringLiteral("details"), kNumber});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, busyText() + QLatin1Char('\n'));
        EXPECT_TRUE(r.out.isEmpty());
    }
    const ProgramRun r = run({QStringLiteral("details"), kNumber});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Once the lock is released, the second line of details is the location given at registration.
    EXPECT_EQ(r.out.value(1), QStringLiteral("Месторасположение ТермоГигрометра: Склад"));
}
