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
    // Takes over a descriptor opened elsewhere (UDisks2 hands one over).
    static RawVolume adopt(int fd, const QString &path);
    // A volume that was not opened for a reason the user must read (a refusal).
    static RawVolume refused(const QString &path, const QString &reason);

    bool isOpen() const { return m_fd >= 0; }
    int openError() const { return m_openError; }
    // Why the volume was refused; empty when it was not.
    const QString &refusal() const { return m_refusal; }
    const QString &path() const { return m_path; }

    // A second handle on the same open volume (a duplicated descriptor).
    RawVolume duplicate() const;

    // Sector size and total size: from the block device ioctls, or the size of
    // an image file. Nothing for other kinds of files or when a request fails.
    std::optional<VolumeGeometry> geometry() const;

    // Reads all 512 bytes of a sector; on failure `out` is left untouched.
    bool readSector(std::uint32_t sector, SectorBuffer &out) const;
    // Reads count whole sectors from first on into out (count * 512 bytes);
    // false when they cannot all be read.
    bool readSectors(std::uint64_t first, std::uint32_t count, std::uint8_t *out) const;
    // Writes all 512 bytes and flushes them to the device.
    bool writeSector(std::uint32_t sector, const SectorBuffer &data);

    void close();

private:
    int m_fd = -1;
    int m_openError = 0;
    QString m_refusal;
    QString m_path;
};

} // namespace th
