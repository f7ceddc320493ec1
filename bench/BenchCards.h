#pragma once

// Card data files that the transfer and memory benchmarks share: a year of one
// instrument in monthly blocks, and cards holding the daily blocks of many
// instruments, as a service engineer's card that visited a whole warehouse.
#include "card/CardFileBuilder.h"
#include "card/CardSimulator.h"
#include "common/TimeBase.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace bench {

constexpr int kYearDays = 365;
constexpr int kYearBlocks = 12;

inline th::SimulationOptions yearOptions()
{
    th::SimulationOptions options;
    options.startDate = QDate(2024, 1, 1);
    options.days = kYearDays;
    options.minutesPerBlock = kYearDays * th::kMinutesPerDay / kYearBlocks;
    return options;
}

// A year of readings (525,600 minutes) of one instrument in 12 blocks.
inline QByteArray yearCard()
{
    return th::CardSimulator(yearOptions()).build().bytes;
}

// The number string of the i-th instrument of a warehouse card.
inline QString warehouseInstrument(int i)
{
    return QStringLiteral("TH-%1_____%2").arg(i % 100, 2, 10, QLatin1Char('0')).arg(100000 + i);
}

// Daily blocks of `instruments` instruments over `days` days ending on lastDay,
// the instruments taking turns day by day (the card went round the warehouse
// every day), so that every block goes to another database file than the one
// before it.
inline QByteArray warehouseCard(int instruments, int days, QDate lastDay = QDate(2026, 11, 30))
{
    QList<th::SimulatedCard> cards;
    for (int i = 0; i < instruments; ++i) {
        th::SimulationOptions options;
        options.instrumentNumber = warehouseInstrument(i);
        options.startDate = lastDay.addDays(1 - days);
        options.days = days;
        options.seed = static_cast<std::uint32_t>(i + 1);
        cards << th::CardSimulator(options).build();
    }
    th::CardFileBuilder builder;
    for (int day = 0; day < days; ++day) {
        for (const th::SimulatedCard &card : cards)
            builder.appendBlock(card.blocks.at(day).header, card.blocks.at(day).words);
    }
    const qint64 used = (builder.sectorCount() + 1) * 512;
    const qint64 granule = th::CardSimulator::kFileGranule;
    return builder.bytes((used + granule - 1) / granule * granule);
}

} // namespace bench
