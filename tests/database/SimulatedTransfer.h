#pragma once

#include "TransferTestCard.h"

#include "card/BlockWalk.h"
#include "card/CardSimulator.h"
#include "common/Errors.h"
#include "database/DbFileLayout.h"
#include "database/Transfer.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace th::test {

// Transfers of simulated cards for the fault tests: the faulted run, the run
// after the fault is gone, and an undisturbed run of the same card into a
// folder of its own, whose database file the others are held against.
inline const QDateTime kTransferTime{QDate(2019, 3, 1), QTime(9, 0)};

inline SimulationOptions simulatedDays(int days)
{
    SimulationOptions options;
    options.days = days;
    return options;
}

// Recorded progress that also calls a hook after each block it visits.
class HookedProgress : public RecordedProgress
{
public:
    void blockVisited(int blockNumber) override
    {
        RecordedProgress::blockVisited(blockNumber);
        if (afterBlock)
            afterBlock(blockNumber);
    }

    std::function<void(int)> afterBlock;
};

// Transfers every new block of the card, registering new instruments as
// ScriptedRegistration does; the error's message, empty when all went through.
inline QString transferAll(const QString &cardFile, const QString &dataFolder, TransferProgress &progress)
{
    ScriptedDialogs dialogs;
    ScriptedRegistration registration;
    const FixedClock clock{kTransferTime};
    Transfer transfer(dialogs, registration, progress, clock);
    transfer.setCardFile(cardFile);
    transfer.setDataFolder(dataFolder);
    try {
        transfer.transferNewBlocks(transferBlocksOf(walkBlocks(cardFile)));
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

inline QString transferAll(const QString &cardFile, const QString &dataFolder)
{
    RecordedProgress progress;
    return transferAll(cardFile, dataFolder, progress);
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The database file that an undisturbed transfer of the card makes.
inline QByteArray referenceDbFile(const QByteArray &cardBytes, const QString &number)
{
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("TH_Data.bin"));
    QFile file(card);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(cardBytes), cardBytes.size());
    file.close();
    EXPECT_EQ(transferAll(card, dir.path()), QString());
    return bytesOf(dir.filePath(number + QStringLiteral(".THD")));
}

// Counts the slots of a database file that hold a record; fails the test when
// the header is not the reference's (the last write time aside) or a record
// is not the one the undisturbed transfer put in the same place.
inline qint64 expectNothingMisplaced(const QByteArray &bytes, const QByteArray &reference)
{
    constexpr qint64 kTimeEnd = dbfile::kLastWriteTimeOffset + dbfile::kLastWriteTimeSize;
    if (bytes.size() < dbfile::kHeaderSize) {
        ADD_FAILURE() << "the database file is cut short: " << bytes.size() << " bytes";
        return 0;
    }
    EXPECT_EQ(bytes.left(dbfile::kLastWriteTimeOffset), reference.left(dbfile::kLastWriteTimeOffset));
    EXPECT_EQ(bytes.mid(kTimeEnd, dbfile::kHeaderSize - kTimeEnd),
              reference.mid(kTimeEnd, dbfile::kHeaderSize - kTimeEnd));
    static const char kEmpty[dbfile::kRecordSize] = {};
    qint64 filled = 0;
    for (qint64 offset = dbfile::kHeaderSize; offset + dbfile::kRecordSize <= bytes.size();
         offset += dbfile::kRecordSize) {
        const char *slot = bytes.constData() + offset;
        if (std::memcmp(slot, kEmpty, dbfile::kRecordSize) == 0)
            continue;
        ++filled;
        if (offset + dbfile::kRecordSize > reference.size()
            || std::memcmp(slot, reference.constData() + offset, dbfile::kRecordSize) != 0) {
            ADD_FAILURE() << "a record that the undisturbed transfer did not write at offset " << offset;
            return filled;
        }
    }
    return filled;
}

// Whether the card holds the bytes it had before the transfer: no block marked.
inline bool cardUntouched(const QString &cardFile, const SimulatedCard &card)
{
    return bytesOf(cardFile) == card.bytes;
}

inline bool everyBlockRecorded(const QString &cardFile)
{
    const BlockWalk walk = walkBlocks(cardFile);
    return !walk.blocks.isEmpty() && std::all_of(walk.blocks.cbegin(), walk.blocks.cend(), [](const WalkedBlock &b) {
        return b.header.isRecorded();
    });
}

} // namespace th::test
