/*
 * Tests the CSV export of the fixture's three readings. csv() writes into a memory buffer for a
 * chosen sensor. Those bytes are the reference for exportToFile, the progress callback and the
 * failure case. exportFormatOf is checked on file names alone.
 */
#include "analysis/CsvExport.h"
#include "analysis/ExportFile.h"

#include "AnalysisTestFile.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

using namespace th;
using th::test::minuteAt;
using th::test::readingOf;

namespace {

const QDate kDay(2020, 3, 2);

class CsvExportTest : public th::test::AnalysisFileTest
{
protected:
    // 09:59 and 10:01 of one day and 00:00 of the next, with the edge values
    // of the fields: 0, a negative (signed) field, the 11-bit maximum.
    void SetUp() override
    {
        AnalysisFileTest::SetUp();
        // In tenths: 2047 is the 11-bit maximum and shows as 204,7. -5 gives -0,5, and 0 gives
        // 0,0.
        writeFile({readingOf(minuteAt(kDay, 9, 59), 215, 456, -5, 350),
                   readingOf(minuteAt(kDay, 10, 1), 0, 1000, 81, 402),
                   readingOf(minuteAt(kDay.addDays(1)), 2047, 5, 50, 350)});
    }

    // Exports kDay and the next day, which takes in the next day's 00:00 reading. The row count
    // goes to rows when one is asked for.
    QByteArray csv(SensorChoice sensors, qint64 *rows = nullptr)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const qint64 n = writeCsv(path, MinuteSpan::ofDays(kDay, kDay.addDays(1)), sensors, buffer);
        if (rows)
            *rows = n;
        return buffer.data();
    }
};

} // namespace

TEST_F(CsvExportTest, BothSensorsAsARussianSpreadsheetReadsThem)
{
    qint64 rows = 0;
    // Each value is its tenths written with a decimal comma, for example 456 as 45,6. Fields are
    // separated by semicolons and rows end with CRLF.
    EXPECT_EQ(csv(SensorChoice::Both, &rows), QByteArray("\xEF\xBB\xBF"
                                                         "Дата;Время;T внутр, °C;Rh внутр, %;T внеш, °C;Rh внеш, %\r\n"
                                                         "02.03.2020;09:59;21,5;45,6;-0,5;35,0\r\n"
                                                         "02.03.2020;10:01;0,0;100,0;8,1;40,2\r\n"
                                                         "03.03.2020;00:00;204,7;0,5;5,0;35,0\r\n"));
    // Three readings give 3; the header row is not counted.
    EXPECT_EQ(rows, 3);
}

TEST_F(CsvExportTest, OneSensorGivesItsTwoColumns)
{
    EXPECT_EQ(csv(SensorChoice::Internal), QByteArray("\xEF\xBB\xBF"
                                                      "Дата;Время;T внутр, °C;Rh внутр, %\r\n"
                                                      "02.03.2020;09:59;21,5;45,6\r\n"
                                                      "02.03.2020;10:01;0,0;100,0\r\n"
                                                      "03.03.2020;00:00;204,7;0,5\r\n"));
    EXPECT_EQ(csv(SensorChoice::External), QByteArray("\xEF\xBB\xBF"
                                                      "Дата;Время;T внеш, °C;Rh внеш, %\r\n"
                                                      "02.03.2020;09:59;-0,5;35,0\r\n"
                                                      "02.03.2020;10:01;8,1;40,2\r\n"
                                                      "03.03.2020;00:00;5,0;35,0\r\n"));
}

TEST_F(CsvExportTest, AFileGetsTheSameBytesAndNothingBeside)
{
    const QString output = folder.filePath(QStringLiteral("out/readings.csv"));
    // Creates the out subfolder, so its contents can be checked on their own below.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(output).path()));
    const qint64 rows = exportToFile(path, kNumber, MinuteSpan::ofDays(kDay, kDay.addDays(1)), SensorChoice::Both,
                                     ExportFormat::Csv, output);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(th::test::fileBytes(output), csv(SensorChoice::Both));
    // No other file is left beside the export in that folder.
    EXPECT_EQ(QDir(QFileInfo(output).path()).entryList(QDir::Files), QStringList{QStringLiteral("readings.csv")});
}

TEST_F(CsvExportTest, ProgressIsToldForEveryDayTheFileHoldsAndAtTheEnd)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QList<qint64> told;
    writeCsv(path, MinuteSpan::ofDays(kDay, kDay.addDays(2)), SensorChoice::Both, buffer,
             [&told](qint64 done, qint64 total) {
                 // Two days past kDay make a total of three days of minutes, 4320.
                 EXPECT_EQ(total, 3 * 1440);
                 told << done;
             });
    // 0 is told at the start and 1440 after the first day. No readings follow the next day's
    // 00:00, so the next report is the final total.
    EXPECT_EQ(told, (QList<qint64>{0, 1440, 3 * 1440})); // the file ends at 00:00 of the second day
}

TEST_F(CsvExportTest, AFailedExportLeavesAnExistingFileAsItWas)
{
    const QString output = folder.filePath(QStringLiteral("readings.csv"));
    th::test::putFileBytes(output, "kept");
    // With the database gone, the export must throw FileError.
    QFile::remove(path);
    EXPECT_THROW(exportToFile(path, kNumber, MinuteSpan::ofDays(kDay, kDay), SensorChoice::Both, ExportFormat::Csv,
                              output),
                 FileError);
    EXPECT_EQ(th::test::fileBytes(output), QByteArray("kept"));
}

TEST(ExportFormatTest, TheNameDecides)
{
    EXPECT_EQ(exportFormatOf(QStringLiteral("/tmp/a.xlsx")), ExportFormat::Xlsx);
    // The extension is matched regardless of case.
    EXPECT_EQ(exportFormatOf(QStringLiteral("/tmp/A.XLSX")), ExportFormat::Xlsx);
    EXPECT_EQ(exportFormatOf(QStringLiteral("/tmp/a.csv")), ExportFormat::Csv);
    // Only the last extension counts.
    EXPECT_EQ(exportFormatOf(QStringLiteral("/tmp/a.xlsx.txt")), ExportFormat::Csv);
    // A name with no extension falls back to CSV.
    EXPECT_EQ(exportFormatOf(QStringLiteral("/tmp/readings")), ExportFormat::Csv);
}
