/*
 * Builds an export's reading columns, two for each side sidesOf gives, temperature before
 * humidity; the sides differ only in their headings.
 */
#include "analysis/ExportColumns.h"

namespace th {

std::vector<ExportColumn> exportColumns(SensorChoice sensors)
{
    std::vector<ExportColumn> columns;
    for (SensorSide side : sidesOf(sensors)) {
        if (side == SensorSide::Internal) {
            columns.push_back({QStringLiteral("T внутр, °C"), side, RangeKind::Temperature});
            columns.push_back({QStringLiteral("Rh внутр, %"), side, RangeKind::Humidity});
        } else {
            columns.push_back({QStringLiteral("T внеш, °C"), side, RangeKind::Temperature});
            columns.push_back({QStringLiteral("Rh внеш, %"), side, RangeKind::Humidity});
        }
    }
    return columns;
}

} // namespace th
