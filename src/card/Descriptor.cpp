/*
 * Reads and writes block header descriptors. The number field sits at the given offset; offsetsFor
 * picks the UID and date offsets, relative to it, for the instrument or a sensor.
 */
#include "card/Descriptor.h"

#include "common/ByteFields.h"

namespace th {

namespace {

struct DescriptorOffsets
{
    int uid;
    int date;
};

DescriptorOffsets offsetsFor(DescriptorOrder order)
{
    using namespace cardfile;
    // The same two fields at swapped positions: Instrument uses the instrument offsets, Sensor the
    // sensor ones.
    return order == DescriptorOrder::Instrument ? DescriptorOffsets{kInstrumentUidOffset, kInstrumentDateOffset}
                                                : DescriptorOffsets{kSensorUidOffset, kSensorDateOffset};
}

} // namespace

Descriptor decodeDescriptor(const QByteArray &sector, int offset, DescriptorOrder order)
{
    using namespace cardfile;
    const DescriptorOffsets at = offsetsFor(order);
    Descriptor d;
    d.numberField = bytesAt<kNumberFieldSize>(sector, offset);
    d.uid = bytesAt<kUidSize>(sector, offset + at.uid);
    d.productionDate = bytesAt<kBcdDateSize>(sector, offset + at.date);
    return d;
}

void encodeDescriptor(QByteArray &sector, int offset, DescriptorOrder order, const Descriptor &descriptor)
{
    const DescriptorOffsets at = offsetsFor(order);
    putBytes(sector, offset, descriptor.numberField);
    putBytes(sector, offset + at.uid, descriptor.uid);
    putBytes(sector, offset + at.date, descriptor.productionDate);
}

} // namespace th
