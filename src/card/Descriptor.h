#pragma once

#include "card/DescriptorText.h"

#include <QByteArray>
#include <QDate>

// The 32-byte descriptor of the instrument or of one of its sensors in a
// block header. The instrument keeps its UID before the production date, a
// sensor keeps them the other way round.
namespace th {

struct Descriptor
{
    NumberField numberField{};
    Uid uid{};
    BcdDate productionDate{};

    QString numberString() const { return getNumberString(numberField); }
    QString uidText() const { return getUIDString(uid); }
    QString productionDateText() const { return getDataString(productionDate, kProductionYearShift); }
    // The next re-check date: production date two years on.
    QString recheckDateText() const { return getDataString(productionDate, kRecheckYearShift); }
    // Invalid when the bytes are no calendar date.
    QDate productionDay() const { return bcdToDate(productionDate); }
    // Device minute of 00:00 on the production day; ConversionError when it is no date.
    DeviceMinute productionMinute() const { return getProductionMin(productionDate); }

    bool operator==(const Descriptor &) const = default;
};

enum class DescriptorOrder { Instrument, Sensor };

// Reads the descriptor that starts at offset in a block header sector.
Descriptor decodeDescriptor(const QByteArray &sector, int offset, DescriptorOrder order);
// Writes it there; the sector must be large enough.
void encodeDescriptor(QByteArray &sector, int offset, DescriptorOrder order, const Descriptor &descriptor);

} // namespace th
