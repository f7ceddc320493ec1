#pragma once

#include <QtGlobal>

namespace th {

// Readings of a block that a transfer leaves out of their slots, by reason.
struct SkippedReadings
{
    // Before the block's first time or range setting: they have no minute.
    qint64 withoutMinute = 0;
    // Before the instrument's production day (on the card or in its database file).
    qint64 beforeProduction = 0;
    // After 00:00 tomorrow: a clock set wrong, on the PC or in the instrument.
    qint64 afterLimit = 0;

    qint64 total() const { return withoutMinute + beforeProduction + afterLimit; }

    SkippedReadings &operator+=(const SkippedReadings &other)
    {
        withoutMinute += other.withoutMinute;
        beforeProduction += other.beforeProduction;
        afterLimit += other.afterLimit;
        return *this;
    }

    bool operator==(const SkippedReadings &) const = default;
};

} // namespace th
