#pragma once

#include "platform/UDisksObjects.h"
#include "platform/VolumeSource.h"

namespace th {

// The machine's volumes with what the UDisks2 object manager reports of them.
// A card is a file system on a drive that is removable or takes removable
// media, or sits on USB or an SD slot, that UDisks2 neither hides nor counts as
// the system's, and whose drive holds neither / nor active swap. Volumes are
// numbered in the order the kernel lists their mounts, as the direct list
// numbers them, so both give the same lines.
class UDisksVolumeSource : public VolumeSource
{
public:
    UDisksVolumeSource(UDisksObjects objects, QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"));

    QList<MountedVolume> mountedVolumes() const override;
    std::optional<std::uint64_t> deviceSize(const QString &device) const override;

private:
    bool isCard(const UDisksBlock &block) const;

    UDisksObjects m_objects;
    QString m_mountInfoPath;
};

} // namespace th
