/*
 * Tests SlotWriter::write against a RecordingWriter that applies writes to an in-memory byte array
 * and counts them. oneByOne is the reference: it places each accepted record separately, in list
 * order. Equal bytes therefore mean the writer skips, places and overrides records the same way.
 * The tests check how many writes a record list takes, how many records are written, and that the
 * bytes match on fixed and random lists.
 */
#include "DbTestFile.h"

#include "database/DbFileLayout.h"
#include "database/SlotWriter.h"

#include <gtest/gtest.h>

#include <random>

using namespace th;
using th::test::readingAt;
using th::test::readingsFrom;

namespace {

// Applies writes to an in-memory file and counts them.
class RecordingWriter : public PositionalWriter
{
public:
    void writeAt(qint64 offset, const char *data, qint64 size) override
    {
        ++writes;
        // Grows the array with zero bytes to cover the write, so gaps between written slots read
        // as zeros.
        if (bytes.size() < offset + size)
            bytes.resize(offset + size, '\0');
        std::copy(data, data + size, bytes.begin() + offset);
    }

    QByteArray bytes;
    int writes = 0;
};

// The plain way: every accepted record on its own at its slot, in list order.
QByteArray oneByOne(const std::vector<MinuteRecord> &records, DeviceMinute production, DeviceMinute last)
{
    QByteArray bytes;
    for (const MinuteRecord &r : records) {
        // Minute 0, minutes before production and minutes after last are skipped. The rest go to
        // their own 16-byte slot, and a later record overwrites an earlier one for the same
        // minute.
        if (r.minute == 0 || r.minute < production || r.minute > last)
            continue;
        const qint64 offset = dbfile::slotOffset(r.minute, production);
        if (bytes.size() < offset + 16)
            bytes.resize(offset + 16, '\0');
        const QByteArray one = r.encode();
        std::copy(one.cbegin(), one.cend(), bytes.begin() + offset);
    }
    return bytes;
}

void append(std::vector<MinuteRecord> &to, const std::vector<MinuteRecord> &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

constexpr DeviceMinute kProduction = 5000;

} // namespace

TEST(SlotWriter, ConsecutiveMinutesGoOutInOneWrite)
{
    struct Case
    {
        const char *name;
        std::vector<MinuteRecord> records;
        DeviceMinute lastAccepted;
        int writes;
        int written;
    };
    std::vector<MinuteRecord> twelveRuns;
    for (DeviceMinute run = 0; run < 12; ++run)
        append(twelveRuns, readingsFrom(kProduction + 100'000 * run, 1440));
    std::vector<MinuteRecord> clockSetBack = readingsFrom(kProduction + 10, 20);
    // Minutes 15 to 34 follow minutes 10 to 29, so the second run starts lower and needs its own
    // write. All 40 records are counted, though minutes 15 to 29 are written twice.
    append(clockSetBack, readingsFrom(kProduction + 15, 20));
    // Minutes run from production−5 to production+14: five fall before production and 15 are
    // written.
    std::vector<MinuteRecord> straddling = readingsFrom(kProduction - 5, 20);
    // With the limit at production+99, minutes +90 to +99 are written and +100 to +109 are
    // skipped, giving 10.
    std::vector<MinuteRecord> pastLimit = readingsFrom(kProduction + 90, 20);
    std::vector<MinuteRecord> withEmpty = readingsFrom(kProduction, 10);
    // Minute 0 marks the fifth record as empty, so the nine others form two runs.
    withEmpty[4].minute = 0;

    const Case cases[] = {
        {"no records", {}, 1'000'000, 0, 0},
        {"one run", readingsFrom(kProduction, 1440), 1'000'000, 1, 1440},
        {"twelve runs", twelveRuns, 2'000'000, 12, 12 * 1440},
        {"clock set back starts a new run", clockSetBack, 1'000'000, 2, 40},
        {"minutes before production are skipped", straddling, 1'000'000, 1, 15},
        {"minutes past the limit are skipped", pastLimit, kProduction + 99, 1, 10},
        {"an empty record splits the run", withEmpty, 1'000'000, 2, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWriter out;
        EXPECT_EQ(SlotWriter::write(out, c.records, kProduction, c.lastAccepted), c.written);
        EXPECT_EQ(out.writes, c.writes);
        EXPECT_EQ(out.bytes, oneByOne(c.records, kProduction, c.lastAccepted));
    }
}

TEST(SlotWriter, LeavesTheSameBytesAsRecordByRecordWrites)
{
    // A fixed seed makes a failing round repeat on every run.
    std::mt19937 random(20240517);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<MinuteRecord> records;
        // Lists start from three minutes before production up to six after, so some of them
        // straddle production.
        DeviceMinute minute = kProduction - 3 + static_cast<DeviceMinute>(random() % 10);
        const int pieces = 1 + random() % 8;
        for (int piece = 0; piece < pieces; ++piece) {
            append(records, readingsFrom(minute, static_cast<int>(random() % 50)));
            // Jump ahead, back (the clock was set back) or not at all.
            minute = static_cast<DeviceMinute>(std::max<qint64>(0, qint64{minute} + qint64(random() % 120) - 40));
        }
        for (MinuteRecord &r : records) {
            if (random() % 25 == 0)
                r.Rh_ext = static_cast<std::int16_t>(random()); // same minute, other reading
        }
        const DeviceMinute last = kProduction + static_cast<DeviceMinute>(random() % 200);
        RecordingWriter out;
        SlotWriter::write(out, records, kProduction, last);
        ASSERT_EQ(out.bytes, oneByOne(records, kProduction, last));
    }
}

TEST(SlotWriter, LaterRecordForTheSameMinuteWins)
{
    MinuteRecord first = readingAt(kProduction + 7);
    MinuteRecord second = first;
    second.T_Int = 1234;
    const std::vector<MinuteRecord> records = {first, second};
    RecordingWriter out;
    SlotWriter::write(out, records, kProduction, kProduction + 100);
    // Taking slots to start at byte 512 and to span 16 bytes each, minute production+7 sits at 512
    // + 7·16 and must hold the second record.
    EXPECT_EQ(out.bytes.mid(512 + 7 * 16, 16), second.encode());
}
