// A card pulled out while the real program writes the recorded flags of the
// blocks it has just put into the database: the card is an exFAT volume on a
// loop device, watched with fanotify, and taken out (its file system process
// ends) as the program goes to read the header of block 20. The message names
// exactly the blocks whose flags were not written; once the card is back,
// the flags written before are there, nothing is lost, and a second transfer
// brings the database file to what an undisturbed transfer makes.
#include "SimulatedTransfer.h"

#include "database/DbFileLayout.h"
#include "support/ExfatLoopVolume.h"
#include "support/ProgramRun.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <thread>
#include <unistd.h>

using namespace th;
using namespace th::test;

namespace {

constexpr int kBlocks = 30;
constexpr int kDaysPerBlock = 3; // a block longer than a file read buffer, so every flag is read anew
constexpr int kMarkedBeforePull = 19;

// Watches a file: counts the writes into it and, at the first read after a
// given number of writes, pulls the card before the read may go on.
class PullAtRead
{
public:
    PullAtRead(const QString &file, int writes, ExfatLoopVolume &card)
        : m_writes(writes)
        , m_card(card)
    {
        m_fd = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
        if (m_fd < 0
            || ::fanotify_mark(m_fd, FAN_MARK_ADD, FAN_ACCESS_PERM | FAN_MODIFY, AT_FDCWD,
                               QFile::encodeName(file).constData())
                   != 0) {
            m_skipReason = QStringLiteral("fanotify is not available: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_thread = std::thread([this] { watch(); });
    }
    ~PullAtRead()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    const QString &skipReason() const { return m_skipReason; }
    bool pulled() const { return m_pulled; }
    // The writes seen before the card was pulled.
    int writesBeforePull() const { return m_writesSeen; }

private:
    void watch()
    {
        alignas(fanotify_event_metadata) char buffer[4096];
        // Reads after the pull are let through too: they fail on the card that is gone.
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            auto *event = reinterpret_cast<fanotify_event_metadata *>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->mask & FAN_MODIFY)
                    ++m_writesSeen;
                if (event->mask & FAN_ACCESS_PERM) {
                    if (!m_pulled && m_writesSeen >= m_writes)
                        m_pulled = m_card.pull();
                    const fanotify_response allow{event->fd, FAN_ALLOW};
                    [[maybe_unused]] const ssize_t n = ::write(m_fd, &allow, sizeof allow);
                }
                if (event->fd >= 0)
                    ::close(event->fd);
            }
        }
    }

    int m_writes;
    ExfatLoopVolume &m_card;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pulled{false};
    std::atomic<int> m_writesSeen{0};
    QString m_skipReason;
};

QList<bool> recordedFlags(const QString &cardFile)
{
    QList<bool> flags;
    for (const WalkedBlock &b : walkBlocks(cardFile).blocks)
        flags << b.header.isRecorded();
    return flags;
}

QString numbers(int from, int to)
{
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << QStringLiteral("№%1").arg(n);
    return texts.join(QStringLiteral(", "));
}

// The database file without its last write time, which differs from run to run.
QByteArray withoutWriteTime(QByteArray bytes)
{
    if (bytes.size() >= dbfile::kReservedOffset)
        bytes.replace(dbfile::kLastWriteTimeOffset, dbfile::kLastWriteTimeSize,
                      QByteArray(dbfile::kLastWriteTimeSize, 0));
    return bytes;
}

TEST(TransferCardPulledTest, TheFlagsNotWrittenAreNamedExactlyAndNothingIsLost)
{
    ExfatLoopVolume card;
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();
    const QString mountPoint = QFileInfo(card.mountPoint()).canonicalFilePath();
    const QString cardFile = mountPoint + QStringLiteral("/TH_Data.bin");
    SimulationOptions options;
    options.startDate = QDate(2018, 11, 1);
    options.days = kBlocks * kDaysPerBlock;
    options.minutesPerBlock = kDaysPerBlock * kMinutesPerDay;
    const SimulatedCard simulated = CardSimulator(options).writeFile(cardFile);
    ASSERT_EQ(simulated.blocks.size(), kBlocks);
    const QByteArray reference = referenceDbFile(simulated.bytes, options.instrumentNumber);
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString dbFile = data.filePath(options.instrumentNumber + QStringLiteral(".THD"));
    const QStringList transfer{QStringLiteral("--settings"), data.filePath(QStringLiteral("t.ini")),
                               QStringLiteral("--data"),     data.path(),
                               QStringLiteral("transfer"),   mountPoint,
                               QStringLiteral("--location"), QStringLiteral("Склад №2"),
                               QStringLiteral("--company"),  QStringLiteral("ООО \"Ромашка\""),
                               QStringLiteral("--person"),   QStringLiteral("Иванов И.И.")};

    ProgramRun first;
    int marked = 0;
    {
        PullAtRead pull(cardFile, kMarkedBeforePull, card);
        if (!pull.skipReason().isEmpty())
            GTEST_SKIP() << "skipped: " << pull.skipReason().toStdString();
        first = runThservice(transfer);
        ASSERT_TRUE(pull.pulled()) << "the card was not pulled: " << first.err.toStdString();
        marked = pull.writesBeforePull();
    }
    ASSERT_GE(marked, kMarkedBeforePull);
    ASSERT_LT(marked, kBlocks);

    EXPECT_EQ(first.code, 1);
    const QString notMarked =
        QStringLiteral("Блоки данных %1 записаны в базу данных, но не отмечены на карте как записанные: ")
            .arg(numbers(marked + 1, kBlocks));
    EXPECT_TRUE(first.err.startsWith(notMarked)) << first.err.toStdString();
    // The flags written before are either confirmed (their blocks' lines are
    // shown) or, when the card that is gone could not be flushed, said to be unconfirmed.
    const QString unconfirmed = QStringLiteral("отмечены на карте, но отметки не подтверждены картой: ");
    if (first.err.contains(unconfirmed)) {
        EXPECT_TRUE(first.err.contains(
            QStringLiteral("Блоки данных %1 записаны в базу данных и ").arg(numbers(1, marked)) + unconfirmed))
            << first.err.toStdString();
    } else {
        EXPECT_EQ(first.out.count(QStringLiteral("Блок успешно записан")), marked);
    }
    EXPECT_FALSE(first.out.contains(QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 30.")));
    // Every reading is in the database, whatever the card's flags say.
    EXPECT_TRUE(withoutWriteTime(bytesOf(dbFile)) == withoutWriteTime(reference));

    ASSERT_TRUE(card.unmount());
    ASSERT_TRUE(card.mount());
    QList<bool> expected(kBlocks, false);
    for (int i = 0; i < marked; ++i)
        expected[i] = true;
    EXPECT_EQ(recordedFlags(cardFile), expected) << "the flags on the card are not those the message told";

    const ProgramRun second = runThservice(transfer);
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.last(),
              QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: %1.").arg(kBlocks - marked));
    EXPECT_TRUE(everyBlockRecorded(cardFile));
    EXPECT_TRUE(withoutWriteTime(bytesOf(dbFile)) == withoutWriteTime(reference));
}

} // namespace
