#pragma once

#include <cstdint>

// Byte layout of the card data file: 512-byte sectors, sector 0 the file
// header, then data blocks back to back from sector 1. Integer fields of the
// header sectors are little-endian; the 6-byte words are big-endian.
namespace th::cardfile {

constexpr char kFileName[] = "TH_Data.bin";
constexpr int kSectorSize = 512;

// File header sector.
constexpr char kHeaderText[] = "TH_Data.bin - data file for ThermoHygrometer";
constexpr int kHeaderTextSize = 44;
constexpr int kLastUsedSectorOffset = 496;

// Block header sector.
constexpr std::uint32_t kBlockMagic = 0xCCBBAA01;
constexpr int kMagicOffset = 0;
constexpr int kDataLengthOffset = 4;
constexpr int kBlockLengthOffset = 8;
constexpr int kRecordedFlagOffset = 12;
constexpr int kInstrumentOffset = 16;
constexpr int kInternalSensorOffset = 48;
constexpr int kExternalSensorOffset = 80;
constexpr int kStartTimeOffset = 112;
constexpr int kEndTimeOffset = 128;

// Descriptors of the instrument and its sensors. The number field comes first
// in both; the UID and the production date stand in opposite orders.
constexpr int kDescriptorSize = 32;
constexpr int kNumberFieldSize = 16;
constexpr int kNameSize = 10;
constexpr int kSerialSize = 6;
constexpr int kUidSize = 12;
constexpr int kBcdDateSize = 4;
constexpr int kInstrumentUidOffset = 16;
constexpr int kInstrumentDateOffset = 28;
constexpr int kSensorDateOffset = 16;
constexpr int kSensorUidOffset = 20;

// Data sector: a 2-byte prefix, then 85 words of 6 bytes.
constexpr int kWordSize = 6;
constexpr int kDataPrefixSize = 2;
constexpr int kWordsPerSector = 85;

static_assert(sizeof(kHeaderText) - 1 == kHeaderTextSize);
static_assert(kDataPrefixSize + kWordsPerSector * kWordSize == kSectorSize);
static_assert(kNumberFieldSize == kNameSize + kSerialSize);
static_assert(kNumberFieldSize + kUidSize + kBcdDateSize == kDescriptorSize);

} // namespace th::cardfile
