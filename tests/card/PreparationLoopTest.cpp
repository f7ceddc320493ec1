// Preparation of a real exFAT card: an image on a loop device, mounted with
// exfat-fuse, formatted again by the formatter, given its data file and marker.
#include "card/CardPreparation.h"
#include "card/CardSelection.h"
#include "card/CardVolume.h"
#include "card/MarkerSector.h"
#include "platform/DriveList.h"
#include "platform/ExfatFormatter.h"
#include "platform/RawVolume.h"
#include "support/ScriptedDialogs.h"
#include "support/ExfatLoopVolume.h"
#include "PreparationRecordingView.h"
#include "support/SystemTool.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace th {
namespace {

using test::ExfatLoopVolume;
using test::RecordingView;
using test::ScriptedDialogs;

// Data file sizes are checked in whole pieces of this many bytes.
constexpr qint64 kMiB = 1 << 20;

TEST(PreparationLoop, FormatsCreatesTheFileAndMarksIt)
{
    ExfatLoopVolume card;
    // These tests need a loop device with a mounted exFAT image; without one they are skipped, not
    // failed.
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();
    // Something left from before the preparation, which formatting removes.
    QFile old(QDir(card.mountPoint()).filePath(QStringLiteral("old.txt")));
    // A file made before preparation must be gone afterwards, proving the card was formatted
    // again.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // Exactly one drive entry must come back for the loop device.
    const QList<DriveEntry> entries = DriveList().entries({card.device()}, {});
    ASSERT_EQ(entries.size(), 1);
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(entries.first());
    ExfatFormatter formatter;
    RecordingView view;
    QTemporaryDir work;
    CardPreparation preparation(volume, formatter, view, work.path());

    // Dialog texts are printed on failure, since a message box is the usual way preparation
    // reports why it stopped.
    ASSERT_EQ(preparation.prepare(50), PreparationEnd::Completed) << dialogs.texts().join(u'|').toStdString();

    EXPECT_TRUE(view.lines.contains(QStringLiteral("Форматирование завершено"))) << view.lines.join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(old.fileName()));
    const QString dataFile = QDir(card.mountPoint()).filePath(QStringLiteral("TH_Data.bin"));
    const qint64 size = QFileInfo(dataFile).size();
    ASSERT_GT(size, 0);
    // The file is made of whole MiB pieces; with 50 passed, between 25 and 32 of them are
    // expected.
    EXPECT_EQ(size % kMiB, 0);
    const qint64 pieces = size / kMiB;
    EXPECT_GE(pieces, 25);
    EXPECT_LE(pieces, 32);

    // The marker names the header sector and the end of the file.
    const RawVolume raw = RawVolume::open(card.device(), RawVolume::Mode::ReadOnly);
    SectorBuffer sector{};
    ASSERT_TRUE(raw.readSector(MarkerSector::kSector, sector));
    ASSERT_TRUE(MarkerSector::isValid(sector));
    const MarkerSector marker = MarkerSector::decode(sector);
    // Each MiB piece adds 2048 sectors between the marker's first and end sectors.
    EXPECT_EQ(qint64(marker.endSector), qint64(marker.firstSector) + 2048 * pieces);
    ASSERT_TRUE(raw.readSector(marker.firstSector, sector));
    // The marked first sector holds the data file's header text.
    EXPECT_EQ(std::memcmp(sector.data(), "TH_Data.bin - data file for ThermoHygrometer", 44), 0);
    EXPECT_EQ(view.info.last(), QStringLiteral("Первый и последний сектора файла \"Data.bin\" - %1...%2")
                                    .arg(marker.firstSector)
                                    .arg(marker.endSector));

    // Selecting the card again finds it initialised and empty.
    volume.setSelectedEntry(DriveList().entries({card.device()}, {}).first());
    const CardSelection selection = selectCard(volume);
    EXPECT_TRUE(selection.memoLines.contains(QStringLiteral("Занято секторов - 0")))
        << selection.memoLines.join(u'|').toStdString();

    // The volume is unmounted before the label tool and the check tool run on the raw device; -n
    // asks fsck.exfat for a check that changes nothing.
    ASSERT_TRUE(card.unmount());
    QString label;
    EXPECT_EQ(test::runTool(test::findTool(QStringLiteral("exfatlabel")), {card.device()}, &label), 0);
    EXPECT_TRUE(label.contains(QStringLiteral("TornvelSD"))) << label.toStdString();
    QString check;
    EXPECT_EQ(test::runTool(test::findTool(QStringLiteral("fsck.exfat")), {QStringLiteral("-n"), card.device()},
                            &check),
              0)
        << check.toStdString();
}

TEST(PreparationLoop, PrepareCommandOnANamedLoopDevice)
{
    ExfatLoopVolume card;
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();
    QTemporaryDir work;
    QProcess thservice;
    // The temporary working directory lets the test check that the command leaves no helper files
    // behind.
    thservice.setWorkingDirectory(work.path());
    // --device names the loop device the command may work on, and --yes answers its confirmation.
    thservice.start(test::thserviceProgram(),
                    {QStringLiteral("--device"), card.device(), QStringLiteral("prepare"), card.device(),
                     QStringLiteral("--percent"), QStringLiteral("50"), QStringLiteral("--yes")});
    // Formatting and writing the file can take long, so up to two minutes are allowed.
    ASSERT_TRUE(thservice.waitForFinished(120000));
    const QString out = QString::fromUtf8(thservice.readAllStandardOutput());
    const QString err = QString::fromUtf8(thservice.readAllStandardError());
    // Both output streams are printed on failure.
    ASSERT_EQ(thservice.exitCode(), 0) << out.toStdString() << err.toStdString();
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("Форматирование завершено"))) << out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Выполнено 100%, Создание файла завершено"))) << out.toStdString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Первый и последний сектора файла \"Data.bin\" - ")))
        << out.toStdString();
    // The helper files are gone again.
    EXPECT_TRUE(QDir(work.path()).isEmpty());

    const RawVolume raw = RawVolume::open(card.device(), RawVolume::Mode::ReadOnly);
    SectorBuffer sector{};
    ASSERT_TRUE(raw.readSector(MarkerSector::kSector, sector));
    EXPECT_TRUE(MarkerSector::isValid(sector));
}

TEST(PreparationLoop, PrepareCommandRefusesAnUnnamedLoopDevice)
{
    ExfatLoopVolume card;
    if (!card.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << card.skipReason().toStdString();
    QProcess thservice;
    // Without --device naming the loop device, prepare must refuse with exit code 1.
    thservice.start(test::thserviceProgram(), {QStringLiteral("prepare"), card.device(), QStringLiteral("--yes")});
    ASSERT_TRUE(thservice.waitForFinished(60000));
    EXPECT_EQ(thservice.exitCode(), 1);
    const RawVolume raw = RawVolume::open(card.device(), RawVolume::Mode::ReadOnly);
    SectorBuffer sector{};
    ASSERT_TRUE(raw.readSector(MarkerSector::kSector, sector));
    // A refused command must not have written a valid marker.
    EXPECT_FALSE(MarkerSector::isValid(sector));
}

} // namespace
} // namespace th
