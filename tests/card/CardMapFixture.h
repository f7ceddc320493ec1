/*
 * Builds synthetic card data for the card map tests: instrument and sensor descriptors, block
 * headers whose start and end times are encoded as time-setting service words, runs of identical
 * measurement words, and a three-block card assembled with CardFileBuilder. Each fixture object
 * owns one temporary directory. write and read both go through the single path that cardPath
 * returns, so a test writes an image first and then hands cardPath to the code under test. The
 * static helpers need no directory and can be combined freely.
 */
#pragma once

#include "card/BlockHeader.h"
#include "card/CardFileBuilder.h"
#include "card/CardWord.h"
#include "card/DescriptorText.h"
#include "common/TimeBase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

namespace th::test {

// Block headers and card data files for the card map tests, made by code.
struct CardMapFixture
{
    static inline const QString kFirstInstrument = QStringLiteral("TH-01_____001234");
    static inline const QString kSecondInstrument = QStringLiteral("TH-02_____005678");

    static Descriptor descriptor(const QString &number, std::uint8_t uidStart, const QDate &produced)
    {
        Descriptor d;
        d.numberField = encodeNumberField(number);
        // The UID bytes count up from uidStart, so 0xA0 gives A0, A1, A2 and so on, and the three
        // descriptors of a header can be told apart by their first byte.
        std::iota(d.uid.begin(), d.uid.end(), uidStart);
        d.productionDate = encodeBcdDate(produced);
        return d;
    }

    static Word48 timeWord(const QDateTime &at)
    {
        // Seconds are dropped by the integer division: 10:05:30 is 36330000 ms, and 36330000 /
        // 60000 gives 605 whole minutes past the start of the day.
        const DeviceMinute minute =
            date2min(toDateTime(at.date())) + DeviceMinute(at.time().msecsSinceStartOfDay() / 60000);
        return encodeServiceWord(serviceWordAt(kTimeSettingWord, minute, 0, false));
    }

    // A header of `words` readings of an instrument, from `start` to `end`.
    static BlockHeader header(const QString &instrument, int words, bool recorded, const QDateTime &start,
                              const QDateTime &end)
    {
        BlockHeader h = blockHeaderFor(words);
        h.recordedFlag = recorded ? 1 : 0;
        h.instrument = descriptor(instrument, 0x01, QDate(2019, 3, 15));
        // The sensor numbers reuse the instrument's last four characters, so "TH-01_____001234"
        // gives "SI-IN_____001234" and "SI-EX_____001234".
        h.internalSensor = descriptor(QStringLiteral("SI-IN_____00") + instrument.right(4), 0xA0, QDate(2018, 1, 2));
        h.externalSensor = descriptor(QStringLiteral("SI-EX_____00") + instrument.right(4), 0xB0, QDate(2018, 1, 3));
        h.startTime = timeWord(start);
        h.endTime = timeWord(end);
        return h;
    }

    static QList<Word48> readings(int count)
    {
        // Every reading is the same measurement word, so blocks differ only in how many words they
        // hold.
        return QList<Word48>(count, encodeMeasurement({456, 215, 523, 198, true}));
    }

    // Removed together with the card file when the fixture is destroyed, so tests never see each
    // other's files.
    QTemporaryDir dir;

    QString cardPath() const { return QDir(dir.path()).filePath(QStringLiteral("TH_Data.bin")); }

    void write(const QByteArray &bytes) const
    {
        QFile file(cardPath());
        // A failed ASSERT here returns only from this helper, not from the calling test, which
        // then goes on with whatever file is present.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read() const
    {
        QFile file(cardPath());
        // EXPECT rather than ASSERT because gtest's fatal assertions can only be used in functions
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Three blocks: the first instrument recorded, the second not, the first not.
    static CardFileBuilder threeBlocks()
    {
        CardFileBuilder b;
        // The second block starts a day later and has no readings. The third starts two days later
        // at 10:05 and ends 169 minutes later at 12:54, so its 170 readings span one minute each,
        // end time included.
        const QDateTime day(QDate(2019, 2, 9), QTime(10, 5));
        // The first block ends at midnight of the next day, which the map shows as a date with no
        // time.
        b.appendBlock(header(kFirstInstrument, 100, true, day, QDateTime(QDate(2019, 2, 10), QTime(0, 0))),
                      readings(100));
        b.appendBlock(header(kSecondInstrument, 0, false, day.addDays(1), day.addDays(1)), {});
        b.appendBlock(header(kFirstInstrument, 170, false, day.addDays(2), day.addDays(2).addSecs(169 * 60)),
                      readings(170));
        return b;
    }
};

} // namespace th::test
