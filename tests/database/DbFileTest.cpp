/*
 * Checks DbFile against its on-disk layout: a 512-byte header followed by 16-byte minute slots.
 * The header holds 480 bytes of header text, the production minute as a little-endian 32-bit word
 * at 480, the last write time as a double at 484, and zeros up to 512. The slot of minute m lies
 * at 512 + 16 * (m - production minute). Each test starts from a fresh file made by the fixture's
 * createFile in a temporary folder and writes through DbFile. It then compares the raw bytes read
 * back by fileBytes with the values DbFile reads, covering growth, slot writing, the transfer
 * copy, header edits, the first-reading search and the errors for existing, damaged and missing
 * files.
 */
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace th;
using th::test::DbFileTestBase;
using th::test::fileBytes;
using th::test::folderEntries;
using th::test::putFileBytes;
using th::test::readingAt;
using th::test::readingsFrom;
using th::test::sampleHeader;

namespace {

// Adds nothing to the base fixture; it gives the tests of this file their own suite name.
class DbFileTest : public DbFileTestBase
{
};

QByteArray zeros(qint64 count)
{
    return QByteArray(count, '\0');
}

} // namespace

TEST_F(DbFileTest, NewFileIsExactlyTheHeader)
{
    const DbFile file = createFile();
    const QByteArray bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 512);
    EXPECT_EQ(bytes.left(480), sampleHeader(kProduction).text);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 480), kProduction);
    EXPECT_EQ(bytes.mid(484), zeros(28)); // last write time 0.0 and the reserved bytes

    EXPECT_EQ(file.readProductionMinute(), kProduction);
    EXPECT_EQ(file.readLastWriteTime(), 0.0);
    EXPECT_EQ(file.readHeaderLines(), DbHeaderText::linesOf(test::sampleRegistration()));
    // With no reading anywhere, the search and lastRecordedMinute both give 0, and minute 0 prints
    // as 01.01.2015.
    EXPECT_EQ(file.firstRecordedMinute(toDateTime(QDate(2019, 1, 1))), 0u);
    EXPECT_EQ(file.lastRecordedMinute(), 0u);
    EXPECT_EQ(min2str(file.lastRecordedMinute()), QStringLiteral("01.01.2015"));
    // The production minute's slot lies past the end of a 512-byte file, so readRecord has no
    // value to give rather than an empty record.
    EXPECT_FALSE(file.readRecord(kProduction).has_value());
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("TH-01_____001234.THD")})
        << "the temporary name of the new file is gone";
}

TEST_F(DbFileTest, CreateRefusesAnExistingFile)
{
    // The file is put in place first, so create meets an existing name; both its bytes and the
    // folder listing must come out unchanged.
    putFileBytes(path, "precious data");
    DbFile file(path);
    try {
        file.create(sampleHeader(kProduction));
        FAIL() << "an existing file was overwritten";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Файл базы данных %1 уже существует").arg(path));
    }
    EXPECT_EQ(fileBytes(path), QByteArray("precious data"));
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("TH-01_____001234.THD")});
}

TEST_F(DbFileTest, ProductionMinuteSlotLiesRightAfterTheHeader)
{
    const DbFile file = createFile();
    file.grow(kProduction + 10);
    const auto records = readingsFrom(kProduction, 3);
    // writeSlots gives how many records it placed; all three minutes lie between the production
    // minute and kProduction + 10.
    EXPECT_EQ(file.writeSlots(records, kProduction + 10), 3);
    const QByteArray bytes = fileBytes(path);
    EXPECT_EQ(bytes.mid(512, 16), records[0].encode());
    EXPECT_EQ(bytes.mid(528, 16), records[1].encode());
    EXPECT_EQ(file.readRecord(kProduction), records[0]);
    EXPECT_EQ(file.readRecord(kProduction + 2), records[2]);
    // A slot inside the grown file that was never written reads as a default MinuteRecord, unlike
    // a slot past the end, which gives no value.
    EXPECT_EQ(file.readRecord(kProduction + 3), MinuteRecord{});
}

TEST_F(DbFileTest, GrowthFollowsTheShortfallInWholeUnits)
{
    struct Case
    {
        const char *name;
        qint64 sizeBefore;
        DeviceMinute maxMinute;
        qint64 sizeAfter;
    };
    // With production minute 0 the required size is 512 + 16 * maxMinute, so 100 slots already
    // present fit maxMinute 100 exactly. The expected growth matches the shortfall plus 1024
    // rounded down to a multiple of 512: shortfall 16 gives 1024, shortfall 512 (maxMinute 132)
    // gives 1536, and 33,600,000 gives 33,601,024.
    const Case cases[] = {
        {"large block into a new file", 512, 2'100'000, 33'601'536},
        {"no slots needed", 512, 0, 512},
        {"one slot short", 512, 1, 512 + 1024},
        {"exactly fits", 512 + 16 * 100, 100, 512 + 16 * 100},
        {"one record over", 512 + 16 * 100, 101, 512 + 16 * 100 + 1024},
        {"a unit over", 512 + 16 * 100, 132, 512 + 16 * 100 + 1536},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over: the file left by the previous case is removed, since create
        // refuses an existing file.
        QFile::remove(path);
        const DbFile file = createFile(0);
        {
            // The raw resize sets the starting size of the case; the inner block closes the QFile
            // before grow works on the file.
            QFile raw(path);
            ASSERT_TRUE(raw.resize(c.sizeBefore));
        }
        EXPECT_EQ(file.grow(c.maxMinute), c.sizeAfter - c.sizeBefore);
        EXPECT_EQ(file.size(), c.sizeAfter);
    }
    // Only the last case's file is left; everything grow added past the header must be zeros.
    const QByteArray grown = fileBytes(path);
    EXPECT_EQ(grown.mid(512), zeros(grown.size() - 512));
}

TEST_F(DbFileTest, GrowthComparesTheProductInUnsigned32Bit)
{
    const DbFile file = createFile(0);
    // 16 * 2^28 wraps to 0, so nothing is needed.
    EXPECT_EQ(file.grow(DeviceMinute{1} << 28), 0);
    EXPECT_EQ(file.size(), 512);
}

TEST_F(DbFileTest, GrowthKeepsWhatTheFileHolds)
{
    const DbFile file = createFile();
    file.grow(kProduction + 5);
    file.writeSlots(readingsFrom(kProduction, 5), kProduction + 5);
    const QByteArray before = fileBytes(path);
    file.grow(kProduction + 5000);
    const QByteArray after = fileBytes(path);
    // Growing a file that already holds readings only appends: the old bytes are kept and the new
    // tail is zeros.
    EXPECT_EQ(after.left(before.size()), before);
    EXPECT_EQ(after.mid(before.size()), zeros(after.size() - before.size()));
}

TEST_F(DbFileTest, SlotsOutsideTheAcceptedMinutesAreLeftAlone)
{
    const DbFile file = createFile();
    file.grow(kProduction + 100);
    std::vector<MinuteRecord> records = {readingAt(kProduction - 1), readingAt(kProduction + 5),
                                         readingAt(kProduction + 50), readingAt(kProduction + 51)};
    // Only minutes from the production minute up to the given maxMinute are written: P-1 and P+51
    // are skipped, P+5 and P+50 count, giving 2.
    EXPECT_EQ(file.writeSlots(records, kProduction + 50), 2);
    EXPECT_EQ(file.readRecord(kProduction + 5), records[1]);
    EXPECT_EQ(file.readRecord(kProduction + 50), records[2]);
    // P+51 lies inside the grown file but was not written, so it reads as an empty record.
    EXPECT_TRUE(file.readRecord(kProduction + 51)->isEmpty());
    const QByteArray bytes = fileBytes(path);
    // The record for the minute before production did not land in the header either.
    EXPECT_EQ(bytes.left(512), sampleHeader(kProduction).encode());
}

TEST_F(DbFileTest, TransferCopyLiesAtTheAbsoluteMaxMinute)
{
    const DeviceMinute production = 1000;
    const DbFile file = createFile(production);
    // Enough records for the copy to run past the grown end of the file.
    const auto records = readingsFrom(1000, 200);
    const DeviceMinute maxMinute = 1199;
    file.grow(maxMinute);
    file.writeSlots(records, maxMinute);
    file.writeTransferCopy(maxMinute, records);
    const QByteArray bytes = fileBytes(path);
    // The copy starts at 512 + 16 * maxMinute without subtracting the production minute: 512 + 16
    // * 1199 = 19,696, and 200 records put the file end at 22,896.
    const qint64 copyAt = 512 + 16 * qint64{maxMinute};
    EXPECT_EQ(bytes.size(), copyAt + 200 * 16);
    EXPECT_EQ(bytes.mid(copyAt), MinuteRecord::encodeAll(records));
    // The copy's last record is now the file's last record, so the last recorded minute is 1199.
    EXPECT_EQ(file.lastRecordedMinute(), 1199u);
    EXPECT_EQ(file.readLastRecord(), records.back());

    const qint64 sizeBefore = bytes.size();
    // An empty copy writes nothing and leaves the size as it was.
    file.writeTransferCopy(maxMinute, {});
    EXPECT_EQ(file.size(), sizeBefore);
}

TEST_F(DbFileTest, LastWriteTimeIsADoubleAtItsOffset)
{
    const DbFile file = createFile();
    const DateTime when = toDateTime(QDateTime(QDate(2024, 5, 17), QTime(14, 30)));
    file.writeLastWriteTime(when);
    EXPECT_EQ(file.readLastWriteTime(), when);
    const QByteArray bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 512);
    // The 8 bytes at 484 are read as a little-endian integer and their bits copied into a double,
    // so the check goes against the stored bit pattern and not through DbFile's reader.
    double stored = 0;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + 484);
    std::memcpy(&stored, &bits, sizeof stored);
    EXPECT_EQ(stored, when);
    // Bytes before 484 and the 20 reserved bytes from 492 on stay as they were.
    EXPECT_EQ(bytes.left(484), sampleHeader(kProduction).encode().left(484));
    EXPECT_EQ(bytes.mid(492), zeros(20));
}

TEST_F(DbFileTest, RewritingTheHeaderTextTouchesNothingElse)
{
    const DbFile file = createFile();
    file.grow(kProduction + 30);
    file.writeSlots(readingsFrom(kProduction, 30), kProduction + 30);
    // Slots and the last write time are filled first, so the check shows that rewriteHeaderText
    // changes none of them.
    file.writeLastWriteTime(45000.5);
    const QByteArray before = fileBytes(path);

    QStringList lines = file.readHeaderLines();
    lines[dbfile::LocationLine] = QStringLiteral("Новое место");
    // 90 characters on an editable line come back cut to 64.
    lines[dbfile::CompanyLine] = QString(90, QChar(u'О'));
    lines[dbfile::PersonLine] = QStringLiteral("Петров П.П.");
    file.rewriteHeaderText(DbHeaderText::compose(lines));

    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // Everything from byte 480 on, production minute included, is unchanged.
    EXPECT_EQ(after.mid(480), before.mid(480));
    const QStringList back = file.readHeaderLines();
    EXPECT_EQ(back[dbfile::LocationLine], QStringLiteral("Новое место"));
    EXPECT_EQ(back[dbfile::CompanyLine], QString(64, QChar(u'О')));
    EXPECT_EQ(back[dbfile::NumberLine], QStringLiteral("TH-01_____001234"));
    // A text of the wrong size is refused with ConversionError, and the file is left as the
    // previous rewrite made it.
    EXPECT_THROW(file.rewriteHeaderText(QByteArray(100, 'x')), ConversionError);
    EXPECT_EQ(fileBytes(path), after);
}

TEST_F(DbFileTest, FirstRecordedMinuteSearchesFromTheStartDay)
{
    const DbFile file = createFile();
    const DeviceMinute day3 = kProduction + 3 * 1440;
    file.grow(day3 + 2000);
    // Two runs of ten readings: P+100..P+109 on the production day and day3+600..day3+609 three
    // days later, with empty days between.
    file.writeSlots(readingsFrom(kProduction + 100, 10), day3 + 2000);
    file.writeSlots(readingsFrom(day3 + 600, 10), day3 + 2000);
    const auto dayOf = [](DeviceMinute m) { return min2date(m); };

    struct Case
    {
        const char *name;
        DateTime start;
        DeviceMinute found;
    };
    // The search starts at the beginning of the start day. A start at P+700 still finds P+100
    // earlier that day, and a start one day on skips the empty days to day3+600. A start past the
    // last reading or past the file end gives 0.
    const Case cases[] = {
        {"before the production day", toDateTime(QDate(2019, 1, 1)), kProduction + 100},
        {"the production day, time of day dropped", dayOf(kProduction + 700), kProduction + 100},
        {"a day after the first run", dayOf(kProduction + 1440), day3 + 600},
        {"after the last reading", dayOf(day3 + 1440), 0},
        {"past the end of the file", toDateTime(QDate(2030, 1, 1)), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(file.firstRecordedMinute(c.start), c.found) << c.name;
}

TEST_F(DbFileTest, MinutesBeforeProductionHaveNoSlot)
{
    const DbFile file = createFile();
    file.grow(kProduction + 10);
    // In 32-bit arithmetic these would land inside the header text.
    for (const DeviceMinute m : {kProduction - 1, kProduction - 2, kProduction - 32, DeviceMinute{0}})
        EXPECT_FALSE(file.readRecord(m).has_value()) << m;
}

TEST_F(DbFileTest, ACutShortFileReadsItsWholeRecordsOnly)
{
    const DbFile file = createFile();
    file.grow(kProduction + 3);
    file.writeSlots(readingsFrom(kProduction, 3), kProduction + 3);
    // Keeps the header, two whole slots and 7 bytes of the third: 512 + 32 + 7 = 551 bytes.
    QByteArray bytes = fileBytes(path).left(512 + 16 * 2 + 7);
    putFileBytes(path, bytes);
    // Slot P+1 is still whole; slot P+2 has only 7 of its 16 bytes, so it gives no value.
    EXPECT_EQ(file.readRecord(kProduction + 1), readingAt(kProduction + 1));
    EXPECT_FALSE(file.readRecord(kProduction + 2).has_value());
    // The last 16 bytes are cut across two records: the last whole record is
    // taken instead, never one pieced together from two.
    EXPECT_EQ(file.readLastRecord(), readingAt(kProduction + 1));
    // The last recorded minute follows the last whole record, P+1.
    EXPECT_EQ(file.lastRecordedMinute(), kProduction + 1);
}

TEST_F(DbFileTest, DamagedHeadersAreReportedNamingTheFile)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray eightLines = sampleHeader(kProduction).encode();
    // Zeroes the last header line and its CR LF (10 + 2 bytes), so parsing stops after eight
    // lines.
    eightLines.replace(eightLines.indexOf("02/02/2019"), 12, QByteArray(12, '\0'));
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"shorter than the production minute", sampleHeader(kProduction).encode().left(482)},
        {"eight header lines", eightLines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        putFileBytes(path, c.bytes);
        const DbFile file(path);
        // The three reads run in order; the case passes once any of them throws FileError.
        try {
            file.readHeaderLines();
            file.readProductionMinute();
            file.lastRecordedMinute();
            FAIL() << "a damaged file was read without a word";
        } catch (const FileError &e) {
            // The message must name the file path and carry the damaged-file wording.
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("повреждён"))) << e.message().toStdString();
        }
    }
}

TEST_F(DbFileTest, MissingFileIsReportedNamingIt)
{
    const DbFile file(path);
    EXPECT_FALSE(file.exists());
    // Six operations, reading and writing, each of which must fail on opening with the same
    // not-found message.
    const std::function<void()> operations[] = {
        [&] { file.readHeaderLines(); }, [&] { file.readProductionMinute(); },  [&] { file.lastRecordedMinute(); },
        [&] { file.grow(5); },           [&] { file.writeLastWriteTime(1.0); }, [&] { file.writeSlots({}, 0); },
    };
    for (const auto &operation : operations) {
        try {
            operation();
            FAIL() << "no error for a missing file";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Не удалось открыть файл базы данных %1: файл или папка не найдены").arg(path));
        }
    }
    EXPECT_FALSE(file.exists()); // nothing was created on the way
}
