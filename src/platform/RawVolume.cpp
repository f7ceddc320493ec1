/*
 * Owns one file descriptor for a card volume or an image file, move-only, with -1 marking a closed
 * volume. Every move, close and destruction leaves at most one object holding the descriptor. The
 * factories set the path and either a descriptor or an error (errno, or EACCES with a refusal
 * text). Reads and writes work at byte offsets computed from 512-byte sectors.
 */
#include "platform/RawVolume.h"

#include "platform/FullIo.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace th {

RawVolume::~RawVolume()
{
    close();
}

RawVolume::RawVolume(RawVolume &&other) noexcept
    : m_fd(other.m_fd)
    , m_openError(other.m_openError)
    , m_refusal(std::move(other.m_refusal))
    , m_path(std::move(other.m_path))
{
    // The moved-from object must not close the descriptor it gave away when it is destroyed.
    other.m_fd = -1;
}

RawVolume &RawVolume::operator=(RawVolume &&other) noexcept
{
    // Self-move is skipped, or close() would shut the descriptor before copying it back.
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_openError = other.m_openError;
        m_refusal = std::move(other.m_refusal);
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

RawVolume RawVolume::open(const QString &path, Mode mode)
{
    RawVolume volume;
    volume.m_path = path;
    const int flags = (mode == Mode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    volume.m_fd = ::open(QFile::encodeName(path).constData(), flags);
    if (volume.m_fd < 0)
        volume.m_openError = errno;
    return volume;
}

RawVolume RawVolume::adopt(int fd, const QString &path)
{
    RawVolume volume;
    volume.m_path = path;
    volume.m_fd = fd;
    return volume;
}

RawVolume RawVolume::refused(const QString &path, const QString &reason)
{
    RawVolume volume;
    volume.m_path = path;
    // EACCES gives callers checking openError() a permission error, while refusal() carries the
    // words the user reads.
    volume.m_openError = EACCES;
    volume.m_refusal = reason;
    return volume;
}

RawVolume RawVolume::duplicate() const
{
    RawVolume volume;
    volume.m_path = m_path;
    volume.m_fd = m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    // A failed dup reports its own errno, a closed source passes on its earlier open error, and a
    // successful dup clears the error to 0.
    volume.m_openError = volume.m_fd < 0 ? (m_fd < 0 ? m_openError : errno) : 0;
    volume.m_refusal = m_refusal;
    return volume;
}

std::optional<VolumeGeometry> RawVolume::geometry() const
{
    struct stat info = {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return std::nullopt;
    // An image file is taken as 512-byte sectors with its file size as the total.
    if (S_ISREG(info.st_mode))
        return VolumeGeometry{std::uint32_t(kSectorSize), std::uint64_t(info.st_size)};
    if (!S_ISBLK(info.st_mode))
        return std::nullopt;
    int sectorSize = 0;
    std::uint64_t totalBytes = 0;
    if (::ioctl(m_fd, BLKSSZGET, &sectorSize) != 0 || ::ioctl(m_fd, BLKGETSIZE64, &totalBytes) != 0)
        return std::nullopt;
    return VolumeGeometry{std::uint32_t(sectorSize), totalBytes};
}

bool RawVolume::readSector(std::uint32_t sector, SectorBuffer &out) const
{
    if (m_fd < 0)
        return false;
    // Reading into a local buffer first means a short read never leaves part of a sector in out.
    SectorBuffer data;
    const IoResult read =
        preadFully(m_fd, reinterpret_cast<char *>(data.data()), qint64(kSectorSize), qint64(sectorOffset(sector)));
    if (read.error != 0 || read.done != qint64(kSectorSize))
        return false;
    out = data;
    return true;
}

bool RawVolume::readSectors(std::uint64_t first, std::uint32_t count, std::uint8_t *out) const
{
    if (m_fd < 0)
        return false;
    // Widened before multiplying: count 0xFFFFFFFF times 512 is about 2 TiB and overflows 32 bits.
    const qint64 size = qint64(count) * qint64(kSectorSize);
    const IoResult read = preadFully(m_fd, reinterpret_cast<char *>(out), size, qint64(first) * qint64(kSectorSize));
    return read.error == 0 && read.done == size;
}

bool RawVolume::writeSector(std::uint32_t sector, const SectorBuffer &data)
{
    if (m_fd < 0)
        return false;
    const IoResult written = pwriteFully(m_fd, reinterpret_cast<const char *>(data.data()), qint64(kSectorSize),
                                         qint64(sectorOffset(sector)));
    if (written.error != 0)
        return false;
    // A failed flush counts as a failed write, so success means the sector reached the device.
    return ::fsync(m_fd) == 0;
}

void RawVolume::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset even when already closed, so close() may be called repeatedly and the destructor never
    // closes twice.
    m_fd = -1;
}

} // namespace th
