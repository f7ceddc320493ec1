/*
 * Converts the first sector of a card data block to and from a BlockHeader, reading and writing
 * each field at its fixed offset. blockHeaderFor builds the header for a given number of data
 * words, and dataPointCount reverses that sum to get the word count back from a decoded header.
 */
#include "card/BlockHeader.h"

#include "common/ByteFields.h"

namespace th {

using namespace cardfile;

bool BlockHeader::hasMagic() const
{
    return magic == kBlockMagic;
}

std::int32_t BlockHeader::dataPointCount() const
{
    // Reverses blockHeaderFor: with s data sectors and w words, dataLength is kDataPrefixSize·s +
    // kWordSize·w and blockLength is 1 + s, so subtracting the prefixes and dividing by kWordSize
    // returns w. The arithmetic is done in 64 bits so that the product cannot overflow.
    const std::int64_t prefixes = std::int64_t{kDataPrefixSize} * (std::int64_t{blockLength} - 1);
    return static_cast<std::int32_t>((std::int64_t{dataLength} - prefixes) / kWordSize);
}

BlockHeader decodeBlockHeader(const QByteArray &sector)
{
    BlockHeader h;
    h.magic = uint32At(sector, kMagicOffset);
    h.dataLength = int32At(sector, kDataLengthOffset);
    h.blockLength = int32At(sector, kBlockLengthOffset);
    h.recordedFlag = bytesAt<1>(sector, kRecordedFlagOffset)[0];
    h.instrument = decodeDescriptor(sector, kInstrumentOffset, DescriptorOrder::Instrument);
    h.internalSensor = decodeDescriptor(sector, kInternalSensorOffset, DescriptorOrder::Sensor);
    h.externalSensor = decodeDescriptor(sector, kExternalSensorOffset, DescriptorOrder::Sensor);
    h.startTime = bytesAt<kWordSize>(sector, kStartTimeOffset);
    h.endTime = bytesAt<kWordSize>(sector, kEndTimeOffset);
    return h;
}

QByteArray encodeBlockHeader(const BlockHeader &header)
{
    // Starts zero-filled, so any byte outside the written fields is zero.
    QByteArray sector(kSectorSize, '\0');
    putUint32(sector, kMagicOffset, header.magic);
    // The signed lengths are stored as their unsigned bit patterns, and int32At reads them back as
    // signed.
    putUint32(sector, kDataLengthOffset, static_cast<std::uint32_t>(header.dataLength));
    putUint32(sector, kBlockLengthOffset, static_cast<std::uint32_t>(header.blockLength));
    sector[kRecordedFlagOffset] = static_cast<char>(header.recordedFlag);
    encodeDescriptor(sector, kInstrumentOffset, DescriptorOrder::Instrument, header.instrument);
    encodeDescriptor(sector, kInternalSensorOffset, DescriptorOrder::Sensor, header.internalSensor);
    encodeDescriptor(sector, kExternalSensorOffset, DescriptorOrder::Sensor, header.externalSensor);
    putBytes(sector, kStartTimeOffset, header.startTime);
    putBytes(sector, kEndTimeOffset, header.endTime);
    return sector;
}

bool hasBlockMagic(const QByteArray &sector)
{
    // The size check comes first, so a sector shorter than kSectorSize returns false and its magic
    // is never read.
    return sector.size() >= kSectorSize && uint32At(sector, kMagicOffset) == kBlockMagic;
}

BlockHeader blockHeaderFor(int wordCount)
{
    // Rounds up to whole sectors, so a partly filled last sector still counts. Zero words give 0
    // data sectors, blockLength 1 and dataLength 0. Fields other than the magic and the two
    // lengths keep their defaults.
    const int dataSectors = (wordCount + kWordsPerSector - 1) / kWordsPerSector;
    BlockHeader h;
    h.magic = kBlockMagic;
    h.blockLength = 1 + dataSectors;
    h.dataLength = kDataPrefixSize * dataSectors + kWordSize * wordCount;
    return h;
}

} // namespace th
