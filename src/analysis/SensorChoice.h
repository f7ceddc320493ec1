#pragma once

#include "card/RangeMask.h"

#include <vector>

namespace th {

// Which sensors a view of the readings takes: one of them, or both.
enum class SensorChoice { Internal, External, Both };

// The sensors of a choice, the internal one first.
inline std::vector<SensorSide> sidesOf(SensorChoice sensors)
{
    switch (sensors) {
    case SensorChoice::Internal:
        return {SensorSide::Internal};
    case SensorChoice::External:
        return {SensorSide::External};
    case SensorChoice::Both:
        break;
    }
    return {SensorSide::Internal, SensorSide::External};
}

} // namespace th
