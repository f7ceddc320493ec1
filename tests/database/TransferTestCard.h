/*
 * Provides the card-side helpers for TransferTest: minute arithmetic, encoded setting and reading
 * words, block headers for a test instrument, and recorders standing in for the registration
 * dialog and transfer progress. wordsFrom gives each reading a seed equal to its own minute, which
 * is how tests predict the exact record in every slot. TransferFolders owns the temporary card and
 * data folders, writes the CardFileBuilder image, and reads back a block's recorded-flag byte from
 * a header sector.
 */
#pragma once

#include "card/BlockHeader.h"
#include "card/CardFileBuilder.h"
#include "card/CardFileLayout.h"
#include "card/CardWord.h"
#include "common/TimeBase.h"
#include "database/RegistrationAsker.h"
#include "database/TransferProgress.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace th::test {

constexpr std::uint16_t kTestRanges = 0x3164;

// Counted here without the time base, so constants of a test may use it
// before any other static data is set up.
inline DeviceMinute minuteOf(const QDate &date, int hour = 0, int minute = 0)
{
    // Days are counted from 1 January 2015, which is minute 0; 1 January 2015 at 08:00 gives 480.
    const qint64 days = date.toJulianDay() - QDate(2015, 1, 1).toJulianDay();
    return static_cast<DeviceMinute>(days * kMinutesPerDay + qint64{hour} * 60 + minute);
}

// A time-setting word (kind 2) or range-setting word (kind 3) for a minute.
inline Word48 settingAt(DeviceMinute minute, std::uint16_t ranges = kTestRanges, int kind = kTimeSettingWord)
{
    return encodeServiceWord(serviceWordAt(kind, minute, ranges, true));
}

// A reading whose values derive from a seed, so misplaced records show.
inline Measurement measurementFor(int seed, bool rangeChecking = true)
{
    Measurement m;
    // Seed 1 gives 301, 151, 401 and 21. The differing moduli make neighbouring seeds produce
    // different records, so a reading written to the wrong minute shows up.
    m.Rh_int = static_cast<std::uint16_t>(300 + seed % 500);
    m.T_Int = static_cast<std::uint16_t>(150 + seed % 700);
    m.Rh_ext = static_cast<std::uint16_t>(400 + seed % 400);
    m.T_ext = static_cast<std::uint16_t>(20 + seed % 900);
    m.RangeChecking = rangeChecking;
    return m;
}

inline Word48 readingWord(int seed, bool rangeChecking = true)
{
    return encodeMeasurement(measurementFor(seed, rangeChecking));
}

// A time setting at first and count readings after it.
inline QList<Word48> wordsFrom(DeviceMinute first, int count)
{
    // The setting comes first so that the i-th reading lands at first + i, and its seed first + i
    // matches what recordBytes(minute, minute) expects.
    QList<Word48> words{settingAt(first)};
    for (int i = 0; i < count; ++i)
        words.append(readingWord(static_cast<int>(first) + i));
    return words;
}

struct TestInstrument
{
    QString number = QStringLiteral("TH-01_____001234");
    QDate production{2019, 2, 9};
    QString internalSensor = QStringLiteral("SI-IN_____001234");
    QDate internalProduction{2019, 1, 20};
    QString externalSensor = QStringLiteral("SI-EX_____001234");
    QDate externalProduction{2019, 1, 21};
};

// A block header of the instrument for the words, start and end time from its settings.
inline BlockHeader headerFor(const TestInstrument &instrument, const QList<Word48> &words, bool recorded = false)
{
    BlockHeader h = blockHeaderFor(static_cast<int>(words.size()));
    h.recordedFlag = recorded ? 1 : 0;
    h.instrument.numberField = encodeNumberField(instrument.number);
    h.instrument.productionDate = encodeBcdDate(instrument.production);
    h.internalSensor.numberField = encodeNumberField(instrument.internalSensor);
    h.internalSensor.productionDate = encodeBcdDate(instrument.internalProduction);
    h.externalSensor.numberField = encodeNumberField(instrument.externalSensor);
    h.externalSensor.productionDate = encodeBcdDate(instrument.externalProduction);
    // The first service word sets the start time. If there is none, the start time stays whatever
    // blockHeaderFor set, and the end time is copied from it either way.
    for (const Word48 &w : words) {
        if (isServiceWord(w)) {
            h.startTime = w;
            break;
        }
    }
    h.endTime = h.startTime;
    return h;
}

// Answers the registration dialog: accepts with fixed texts, or cancels.
class ScriptedRegistration : public RegistrationAsker
{
public:
    std::optional<NewInstrumentEntry> askNewInstrument(const QString &numberString) override
    {
        asked.append(numberString);
        // Records the number even when cancelling, so tests can tell a cancelled dialog from one
        // never shown.
        if (!accept)
            return std::nullopt;
        return NewInstrumentEntry{QStringLiteral("Склад №2"), QStringLiteral("ООО \"Ромашка\""),
                                  QStringLiteral("Иванов И.И.")};
    }

    bool accept = true;
    QStringList asked;
};

class RecordedProgress : public TransferProgress
{
public:
    void addLine(const QString &line) override { lines.append(line); }
    void blockVisited(int blockNumber) override { visited.append(blockNumber); }
    void instrumentRegistered(const QString &numberString) override { registered.append(numberString); }
    // Each call is kept in order, so a busy/idle pair appears as {true, false}.
    void blockWriting(bool busy) override { writing.append(busy); }

    QStringList lines;
    QList<int> visited;
    QStringList registered;
    QList<bool> writing;
};

// A card folder and a data folder in a temporary folder.
class TransferFolders
{
public:
    TransferFolders()
    {
        // EXPECT rather than ASSERT, because a constructor cannot return early the way ASSERT_*
        // needs.
        EXPECT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("card"));
        QDir(root.path()).mkpath(QStringLiteral("Data"));
    }

    QString cardFile() const { return root.filePath(QStringLiteral("card/TH_Data.bin")); }
    QString dataFolder() const { return root.filePath(QStringLiteral("Data")); }
    QString dbPath(const QString &number) const
    {
        return dataFolder() + QLatin1Char('/') + number + QStringLiteral(".THD");
    }

    void writeCard(const CardFileBuilder &builder) const
    {
        QFile file(cardFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The image is padded to 64 sectors, so header sectors read back by recordedFlag lie
        // inside the file.
        const QByteArray bytes = builder.bytes(qint64{64} * cardfile::kSectorSize);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray cardBytes() const
    {
        QFile file(cardFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    std::uint8_t recordedFlag(qint64 headerSector) const
    {
        // Rereads the whole card on each call, so it sees what the transfer wrote to the card
        // file. QByteArray::at on a sector past the end is not bounds-checked.
        return static_cast<std::uint8_t>(
            cardBytes().at(headerSector * cardfile::kSectorSize + cardfile::kRecordedFlagOffset));
    }

    QTemporaryDir root;
};

} // namespace th::test
