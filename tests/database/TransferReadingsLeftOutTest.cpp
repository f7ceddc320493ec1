// Readings that a transfer leaves out of their slots, run by the real program:
// readings after 00:00 tomorrow are counted on one line of their block, and a
// damaged time word far in the future does not make the database file grow
// to it (on an exFAT data folder those bytes would really be written).
#include "DbTestFile.h"
#include "TransferTestCard.h"

#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "support/ExfatLoopVolume.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const DeviceMinute kProduction = minuteOf({2019, 2, 9});

ProgramRun transfer(const QString &cardFolder, const QString &dataFolder, const QString &settings)
{
    return runThservice({QStringLiteral("--settings"), settings, QStringLiteral("--data"), dataFolder,
                         QStringLiteral("transfer"), cardFolder, QStringLiteral("--location"), QStringLiteral("Склад"),
                         QStringLiteral("--company"), QStringLiteral("ООО"), QStringLiteral("--person"),
                         QStringLiteral("Иванов")});
}

QString lateLine(int count)
{
    return QStringLiteral("Не записаны показания: позже 00:00 завтрашнего дня - %1 (их перенесёт \"Все блоки\", "
                          "когда часы ПК и ТГ будут верны)")
        .arg(count);
}

// The slots from first on that hold a record, counted up to the end of the file.
int filledSlotsFrom(const QByteArray &db, DeviceMinute first, int count)
{
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 offset = dbfile::slotOffset(first + static_cast<DeviceMinute>(i), kProduction);
        if (offset + dbfile::kRecordSize <= db.size() && !MinuteRecord::decode(db.constData() + offset).isEmpty())
            ++filled;
    }
    return filled;
}

TEST(TransferReadingsLeftOutTest, ReadingsAfterMidnightTomorrowAreCountedOnTheBlocksLine)
{
    // Readings from 23:00 today for 25 hours: those up to 00:00 tomorrow go
    // into their slots, the rest come from a clock set wrong.
    TransferFolders folders;
    const DeviceMinute start = minuteOf(QDate::currentDate(), 23, 0);
    constexpr int kReadings = 1500;
    constexpr int kAccepted = 61;
    CardFileBuilder builder;
    const QList<Word48> words = wordsFrom(start, kReadings);
    builder.appendBlock(headerFor(TestInstrument{}, words), words);
    folders.writeCard(builder);

    const ProgramRun r = transfer(QFileInfo(folders.cardFile()).path(), folders.dataFolder(),
                                  folders.root.filePath(QStringLiteral("thservice.ini")));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const qsizetype written = r.out.indexOf(QStringLiteral("Блок успешно записан"));
    ASSERT_GE(written, 1) << r.out.join(u'\n').toStdString();
    EXPECT_TRUE(r.out.at(written - 2).startsWith(QStringLiteral("Блок данных с Термогигрометра ")));
    EXPECT_EQ(r.out.at(written - 1), lateLine(kReadings - kAccepted));
    EXPECT_EQ(r.out.last(), QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 1."));
    EXPECT_EQ(folders.recordedFlag(1), 1) << "the block is marked as it always was";

    const QByteArray db = fileBytes(folders.dbPath(kNumber));
    EXPECT_EQ(filledSlotsFrom(db, start, kReadings), kAccepted);
    // Grown for the last reading written, the copy of all records after it.
    const DeviceMinute lastWritten = start + kAccepted - 1;
    const qint64 grown = 512 + 512 * ((16 * static_cast<qint64>(lastWritten)) / 512 + 2);
    EXPECT_EQ(db.size(), std::max(grown, 512 + 16 * static_cast<qint64>(lastWritten) + 16 * kReadings));
}

TEST(TransferReadingsLeftOutTest, ADamagedTimeWordFarInTheFutureDoesNotGrowTheFile)
{
    // The data folder is a small exFAT volume: growing the file to the damaged
    // word's day 65535 (about 1.5 GB) would not even fit on it.
    ExfatLoopVolume volume(qint64(128) << 20);
    if (!volume.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << volume.skipReason().toStdString();
    const QString dataFolder = volume.mountPoint() + QStringLiteral("/Data");
    ASSERT_TRUE(QDir().mkpath(dataFolder));

    TransferFolders folders;
    const DeviceMinute start = minuteOf({2019, 3, 1}, 8, 0);
    constexpr int kGood = 100;
    constexpr int kLate = 50;
    QList<Word48> words = wordsFrom(start, kGood);
    words << settingAt(DeviceMinute{65535} * kMinutesPerDay);
    for (int i = 0; i < kLate; ++i)
        words << readingWord(i);
    CardFileBuilder builder;
    builder.appendBlock(headerFor(TestInstrument{}, words), words);
    folders.writeCard(builder);

    const ProgramRun r = transfer(QFileInfo(folders.cardFile()).path(), dataFolder,
                                  folders.root.filePath(QStringLiteral("thservice.ini")));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(lateLine(kLate))) << r.out.join(u'\n').toStdString();
    EXPECT_EQ(folders.recordedFlag(1), 1);

    const QString dbPath = dataFolder + QLatin1Char('/') + kNumber + QStringLiteral(".THD");
    const QByteArray db = fileBytes(dbPath);
    EXPECT_EQ(filledSlotsFrom(db, start, kGood), kGood);
    // Grown for the last good reading, the copy of all 150 records after it.
    const DeviceMinute lastWritten = start + kGood - 1;
    const qint64 grown = 512 + 512 * ((16 * static_cast<qint64>(lastWritten)) / 512 + 2);
    const qint64 copyEnd = 512 + 16 * static_cast<qint64>(lastWritten) + 16 * (kGood + kLate);
    EXPECT_EQ(db.size(), std::max(grown, copyEnd));
    EXPECT_EQ(DbFile(dbPath).lastRecordedMinute(), DeviceMinute{65535} * kMinutesPerDay + kLate - 1)
        << "the file's last record is the block's last, as a transfer copy ends";
}

} // namespace
