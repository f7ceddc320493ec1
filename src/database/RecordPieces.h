#pragma once

#include "database/MinuteRecord.h"

#include <span>

namespace th {

// Minute records handed over piece by piece, so that a block of any size
// passes through a fixed amount of memory.
class RecordPieces
{
public:
    virtual ~RecordPieces() = default;
    // The next piece, in order; empty once all have been given.
    virtual std::span<const MinuteRecord> next() = 0;
};

} // namespace th
