/*
 * Tests MarkerSector encode, decode and isValid. encode places kText in the first 75 bytes, a
 * magic at 112, firstSector and endSector as little-endian 32-bit numbers at 128 and 132, and a
 * tail at 136, with zeros everywhere else. isValid looks only at the magic and the tail, so the
 * text may change freely.
 */
#include "card/MarkerSector.h"

#include <gtest/gtest.h>

#include <cstring>

namespace th {
namespace {

TEST(MarkerSector, EncodesEveryFieldAtItsOffsetAndZerosElsewhere)
{
    // endSector is three 2048-sector steps past firstSector, 10272.
    const SectorBuffer sector = MarkerSector{4128, 4128 + 2048 * 3}.encode();

    EXPECT_EQ(std::memcmp(sector.data(), MarkerSector::kText, 75), 0);
    struct Field
    {
        std::size_t offset;
        std::array<std::uint8_t, 4> bytes;
    };
    const Field fields[] = {
        {112, {0xF0, 0xAA, 0xBB, 0xCC}}, // magic
        {128, {0x20, 0x10, 0x00, 0x00}}, // first sector 4128
        {132, {0x20, 0x28, 0x00, 0x00}}, // end sector 10272
        {136, {0xFA, 0xFB, 0xFC, 0xFD}}, // tail
    };
    // Bytes checked against kText or a field are marked here; every byte left unmarked must be
    // zero.
    std::array<bool, kSectorSize> covered{};
    for (std::size_t i = 0; i < 75; ++i)
        covered[i] = true;
    for (const Field &field : fields) {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(sector[field.offset + i], field.bytes[i]) << "offset " << field.offset + i;
            covered[field.offset + i] = true;
        }
    }
    for (std::size_t i = 0; i < kSectorSize; ++i) {
        if (!covered[i]) {
            EXPECT_EQ(sector[i], 0) << "offset " << i;
        }
    }
}

TEST(MarkerSector, DecodesWhatItEncodes)
{
    // Values near the top of the 32-bit range check that neither field is cut short on the way
    // back.
    const MarkerSector marker{0xFFFF0000u, 0xFFFFF800u};
    const MarkerSector back = MarkerSector::decode(marker.encode());
    EXPECT_EQ(back.firstSector, marker.firstSector);
    EXPECT_EQ(back.endSector, marker.endSector);
    EXPECT_TRUE(MarkerSector::isValid(marker.encode()));
}

TEST(MarkerSector, IsValidOnlyWithMagicAndTail)
{
    const SectorBuffer good = MarkerSector{100, 2148}.encode();
    struct Case
    {
        const char *name;
        std::size_t offset; // byte to change; kSectorSize for none
        std::uint8_t value;
        bool valid;
    };
    // Text bytes may change without effect; a single changed byte in the magic or the tail makes
    // the sector invalid.
    const Case cases[] = {
        {"as written", kSectorSize, 0, true},
        {"text changed", 3, 'x', true},
        {"text zeroed", 0, 0, true},
        {"magic byte wrong", 113, 0xAB, false},
        {"magic last byte wrong", 115, 0x00, false},
        {"tail first byte wrong", 136, 0xFB, false},
        {"tail last byte wrong", 139, 0x00, false},
    };
    for (const Case &c : cases) {
        SectorBuffer sector = good;
        if (c.offset < kSectorSize)
            sector[c.offset] = c.value;
        EXPECT_EQ(MarkerSector::isValid(sector), c.valid) << c.name;
    }
    // An all-zero sector has neither magic nor tail.
    EXPECT_FALSE(MarkerSector::isValid(SectorBuffer{})) << "all-zero sector: no marker";
}

} // namespace
} // namespace th
