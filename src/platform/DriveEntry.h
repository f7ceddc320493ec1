#pragma once

#include <QString>

#include <cstdint>

namespace th {

// One line of the drive list and what stands behind it.
struct DriveEntry
{
    enum class Kind {
        Volume,    // a mounted card volume: root is its mount point
        Device,    // a named device or image that is not mounted: root is its path
        CardFolder // a folder holding a copy of a card's data file: no raw volume
    };

    Kind kind = Kind::Volume;
    QString root;
    QString device; // block device or image file; empty for a card folder
    std::uint64_t totalBytes = 0;
    int position = 0;

    // "<root> <size in GiB, one decimal> Gb, #<position>"
    QString text() const;
    bool hasRawVolume() const { return kind != Kind::CardFolder; }
};

} // namespace th
