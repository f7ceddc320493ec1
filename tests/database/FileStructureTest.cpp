/*
 * Tests FileStructure::showFileStruct, which lists a database file's header as 18 text lines and
 * then gives three lines for each run of filled slots: a start line, an end line and a blank line.
 * Each start and end line shows the logical minute of the slot's position, the physical minute
 * stored in the record, and the byte address; slots are 16 bytes each after a 512-byte header. The
 * overload that takes a list appends to it and leaves it unchanged when it throws.
 */
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/FileStructure.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace th;
using th::test::DbFileTestBase;
using th::test::putFileBytes;
using th::test::readingsFrom;

namespace {

class FileStructureTest : public DbFileTestBase
{
protected:
    static constexpr DeviceMinute kProductionMinute = 100; // 01.01.2015 1:40
    static constexpr qsizetype kHeaderLines = 18;

    // Builds the expected 18 header lines. Only the last-write text and the file size vary between
    // tests; every other line must match the header of each file created here.
    static QStringList headerLines(const QString &lastWrite, qint64 size)
    {
        return {
            QStringLiteral("Номер ТГ - TH-01_____001234"),
            QStringLiteral("Дата выпуска ТГ - 15/03/2019, копия даты - 01.01.2015 1:40:00"),
            QStringLiteral(" "),
            QStringLiteral("Месторасположение Термогигрометра Склад №2"),
            QStringLiteral("Организация ООО \"Ромашка\""),
            QStringLiteral("Ответственное лицо Иванов И.И."),
            QStringLiteral(" "),
            QStringLiteral("Внутренний датчик"),
            QStringLiteral("Номер датчика -  SI-7______000042"),
            QStringLiteral("Дата выпуска датчика -  01/02/2019"),
            QStringLiteral(" "),
            QStringLiteral("Внешний датчик"),
            QStringLiteral("Номер датчика -  SE-9______000077"),
            QStringLiteral("Дата выпуска датчика -  02/02/2019"),
            QStringLiteral(" "),
            QStringLiteral("Последний доступ для записи - ") + lastWrite,
            QStringLiteral("Размер файла (байт) -  ") + QString::number(size),
            QStringLiteral(" "),
        };
    }

    // A file whose slots hold minutes 100 to 159, as a transfer leaves it.
    DbFile fileWithAnHour()
    {
        const DbFile file = createFile(kProductionMinute);
        file.grow(159);
        file.writeSlots(readingsFrom(100, 60), 159);
        return file;
    }
};

// The run of minutes 100 to 159 starts at 0x200, just after the 512-byte header, and ends at 0x5B0
// = 512 + 16 × 59. Its logical and physical minutes are equal because each record sits in its own
// slot.
const QString kFirstRunLines[] = {
    QStringLiteral("Время начала блока - \tлогическое 01.01.2015 01:40  физическое 01.01.2015 01:40  "
                   ", адрес в файле БД - 0x00000200"),
    QStringLiteral("Время конца блока - \tлогическое 01.01.2015 02:39  физическое 01.01.2015 02:39  "
                   ", адрес в файле БД - 0x000005B0"),
    QStringLiteral(" "),
};

} // namespace

TEST_F(FileStructureTest, NewFileShowsItsHeaderAndNoRuns)
{
    createFile(kProductionMinute);
    // A new file is only its 512-byte header with no runs, and its last-write time shows as
    // 30.12.1899 00:00.
    EXPECT_EQ(FileStructure::showFileStruct(path), headerLines(QStringLiteral("30.12.1899 00:00  "), 512));
}

TEST_F(FileStructureTest, LastWriteTimeIsShownPadded)
{
    const DbFile file = createFile(kProductionMinute);
    // Seconds are dropped and two spaces follow the time, 18 characters in all.
    file.writeLastWriteTime(toDateTime(QDateTime(QDate(2024, 5, 20), QTime(14, 35, 12))));
    const QStringList lines = FileStructure::showFileStruct(path);
    ASSERT_EQ(lines.size(), kHeaderLines);
    EXPECT_EQ(lines.at(15), QStringLiteral("Последний доступ для записи - 20.05.2024 14:35  "));
}

TEST_F(FileStructureTest, DamagedLastWriteTimeIsShownBlank)
{
    const DbFile file = createFile(kProductionMinute);
    // A value that is no usable date is shown as 18 spaces, the width of a valid time, so the line
    // keeps its length.
    file.writeLastWriteTime(-1.66396e+183);
    const QStringList lines = FileStructure::showFileStruct(path);
    ASSERT_EQ(lines.size(), kHeaderLines);
    EXPECT_EQ(lines.at(15), QStringLiteral("Последний доступ для записи - ") + QString(18, QLatin1Char(' ')));
}

TEST_F(FileStructureTest, OneRunOfSlotsWithItsAddresses)
{
    fileWithAnHour();
    const QStringList lines = FileStructure::showFileStruct(path);
    // The size is 512 + 3072 after grow(159), and the run lines are those of the written hour
    // alone.
    QStringList expected = headerLines(QStringLiteral("30.12.1899 00:00  "), 512 + 3072);
    for (const QString &line : kFirstRunLines)
        expected << line;
    EXPECT_EQ(lines, expected);
}

TEST_F(FileStructureTest, TransferCopyShowsLogicalAndPhysicalMinutesApart)
{
    const DbFile file = fileWithAnHour();
    // The copy lies at slot 159, at 512 + 16 × 159 = 3056 = 0xBF0. Its logical start is minute 100
    // + 159 = 259 (04:19), while its records still hold minutes 100 onward. The last record ends
    // at 0xFA0 + 16 = 4016, which is the file size.
    file.writeTransferCopy(159, readingsFrom(100, 60));

    const QStringList lines = FileStructure::showFileStruct(path);
    ASSERT_EQ(lines.size(), kHeaderLines + 6);
    EXPECT_EQ(lines.at(16), QStringLiteral("Размер файла (байт) -  4016"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines.at(kHeaderLines + i), kFirstRunLines[i]);
    // The copy starts at 512 + 16 * 159, the slot of minute 100 + 159, and ends the file.
    EXPECT_EQ(lines.at(kHeaderLines + 3),
              QStringLiteral("Время начала блока - \tлогическое 01.01.2015 04:19  физическое 01.01.2015 01:40  "
                             ", адрес в файле БД - 0x00000BF0"));
    EXPECT_EQ(lines.at(kHeaderLines + 4),
              QStringLiteral("Время конца блока - \tлогическое 01.01.2015 05:18  физическое 01.01.2015 02:39  "
                             ", адрес в файле БД - 0x00000FA0"));
    EXPECT_EQ(lines.at(kHeaderLines + 5), QStringLiteral(" "));
}

TEST_F(FileStructureTest, EmptySlotSplitsARun)
{
    std::vector<MinuteRecord> records = readingsFrom(100, 3);
    records.erase(records.begin() + 1);
    const DbFile file = createFile(kProductionMinute);
    file.writeSlots(records, 102);

    const QStringList lines = FileStructure::showFileStruct(path).mid(kHeaderLines);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("0x00000200")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("0x00000200")));
    EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral("0x00000220")));
    EXPECT_TRUE(lines.at(4).endsWith(QStringLiteral("0x00000220")));
}

TEST_F(FileStructureTest, FailuresThrowAndKeepTheLinesAddedSoFar)
{
    QStringList lines{QStringLiteral("earlier")};
    // The path does not exist yet, so the call throws before adding anything.
    EXPECT_THROW(FileStructure::showFileStruct(path, lines), FileError);
    EXPECT_EQ(lines, QStringList{QStringLiteral("earlier")});

    QByteArray header(512, '\0');
    // A header whose first bytes are short lines and whose rest is zero is rejected too, again
    // leaving the list unchanged.
    header.replace(0, 9, "a\r\nb\r\nc\r\n");
    putFileBytes(path, header);
    EXPECT_THROW(FileStructure::showFileStruct(path, lines), FileError);
    EXPECT_EQ(lines, QStringList{QStringLiteral("earlier")});
}
