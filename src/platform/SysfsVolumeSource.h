#pragma once

#include "platform/SysfsBlockDevices.h"
#include "platform/VolumeSource.h"

#include <QStringList>

namespace th {

// Where the direct drive list reads the system's state; tests point it at files of their own.
struct DriveSources
{
    QString mountInfoPath = QStringLiteral("/proc/self/mountinfo");
    QString swapsPath = QStringLiteral("/proc/swaps");
    QString classBlockDir = QStringLiteral("/sys/class/block");
    QString devBlockDir = QStringLiteral("/sys/dev/block"); // "major:minor" links
};

// The machine's volumes as /proc/self/mountinfo and sysfs tell: a card disk is
// removable, on USB or an SD slot, and neither virtual nor holding / or swap.
class SysfsVolumeSource : public VolumeSource
{
public:
    explicit SysfsVolumeSource(DriveSources sources = {});

    QList<MountedVolume> mountedVolumes() const override;
    std::optional<std::uint64_t> deviceSize(const QString &device) const override;

private:
    struct BlockMount
    {
        QString device;
        QString name; // kernel name, found by device number ("/dev/root" names none)
        QString mountPoint;
    };

    QList<BlockMount> blockMounts() const;
    QStringList systemDisks(const QList<BlockMount> &mounts) const;

    DriveSources m_sources;
    SysfsBlockDevices m_sysfs;
};

} // namespace th
