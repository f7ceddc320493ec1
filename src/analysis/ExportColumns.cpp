#include "analysis/ExportColumns.h"

namespace th {

std::vector<ExportColumn> exportColumns(ExportSensors sensors)
{
    std::vector<ExportColumn> columns;
    if (sensors != ExportSensors::External) {
        columns.push_back({QStringLiteral("T внутр, °C"), SensorSide::Internal, RangeKind::Temperature});
        columns.push_back({QStringLiteral("Rh внутр, %"), SensorSide::Internal, RangeKind::Humidity});
    }
    if (sensors != ExportSensors::Internal) {
        columns.push_back({QStringLiteral("T внеш, °C"), SensorSide::External, RangeKind::Temperature});
        columns.push_back({QStringLiteral("Rh внеш, %"), SensorSide::External, RangeKind::Humidity});
    }
    return columns;
}

} // namespace th
