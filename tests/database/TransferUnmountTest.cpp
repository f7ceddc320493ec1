// A card pulled out in the middle of a transfer: the card's exFAT volume on a
// loop device is unmounted after the first block. Nothing is marked on the
// card that is not safely in the database, nothing is written into the bare
// mount folder, and a second transfer after mounting again records it all.
#include "SimulatedTransfer.h"

#include "support/ExfatLoopVolume.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

constexpr int kDays = 4; // one block a day

QString blockNotWritten(int number)
{
    return QStringLiteral("Блок данных №%1 не записан в базу данных и не отмечен на карте как записанный.").arg(number);
}

TEST(TransferUnmountTest, CardUnmountedAfterTheFirstBlockKeepsEveryBlockUnrecorded)
{
    ExfatLoopVolume card;
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();
    const QString mountPoint = QFileInfo(card.mountPoint()).canonicalFilePath();
    const QString cardFile = mountPoint + QStringLiteral("/TH_Data.bin");
    const SimulationOptions options = simulatedDays(kDays);
    const SimulatedCard simulated = CardSimulator(options).writeFile(cardFile);
    ASSERT_EQ(simulated.blocks.size(), kDays);
    const QByteArray reference = referenceDbFile(simulated.bytes, options.instrumentNumber);
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString dbFile = data.filePath(options.instrumentNumber + QStringLiteral(".THD"));

    HookedProgress progress;
    progress.afterBlock = [&](int number) {
        if (number == 1) {
            EXPECT_TRUE(card.unmount());
        }
    };
    const QString error = transferAll(cardFile, data.path(), progress);

    // The message names the card file, says which block never reached the
    // database and that the first one, written, could not be marked.
    EXPECT_TRUE(error.contains(QStringLiteral("Не удалось открыть файл \"") + cardFile
                               + QStringLiteral("\": файл не найден: карта извлечена или её том не смонтирован")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(blockNotWritten(2))) << error.toStdString();
    EXPECT_TRUE(
        error.contains(QStringLiteral("Блок данных №1 записан в базу данных, но не отмечен на карте как записанный")))
        << error.toStdString();
    EXPECT_EQ(progress.visited, QList<int>{1});
    EXPECT_FALSE(progress.lines.contains(QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН")));
    // No card file made up in the empty folder the volume left behind.
    EXPECT_TRUE(QDir(mountPoint).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // The first block is whole in the database, every record in its slot, the header sound.
    const QByteArray written = bytesOf(dbFile);
    EXPECT_EQ(expectNothingMisplaced(written, reference), 2 * simulated.blocks.first().readingCount)
        << "the first block's slots and its transfer copy";

    ASSERT_TRUE(card.mount());
    EXPECT_TRUE(cardUntouched(cardFile, simulated));

    EXPECT_EQ(transferAll(cardFile, data.path()), QString());
    EXPECT_TRUE(everyBlockRecorded(cardFile));
    EXPECT_TRUE(bytesOf(dbFile) == reference) << "the database file differs from an undisturbed transfer's";
}

} // namespace
