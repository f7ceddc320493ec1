#pragma once

#include "platform/SectorBuffer.h"

#include <cstdint>

namespace th {

// The marker sector: volume sector 32, through which the instrument finds the
// card data file. Numbers are little-endian.
struct MarkerSector
{
    static constexpr std::uint32_t kSector = 32;

    static constexpr char kText[] = "Sector contains Tornvel ThermoHygrometer private data, please do not modify";
    static constexpr std::size_t kTextOffset = 0;
    static constexpr std::size_t kTextLength = sizeof(kText) - 1;
    static constexpr std::size_t kMagicOffset = 112;
    static constexpr std::uint32_t kMagic = 0xCCBBAAF0;
    static constexpr std::size_t kFirstSectorOffset = 128;
    static constexpr std::size_t kEndSectorOffset = 132;
    static constexpr std::size_t kTailOffset = 136;
    static constexpr std::uint32_t kTail = 0xFDFCFBFA; // bytes FA FB FC FD

    // The data file is created in pieces of 1 MiB; the end sector counts them.
    static constexpr std::uint32_t kSectorsPerPiece = 2048;

    // Volume sector of the card data file's header sector.
    std::uint32_t firstSector = 0;
    // The sector just past the card data file.
    std::uint32_t endSector = 0;

    // Magic and tail hold their values; the text is not looked at.
    static bool isValid(const SectorBuffer &sector);
    static MarkerSector decode(const SectorBuffer &sector);
    // The whole sector: text, magic, sectors and tail, zeros elsewhere.
    SectorBuffer encode() const;
};

static_assert(MarkerSector::kTextLength == 75);

} // namespace th
