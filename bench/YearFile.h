#pragma once

// The year-long database file that the report, statistics and export
// benchmarks read, and the reference they are compared with: the same
// records read from the file in one sequential read.
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"
#include "database/MinuteRecord.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace bench {

constexpr int kDaysPerYear = 365;
inline const QString kYearFileNumber = QStringLiteral("TH-01_____001234");

// A database file of an instrument produced on productionDay with a reading
// in every minute of the 365 days from that day on.
inline QString writeYearFile(const QString &folder, const QDate &productionDay)
{
    QString path = QDir(folder).filePath(kYearFileNumber + QStringLiteral(".THD"));
    const th::DeviceMinute production = th::date2min(th::toDateTime(productionDay));
    const QString date = productionDay.toString(QStringLiteral("dd/MM/yyyy"));
    th::DbFile file(path);
    file.create({th::DbHeaderText::compose(th::DbHeaderText::linesOf({kYearFileNumber,
                                                                      date,
                                                                      QStringLiteral("Склад"),
                                                                      QStringLiteral("ООО"),
                                                                      QStringLiteral("Иванов"),
                                                                      QStringLiteral("SI-7______000042"),
                                                                      date,
                                                                      {},
                                                                      {}})),
                 production, 0.0});
    std::vector<th::MinuteRecord> records;
    for (int m = 0; m < kDaysPerYear * th::kMinutesPerDay; ++m) {
        th::MinuteRecord r;
        r.minute = production + static_cast<th::DeviceMinute>(m);
        r.rangeWord = 0x2434;
        r.T_Int = static_cast<std::int16_t>(200 + m % 50);
        r.Rh_int = static_cast<std::int16_t>(400 + m % 100);
        r.rangeChecking = 1;
        records.push_back(r);
    }
    file.writeSlots(records, records.back().minute);
    return path;
}

// The reference: the records of `days` days from firstDay read in one go.
inline double readDaysSequentially(const QString &path, const QDate &productionDay, const QDate &firstDay, int days)
{
    const auto start = std::chrono::steady_clock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    file.seek(th::dbfile::kHeaderSize
              + th::dbfile::kRecordSize * qint64(productionDay.daysTo(firstDay)) * th::kMinutesPerDay);
    const QByteArray bytes = file.read(th::dbfile::kRecordSize * days * th::kMinutesPerDay);
    if (bytes.size() != th::dbfile::kRecordSize * days * th::kMinutesPerDay)
        std::abort();
    benchmark::DoNotOptimize(bytes.constData());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench
