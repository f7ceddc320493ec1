#pragma once

#include "card/CardWord.h"
#include "card/Descriptor.h"

#include <QByteArray>

#include <cstdint>

// The header sector of a data block: magic, lengths, recorded flag, the
// descriptors of the instrument and both sensors, and the block's time span.
namespace th {

struct BlockHeader
{
    std::uint32_t magic = 0;
    std::int32_t dataLength = 0;
    std::int32_t blockLength = 0;
    std::uint8_t recordedFlag = 0;
    Descriptor instrument;
    Descriptor internalSensor;
    Descriptor externalSensor;
    Word48 startTime{};
    Word48 endTime{};

    bool hasMagic() const;
    // The card map counts any nonzero flag as recorded.
    bool isRecorded() const { return recordedFlag != 0; }
    // The transfer looks at bit 0 alone: a flags byte of 2 is a block not yet transferred.
    bool hasRecordedBit() const { return (recordedFlag & 1) != 0; }
    // (data length - 2 per data sector) / 6, rounded toward zero; negative for a damaged header.
    std::int32_t dataPointCount() const;

    bool operator==(const BlockHeader &) const = default;
};

// Decodes a block header sector whatever it holds; a short buffer reads as zero-filled.
BlockHeader decodeBlockHeader(const QByteArray &sector);
// A 512-byte sector holding the header; the bytes it does not describe are zero.
QByteArray encodeBlockHeader(const BlockHeader &header);
bool hasBlockMagic(const QByteArray &sector);

// A header with the magic, lengths that fit wordCount words, and recorded flag 0.
BlockHeader blockHeaderFor(int wordCount);

} // namespace th
