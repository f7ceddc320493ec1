#pragma once

#include <QByteArray>

#include <cstdint>

class QIODevice;

// The file header sector (sector 0) of the card data file: the identifying
// text and the count of sectors that the data blocks occupy.
namespace th {

// Reads sector 0 from the start of the device and gives its used-sector count,
// read as a signed number; the device is then at sector 1. FileError when the
// file is shorter than one sector or cannot be read.
std::int32_t readHeader0(QIODevice &device);
std::int32_t lastUsedSectorOf(const QByteArray &headerSector);
// Whether the sector starts with the card data file's header text.
bool hasHeaderText(const QByteArray &headerSector);
// A file header sector: the header text, the used-sector count, zeros elsewhere.
QByteArray encodeFileHeader(std::int32_t lastUsedSector);

} // namespace th
