#pragma once

#include "PdfProbe.h"
#include "database/DbTestFile.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"

#include "common/TimeBase.h"
#include "database/DbFolder.h"
#include "reports/FinishReport.h"
#include "reports/ReportRequest.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace th::test {

// The sample instrument's production day (header line 1 says 15/03/2019).
inline const QDate kProductionDay(2019, 3, 15);

inline DeviceMinute minuteOf(const QDate &day, int minuteOfDay = 0)
{
    return date2min(toDateTime(day)) + static_cast<DeviceMinute>(minuteOfDay);
}

// One internal-sensor reading: tenths, masks and the range-checking bit.
inline MinuteRecord internalReading(DeviceMinute minute, int t, int rh, int tMask, int rhMask, bool checked = true)
{
    MinuteRecord r;
    r.minute = minute;
    r.T_Int = static_cast<std::int16_t>(t);
    r.Rh_int = static_cast<std::int16_t>(rh);
    r.rangeWord = static_cast<std::uint16_t>((tMask & 0x0F) | ((rhMask & 0x0F) << 4));
    r.rangeChecking = checked ? 1 : 0;
    return r;
}

// A data folder with the sample instrument's database file and a PDF folder,
// the dialogs, a fixed clock and the list of files written.
class ReportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        dataDir = root.filePath(QStringLiteral("Data"));
        pdfDir = root.filePath(QStringLiteral("TmpPdf"));
        ASSERT_TRUE(QDir().mkpath(dataDir));
        ASSERT_TRUE(QDir().mkpath(pdfDir));
        dbFileName = DbFolder(dataDir).filePath(sampleRegistration().numberString);
        DbFile(dbFileName).create(sampleHeader(minuteOf(kProductionDay)));
    }

    void writeReadings(const std::vector<MinuteRecord> &records)
    {
        DbFile(dbFileName).writeSlots(records, std::numeric_limits<DeviceMinute>::max());
    }

    // Readings every minute of the days from `first` for `days` days, steady values.
    void writeSteadyDays(const QDate &first, int days, int t = 201, int rh = 452, int tMask = 4, int rhMask = 3)
    {
        std::vector<MinuteRecord> records;
        const DeviceMinute start = minuteOf(first);
        for (int m = 0; m < days * kMinutesPerDay; ++m)
            records.push_back(internalReading(start + static_cast<DeviceMinute>(m), t, rh, tMask, rhMask));
        writeReadings(records);
    }

    ReportRequest request() const
    {
        ReportRequest r = instrumentRequest(dbFileName);
        r.pdfDir = pdfDir;
        return r;
    }

    QTemporaryDir root;
    QString dataDir;
    QString pdfDir;
    QString dbFileName;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2024, 5, 20), QTime(10, 0))};
    QStringList createdFiles;
    ReportOutput output{createdFiles, nullptr, QString()};
};

// A ReportFixture for tests that read the PDF back with poppler-utils.
class PdfReportFixture : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (!popplerAvailable())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
};

} // namespace th::test
