// A data folder on a real disk that is full or read-only (a small loop-mounted
// file system, which stops root too): the transfer ends with a message naming
// the database file and the cause, the block stays unrecorded on the card,
// the file keeps a whole header and no misplaced record, and once the fault is
// gone a transfer records everything.
#include "SimulatedTransfer.h"

#include "database/ActualHeader.h"
#include "database/DbFile.h"
#include "database/InstrumentRegistry.h"
#include "database/NewInstrumentEntry.h"
#include "support/ExfatLoopVolume.h"
#include "support/LoopFileSystem.h"

#include <QFileInfo>

#include <optional>

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

constexpr int kDays = 2;
constexpr char kDiskFull[] = "нет места на диске";
constexpr char kReadOnly[] = "диск доступен только для чтения";

class DataFolderFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cardDir.isValid());
        simulated = CardSimulator(options).writeFile(cardFile());
        reference = referenceDbFile(simulated.bytes, options.instrumentNumber);
    }

    QString cardFile() const { return cardDir.filePath(QStringLiteral("TH_Data.bin")); }
    QString dbFile(const QString &folder) const
    {
        return folder + QLatin1Char('/') + options.instrumentNumber + QStringLiteral(".THD");
    }

    // Registers the instrument as a transfer would, before the fault.
    void registerInstrument(const QString &folder) const
    {
        const ActualHeader actual = processActualHeader(cardFile(), simulated.blocks.first().headerSector);
        const NewInstrumentEntry entry{QStringLiteral("Склад №2"), QStringLiteral("ООО \"Ромашка\""),
                                       QStringLiteral("Иванов И.И.")};
        DbFile(dbFile(folder)).create(entry.newDBRecordHeader(actual.header));
    }

    // The first block failed on the file for the reason given; nothing on the
    // card changed and the database file, if any, holds nothing misplaced.
    void expectFailedCleanly(const QString &error, const QString &folder, const char *reason) const
    {
        EXPECT_TRUE(error.contains(dbFile(folder) + QStringLiteral(": ") + QString::fromUtf8(reason)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(
            QStringLiteral("Блок данных №1 не записан в базу данных и не отмечен на карте как записанный.")))
            << error.toStdString();
        EXPECT_TRUE(cardUntouched(cardFile(), simulated));
        if (QFileInfo::exists(dbFile(folder))) {
            const QByteArray bytes = bytesOf(dbFile(folder));
            expectNothingMisplaced(bytes, reference);
            EXPECT_EQ(bytes.mid(dbfile::kLastWriteTimeOffset, dbfile::kLastWriteTimeSize),
                      QByteArray(dbfile::kLastWriteTimeSize, '\0'))
                << "no transfer is recorded in the header";
        }
    }

    void expectRecovered(const QString &folder) const
    {
        EXPECT_EQ(transferAll(cardFile(), folder), QString());
        EXPECT_TRUE(everyBlockRecorded(cardFile()));
        EXPECT_TRUE(bytesOf(dbFile(folder)) == reference) << "the database file differs from an undisturbed transfer's";
    }

    const SimulationOptions options = simulatedDays(kDays);
    QTemporaryDir cardDir;
    SimulatedCard simulated;
    QByteArray reference;
};

enum class Fault { DiskFull, ReadOnly };

struct FaultCase
{
    const char *name;
    Fault fault;
    bool registered; // the database file exists before the fault
    const char *reason;
    // Whether the file is there afterwards; either way on a full disk, where
    // the header of a new file may still find room when its slots do not.
    std::optional<bool> fileAfterwards;
};

const FaultCase kFaultCases[] = {
    {"slots written on a full disk", Fault::DiskFull, true, kDiskFull, true},
    {"registration on a full disk", Fault::DiskFull, false, kDiskFull, std::nullopt},
    {"an existing file on a read-only disk", Fault::ReadOnly, true, kReadOnly, true},
    {"registration on a read-only disk", Fault::ReadOnly, false, kReadOnly, false},
};

TEST_F(DataFolderFaultTest, FullOrReadOnlyDiskStopsTheTransferAndNothingIsLost)
{
    for (const FaultCase &c : kFaultCases) {
        SCOPED_TRACE(c.name);
        // A fresh card each time: the case before has marked its blocks.
        simulated = CardSimulator(options).writeFile(cardFile());
        LoopFileSystem disk;
        if (!disk.skipReason().isEmpty())
            GTEST_SKIP() << "skipped: " << disk.skipReason().toStdString();
        if (c.registered)
            registerInstrument(disk.path());
        const QByteArray before = bytesOf(dbFile(disk.path()));
        ASSERT_TRUE(c.fault == Fault::DiskFull ? disk.fill() : disk.setReadOnly(true));

        expectFailedCleanly(transferAll(cardFile(), disk.path()), disk.path(), c.reason);
        if (c.fileAfterwards) {
            EXPECT_EQ(QFileInfo::exists(dbFile(disk.path())), *c.fileAfterwards);
        }
        if (c.fault == Fault::ReadOnly) {
            EXPECT_EQ(bytesOf(dbFile(disk.path())), before);
        }

        ASSERT_TRUE(c.fault == Fault::DiskFull ? disk.freeSpace() : disk.setReadOnly(false));
        expectRecovered(disk.path());
    }
}

TEST_F(DataFolderFaultTest, HeaderEditOnAReadOnlyDiskIsRefusedAndTheHeaderKept)
{
    LoopFileSystem disk;
    if (!disk.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << disk.skipReason().toStdString();
    registerInstrument(disk.path());
    const QString path = dbFile(disk.path());
    const QStringList lines = DbFile(path).readHeaderLines();
    const QByteArray before = bytesOf(path);
    ASSERT_TRUE(disk.setReadOnly(true));
    ScriptedDialogs dialogs;
    try {
        InstrumentRegistry::storeDetails(path, lines, QStringLiteral("Цех"), QStringLiteral("АО"),
                                         QStringLiteral("Петров"), dialogs);
        ADD_FAILURE() << "the header was stored";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Не удалось открыть файл базы данных %1: %2").arg(path, QString::fromUtf8(kReadOnly)));
    }
    EXPECT_EQ(bytesOf(path), before);

    ASSERT_TRUE(disk.setReadOnly(false));
    ASSERT_TRUE(InstrumentRegistry::storeDetails(path, lines, QStringLiteral("Цех"), QStringLiteral("АО"),
                                                 QStringLiteral("Петров"), dialogs));
    EXPECT_EQ(DbFile(path).readHeaderLines().mid(dbfile::LocationLine, 3),
              QStringList({QStringLiteral("Цех"), QStringLiteral("АО"), QStringLiteral("Петров")}));
}

// exFAT keeps no holes in files: the growth of the file takes real space, and
// fails before any slot is written when the disk has too little.
TEST_F(DataFolderFaultTest, GrowthBeyondTheFreeSpaceOfAnExfatDisk)
{
    constexpr qint64 kFillerBytes = qint64(40) << 20; // the file grows by some 34 MiB on a 64 MiB disk
    ExfatLoopVolume disk;
    if (!disk.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << disk.skipReason().toStdString();
    const QString folder = QFileInfo(disk.mountPoint()).canonicalFilePath();
    registerInstrument(folder);
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_TRUE(filler.resize(kFillerBytes));
    filler.close();

    expectFailedCleanly(transferAll(cardFile(), folder), folder, kDiskFull);
    EXPECT_EQ(QFileInfo(dbFile(folder)).size(), dbfile::kHeaderSize);

    ASSERT_TRUE(filler.remove());
    expectRecovered(folder);
}

} // namespace
