#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace th {

// A mounted block volume of the machine.
struct MountedVolume
{
    QString device;
    QString mountPoint;
    // On a disk that takes cards (removable, not a system disk): listed without being named.
    bool card = false;
};

// Where the drive list learns about the machine's block volumes: from /proc
// and /sys directly, or from UDisks2.
class VolumeSource
{
public:
    virtual ~VolumeSource() = default;

    // Every mounted block volume once, in the machine's order: its position
    // there is the number its list entry shows.
    virtual QList<MountedVolume> mountedVolumes() const = 0;
    // Bytes of a device or image file; nothing when it cannot be sized.
    virtual std::optional<std::uint64_t> deviceSize(const QString &device) const = 0;
};

} // namespace th
