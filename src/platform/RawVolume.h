#pragma once

#include "platform/SectorBuffer.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace th {

// What the geometry check learns of an open volume.
struct VolumeGeometry
{
    std::uint32_t bytesPerSector = 0;
    std::uint64_t totalBytes = 0;
};

// A card volume opened for raw sector transfer: a partition's block device,
// or an image file standing in for one. Closed when destroyed.
class RawVolume
{
public:
    enum class Mode { ReadOnly, ReadWrite };

    RawVolume() = default;
    ~RawVolume();
    RawVolume(RawVolume &&other) noexcept;
    RawVolume &operator=(RawVolume &&other) noexcept;
    RawVolume(const RawVolume &) = delete;
    RawVolume &operator=(const RawVolume &) = delete;

    // Opens the path; on failure the result is closed and openError() holds errno.
    static RawVolume open(const QString &path, Mode mode);

    bool isOpen() const { return m_fd >= 0; }
    int openError() const { return m_openError; }
    const QString &path() const { return m_path; }

    // Sector size and total size: from the block device ioctls, or the size of
    // an image file. Nothing for other kinds of files or when a request fails.
    std::optional<VolumeGeometry> geometry() const;

    // Reads all 512 bytes of a sector; on failure `out` is left untouched.
    bool readSector(std::uint32_t sector, SectorBuffer &out) const;
    // Writes all 512 bytes and flushes them to the device.
    bool writeSector(std::uint32_t sector, const SectorBuffer &data);

    void close();

private:
    int m_fd = -1;
    int m_openError = 0;
    QString m_path;
};

} // namespace th
