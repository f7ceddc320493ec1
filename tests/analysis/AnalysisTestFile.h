#pragma once

#include "card/RangeMask.h"
#include "common/Errors.h"
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/MinuteRecord.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace th::test {

inline DeviceMinute minuteAt(const QDate &day, int hour = 0, int minute = 0)
{
    return date2min(toDateTime(day)) + static_cast<DeviceMinute>(hour * 60 + minute);
}

// The ranges of the readings below: internal sensor 15-25 °C (mask 4) and
// 40-50 % (mask 2), external sensor 2-8 °C (mask 1) and 30-40 % (mask 1).
inline const std::uint16_t kRanges = rangeWord(4, 2, 1, 1);

// A reading in tenths with range checking on; the external sensor reads
// 5.0 °C and 35.0 % unless told otherwise.
inline MinuteRecord readingOf(DeviceMinute minute, int tInt, int rhInt, int tExt = 50, int rhExt = 350)
{
    return sensorsReading(minute, kRanges, tInt, rhInt, tExt, rhExt);
}

// Readings of `count` minutes from `first` on, all within range.
inline std::vector<MinuteRecord> calmReadings(DeviceMinute first, int count)
{
    std::vector<MinuteRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(readingOf(first + static_cast<DeviceMinute>(i), 200, 450));
    return records;
}

// A data folder with one instrument's database file, produced on 01.02.2020.
class AnalysisFileTest : public ::testing::Test
{
protected:
    inline static const QString kNumber = QStringLiteral("TH-01_____001234");
    inline static const QDate kProductionDay{2020, 2, 1};

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(kNumber + QStringLiteral(".THD"));
    }

    void writeFile(const std::vector<MinuteRecord> &records)
    {
        const DbFile file(path);
        file.create(sampleHeader(minuteAt(kProductionDay)));
        if (!records.empty())
            file.writeSlots(records, records.back().minute);
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace th::test
