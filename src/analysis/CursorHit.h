#pragma once

#include "analysis/ColumnMap.h"
#include "analysis/MinuteReadings.h"

#include <optional>

namespace th {

// The minute whose reading the cursor shows at x (columns from the row's left
// edge): the minute under x; where a column holds several minutes, the first
// of them that has a reading, or its first minute when none has. Nothing
// outside the row.
std::optional<DeviceMinute> cursorMinute(const ColumnMap &map, const MinuteReadings &readings, double x);

} // namespace th
