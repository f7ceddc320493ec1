#include "ExfatLoopVolume.h"

#include "SystemTool.h"

#include <QDir>
#include <QFile>
#include <QThread>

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
    QFile file(image);
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("mnt"))
        || !file.open(QIODevice::WriteOnly) || !file.resize(imageBytes)) {
        m_skipReason = QStringLiteral("cannot create the image in a temporary folder");
        return;
    }
    file.close();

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
    const QString umount = findTool(QStringLiteral("umount"));
    for (int attempt = 0; attempt < 20 && m_mounted; ++attempt) {
        m_mounted = runTool(umount, {mountPoint()}) != 0;
        if (m_mounted)
            QThread::msleep(100); // the fuse daemon may hold the mount a moment longer
    }
    if (m_mounted && runTool(umount, {QStringLiteral("-l"), mountPoint()}) == 0)
        m_mounted = false;
    return !m_mounted;
}

ExfatLoopVolume::~ExfatLoopVolume()
{
    unmount();
}

} // namespace th::test
