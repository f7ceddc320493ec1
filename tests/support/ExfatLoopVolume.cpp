#include "ExfatLoopVolume.h"

#include "SystemTool.h"


namespace th::test {

ExfatLoopVolume::ExfatLoopVolume(qint64 imageBytes)
{
    const QString mkfs = findTool(QStringLiteral("mkfs.exfat"));
    const QString mountTool = findTool(QStringLiteral("mount"));
    if (mkfs.isEmpty() || mountTool.isEmpty() || findTool(QStringLiteral("mount.exfat-fuse")).isEmpty()) {
        m_skipReason = QStringLiteral("needs mkfs.exfat, mount and mount.exfat-fuse");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("card.img"));
    if (!m_dir.isValid() || !createImageAndMountPoint(image, imageBytes, mountPoint())) {
        m_skipReason = QStringLiteral("cannot create the image in a temporary folder");
        return;
    }

    m_loop = std::make_unique<LoopDevice>(image, LoopDevice::Access::ReadWrite);
    if (!m_loop->skipReason().isEmpty()) {
        m_skipReason = m_loop->skipReason();
        return;
    }
    QString output;
    if (runTool(mkfs, {QStringLiteral("-L"), QStringLiteral("TornvelSD"), device()}, &output) != 0) {
        m_skipReason = QStringLiteral("mkfs.exfat failed: ") + output;
        return;
    }
    if (!mount(&output))
        m_skipReason = QStringLiteral("exfat-fuse mount failed: ") + output;
}

bool ExfatLoopVolume::mount(QString *output)
{
    if (!m_mounted) {
        m_mounted = runTool(findTool(QStringLiteral("mount")),
                            {QStringLiteral("-t"), QStringLiteral("exfat-fuse"), device(), mountPoint()}, output)
                    == 0;
    }
    return m_mounted;
}

bool ExfatLoopVolume::unmount()
{
    if (m_mounted)
        m_mounted = !unmountPatiently(mountPoint());
    return !m_mounted;
}

ExfatLoopVolume::~ExfatLoopVolume()
{
    unmount();
}

} // namespace th::test
